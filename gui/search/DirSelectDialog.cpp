/*
 * Builds the folder dialog: a left column with the path field, the search-subfolders box and the
 * folder tree, and in the file-search form a TSearchFilterPanel beside it that holds a reference
 * to values_. The path field and the tree follow each other. Typing or Enter moves the tree
 * through FollowPathField, and a tree selection writes into the field unless it has focus.
 * followingField_ stops the tree's signal from overwriting values_ while the dialog itself moves
 * the tree. ApplyFilterOptions decides which of the filter area, the filter button and the top
 * subfolders box are shown, and Execute runs it again, so FilterOptions and StrCaption may be set
 * after construction.
 */
#include "gui/search/DirSelectDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"
#include "gui/search/DirTreeView.h"
#include "gui/search/SearchFilterPanel.h"

namespace kalvora {

namespace {

constexpr QSize kDesignSize(400, 550);
constexpr QSize kMinimumSize(350, 400);
constexpr int kButtonMinWidth = 75;

}  // namespace

TDirSelectDialog::TDirSelectDialog(const TDirSelectDialogValues& values, bool fileSearchDialog,
                                   QWidget* parent)
    : QDialog(parent),
      FilterOptions(fileSearchDialog ? TDirSelectDialogFilterOptions::dsfoCollapsible
                                     : TDirSelectDialogFilterOptions::dsfoNone),
      StrCaption(TxtQ(fileSearchDialog ? kTxtAddFilesFromFolder : kTxtSelectDirectory)),
      values_(values),
      fileSearchDialog_(fileSearchDialog) {
  setObjectName("dirselect");
  auto* layout = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  layout->addLayout(columns, 1);

  auto* left = new QVBoxLayout;
  path_ = new QLineEdit(ToQString(values_.InitialDir), this);
  path_->setObjectName("ed_path");
  // The filter catches Enter in the field; see eventFilter.
  path_->installEventFilter(this);
  // textEdited comes only from the user, not from setText, so the tree writing into the field does
  // not loop back here.
  connect(path_, &QLineEdit::textEdited, this, [this](const QString& text) {
    values_.InitialDir = ToUtf8(text);
    FollowPathField();
  });
  left->addWidget(path_);
  searchSubDirs_ = new QCheckBox(this);
  searchSubDirs_->setObjectName("cb_subdirs");
  searchSubDirs_->setChecked(values_.SearchSubDirs);
  left->addWidget(searchSubDirs_);
  tree_ = new TDirTreeView(this);
  connect(tree_, &TDirTreeView::PathSelected, this, [this](const QString& path) {
    // Moved for the path field, the tree keeps the typed path (it may show a hidden folder's parent).
    if (followingField_) return;
    // The field is not overwritten while the user types in it, so partly typed text and the cursor
    // stay as they are.
    if (!path_->hasFocus()) path_->setText(path);
    values_.InitialDir = ToUtf8(path);
  });
  left->addWidget(tree_, 1);
  columns->addLayout(left, 1);

  if (fileSearchDialog_) {
    filterArea_ = new TSearchFilterPanel(values_, this);
    filterArea_->setObjectName("pa_filter");
    columns->addWidget(filterArea_);
    // The two search-subfolders boxes are one option.
    QCheckBox* lower = filterArea_->SearchSubDirsBox();
    // The two connections cannot loop: setChecked with the state a box already has emits no
    // toggled, so each change makes at most one round.
    connect(searchSubDirs_, &QCheckBox::toggled, lower, &QCheckBox::setChecked);
    connect(lower, &QCheckBox::toggled, searchSubDirs_, &QCheckBox::setChecked);
  }
  // This is connected after the syncing, so a toggle of the lower box also reaches values_ through
  // searchSubDirs_.
  connect(searchSubDirs_, &QCheckBox::toggled, this, [this](bool on) { values_.SearchSubDirs = on; });

  auto* buttons = new QHBoxLayout;
  ok_ = new QPushButton(this);
  ok_->setObjectName("bt_ok");
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("bt_cancel");
  filterButton_ = new QPushButton(this);
  filterButton_->setObjectName("bt_filter");
  filterButton_->setVisible(fileSearchDialog_);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(filterButton_, &QPushButton::clicked, this, &TDirSelectDialog::ShowFilterArea);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch(1);
  buttons->addWidget(filterButton_);
  layout->addLayout(buttons);

  // Captions come before ApplyFilterOptions, so the minimum size is measured with the translated
  // texts.
  SetCaptions();
  ApplyFilterOptions();
  // The window opens at the design size, or wider or taller where the minimum computed from the
  // layout is larger.
  resize(kDesignSize.expandedTo(minimumSize()));
}

void TDirSelectDialog::SetCaptions() {
  setWindowTitle(StrCaption);
  searchSubDirs_->setText(TxtQ(kTxtSearchSubfolders));
  ok_->setText(TxtQ(kTxtOK));
  cancel_->setText(TxtQ(kTxtCancel));
  filterButton_->setText(TxtQ(kTxtFilter) + "...");
  // OK and Cancel equally wide, wide enough for either caption.
  const int width = std::max({kButtonMinWidth, ok_->sizeHint().width(), cancel_->sizeHint().width()});
  ok_->setMinimumWidth(width);
  cancel_->setMinimumWidth(width);
  tree_->SetCaptions();
  if (filterArea_ != nullptr) filterArea_->SetCaptions();
}

// The caption and the filter options are applied again because callers may change StrCaption or
// FilterOptions after construction.
bool TDirSelectDialog::Execute() {
  setWindowTitle(StrCaption);
  ApplyFilterOptions();
  return exec() == QDialog::Accepted;
}

void TDirSelectDialog::ApplyFilterOptions() {
  // The filter area shows only with dsfoVisible. dsfoCollapsible shows the filter button instead,
  // and dsfoNone shows neither; outside the file-search form both stay hidden.
  const bool visible = fileSearchDialog_ && FilterOptions == TDirSelectDialogFilterOptions::dsfoVisible;
  if (filterArea_ != nullptr) filterArea_->setVisible(visible);
  // The filter area has its own subfolders box, so the top one is shown only when the area is not.
  searchSubDirs_->setVisible(!visible);
  filterButton_->setVisible(fileSearchDialog_ &&
                            FilterOptions == TDirSelectDialogFilterOptions::dsfoCollapsible);
  FitMinimumSize();
}

void TDirSelectDialog::FitMinimumSize() {
  // Long translations make the window wider than designed rather than clipped.
  layout()->activate();
  setMinimumSize(kMinimumSize.expandedTo(layout()->minimumSize()));
}

void TDirSelectDialog::ShowFilterArea() {
  // The area is shown once: a second call, or a call in the plain form, does nothing, so the
  // window is not widened twice.
  if (filterArea_ == nullptr || !filterArea_->isHidden()) return;
  // The width is taken before the area is shown, because showing it raises the minimum. Example:
  // at 400 wide the target is 600, but if the new minimum is 650 the window becomes 650.
  const int widened = width() + kFilterAreaWidth;
  searchSubDirs_->hide();
  filterButton_->hide();
  filterArea_->show();
  FitMinimumSize();
  resize(std::max(widened, minimumWidth()), height());
}

void TDirSelectDialog::FollowPathField() {
  // When the tree already shows the typed folder, it is left alone.
  if (path_->text() == tree_->SelectedPath()) return;
  // SelectPath may land on the parent of a hidden folder; the flag keeps that PathSelected from
  // replacing the typed text and values_.
  followingField_ = true;
  tree_->SelectPath(path_->text());
  followingField_ = false;
}

void TDirSelectDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // With no initial folder the tree keeps its default selection.
  if (!values_.InitialDir.empty()) {
    followingField_ = true;
    tree_->SelectPath(ToQString(values_.InitialDir));
    followingField_ = false;
  }
  path_->setFocus();
}

bool TDirSelectDialog::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the path field moves the tree there and goes no further (not to the OK button).
  if (watched == path_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      values_.InitialDir = ToUtf8(path_->text());
      FollowPathField();
      // Returning true consumes the key, so the default OK button does not accept the dialog.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kalvora
