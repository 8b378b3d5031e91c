/*
 * Builds a self-deleting window listing one item's properties. The constructor adds a read-only
 * line for each entry ItemProperties returns, plus an empty line named "ownership" that a pool
 * thread fills in later. The result comes back through the application's event loop and is applied
 * only if the window still exists. ShowPropertiesWindow checks the index before creating the
 * window.
 */
#include "gui/filelist/PropertiesWindow.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "core/common/FileOwnership.h"
#include "core/filelist/FileList.h"
#include "core/filelist/ItemProperties.h"
#include "gui/common/QtText.h"

namespace kalvora {

namespace {

QString Ownership(const TFileOwnership& ownership) {
  // When the file was not found, the line shows the not-found text instead of empty fields.
  if (!ownership.Found) return TxtQ(kTxtFileNotFound);
  return ToQString(ownership.Permissions + "  " + ownership.Owner + "  " + ownership.Group);
}

}  // namespace

TPropertiesWindow::TPropertiesWindow(const TFileList& list, int32_t itemIndex, QWidget* parent)
    : QDialog(parent), form_(new QFormLayout) {
  setObjectName("properties_window");
  // The window deletes itself on close, so repeated openings do not pile up hidden windows.
  setAttribute(Qt::WA_DeleteOnClose);
  // The index is not checked here; ShowPropertiesWindow does that before constructing.
  const TFileListViewItem& item = list.Items()[itemIndex];
  setWindowTitle(TxtQ(kTxtProperties) + " - " + ToQString(item.FileName));
  form_->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  for (const TItemProperty& property : ItemProperties(list, itemIndex))
    AddLine(ToQString(property.Caption), ToQString(property.Text));
  // An empty placeholder whose object name lets the background result find it later.
  AddLine(TxtQ(kTxtAttributes), QString(), "ownership");
  ReadOwnershipInBackground(ToQString(item.FilePath));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(TxtQ(kTxtOK), QDialogButtonBox::AcceptRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form_);
  layout->addStretch();
  layout->addWidget(buttons);
  // The window is at least 420 pixels wide, or wider if its contents need it.
  resize(std::max(sizeHint().width(), 420), sizeHint().height());
}

void TPropertiesWindow::AddLine(const QString& caption, const QString& text, const QString& name) {
  // A read-only field: long paths scroll instead of widening the window, and the text can be copied.
  auto* value = new QLineEdit(text, this);
  value->setReadOnly(true);
  value->setFrame(false);
  // With the cursor at the start, a long path shows its beginning.
  value->setCursorPosition(0);
  QPalette palette = value->palette();
  // The field's base takes the window colour, so the read-only text looks like a label while
  // staying selectable.
  palette.setColor(QPalette::Base, palette.color(QPalette::Window));
  value->setPalette(palette);
  // The minimum width is that of 32 'x' characters in the window's font.
  value->setMinimumWidth(fontMetrics().horizontalAdvance(QString(32, 'x')));
  value->setObjectName(name);
  auto* label = new QLabel(caption + ":", this);
  label->setBuddy(value);
  value->setAccessibleName(caption);
  form_->addRow(label, value);
}

void TPropertiesWindow::ReadOwnershipInBackground(const QString& path) {
  // QPointer turns null when the window is destroyed, which lets the later callback detect a
  // window that has already closed.
  QPointer<TPropertiesWindow> window(this);
  // The path is converted to UTF-8 before leaving the GUI thread, and the file is read on a pool
  // thread so a slow file system cannot block the window.
  QThreadPool::globalInstance()->start([path = ToUtf8(path), window = std::move(window)]() mutable {
    const TFileOwnership ownership = ReadFileOwnership(path);
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no event loop to post to, so the result is dropped.
    if (!app) return;
    // The window may be closed meanwhile: the pointer is only looked at on its own thread.
    QMetaObject::invokeMethod(
        app,
        [ownership, window = std::move(window)] {
          if (!window) return;
          // The field is found by the object name the constructor gave the placeholder line.
          if (auto* field = window->findChild<QLineEdit*>("ownership")) field->setText(Ownership(ownership));
        },
        Qt::QueuedConnection);
  });
}

void ShowPropertiesWindow(const TFileList& list, int32_t itemIndex, QWidget* parent) {
  // An invalid index opens nothing.
  if (!list.IsValidIndex(itemIndex)) return;
  auto* window = new TPropertiesWindow(list, itemIndex, parent);
  window->show();
}

}  // namespace kalvora
