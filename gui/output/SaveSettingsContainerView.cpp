/*
 * Shows the save settings of a TSaveSettingsContainer: two radio buttons for overwriting or saving
 * as a new file, a form with editable folder, name and format boxes plus a folder button, and two
 * check boxes. Each user change goes to the model's matching ...ByUser call, and the model's
 * OnDisplayChange redraws everything through ShowModel. While ShowModel writes into the widgets,
 * showing_ is set and every forwarding slot checks it, so the view's own updates never reach the
 * model. After each redraw, font change and resize, the view decides again whether the labels sit
 * beside or above the boxes.
 */
#include "gui/output/SaveSettingsContainerView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"
#include "gui/common/WordWrapButtons.h"

namespace kalvora {
namespace {

// The label column keeps this distance to the boxes; no more, since at the panel's minimum width
// every pixel goes to the boxes.
constexpr int kLabelSpacing = 8;
// ChooseRowWrap also adds this value into its width sum, so it must match the folder row's
// spacing.
constexpr int kFolderButtonSpacing = 5;
// Long presets must not widen the panel; the box shows what fits.
constexpr int kBoxMinimumCharacters = 6;
// The number of items Qt shows by default, used when the model gives no drop-down count.
constexpr int kQtDefaultVisibleItems = 10;

QString FolderPickerTitle() {
  // The same text serves as the folder dialog's title and as the folder button's tooltip and
  // accessible name.
  return TxtQ(kTxtFolder) + "...";
}

}  // namespace

TSaveSettingsContainerView::TSaveSettingsContainerView(TSaveSettingsContainer& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName("SSC");
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(model_.VerticalControlDistanceSmall);

  overwrite_ = new TWordWrapRadioButton(this);
  overwrite_->setObjectName("rb_overwrite");
  saveAsNew_ = new TWordWrapRadioButton(this);
  saveAsNew_->setObjectName("rb_saveasnew");
  layout_->addWidget(overwrite_);
  layout_->addWidget(saveAsNew_);
  layout_->addSpacing(model_.VerticalControlDistanceLarge);

  rows_ = new QFormLayout;
  rows_->setVerticalSpacing(model_.VerticalControlDistanceSmall + model_.VerticalControlDistanceLarge);
  rows_->setHorizontalSpacing(kLabelSpacing);
  rows_->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  rows_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  folderBox_ = NewPatternBox("cb_folder", folderLabel_);
  nameBox_ = NewPatternBox("cb_name", nameLabel_);
  formatBox_ = NewPatternBox("cb_format", formatLabel_);
  folderButton_ = new QToolButton(this);
  folderButton_->setObjectName("bt_folder");
  folderButton_->setText("...");
  folderButton_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
  auto* folderRow = new QHBoxLayout;
  folderRow->setSpacing(kFolderButtonSpacing);
  folderRow->addWidget(folderBox_, 1);
  folderRow->addWidget(folderButton_);
  rows_->addRow(folderLabel_, folderRow);
  rows_->addRow(nameLabel_, nameBox_);
  rows_->addRow(formatLabel_, formatBox_);
  layout_->addLayout(rows_);
  layout_->addSpacing(model_.VerticalControlDistanceLarge);

  openAfterCreating_ = new TWordWrapCheckBox(this);
  openAfterCreating_->setObjectName("cb_openafter");
  deleteOriginal_ = new TWordWrapCheckBox(this);
  deleteOriginal_->setObjectName("cb_deleteoriginal");
  layout_->addWidget(openAfterCreating_);
  layout_->addWidget(deleteOriginal_);

  ConnectControls();
  // The model may outlive the view or die before it (the window's controller goes before the
  // window's children), so the view is looked up rather than unhooked in a destructor.
  model_.OnDisplayChange = [view = QPointer(this)](TSaveSettingsContainer&) {
    if (view) view->ShowModel();
  };
  ShowModel();
}

QComboBox* TSaveSettingsContainerView::NewPatternBox(const char* name, QLabel*& label) {
  label = new QLabel(this);
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  box->setEditable(true);
  // Typed text stays in the edit field and is never added to the list, whose items come only from
  // the model.
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  box->setMinimumContentsLength(kBoxMinimumCharacters);
  box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  label->setBuddy(box);
  return box;
}

void TSaveSettingsContainerView::ConnectControls() {
  const auto forward = [this](QComboBox* box, void (TSaveSettingsContainer::*change)(std::string_view)) {
    // An editable box reports typing and choices alike through its current text.
    connect(box, &QComboBox::currentTextChanged, this, [this, change](const QString& text) {
      if (!showing_) (model_.*change)(ToUtf8(text));
    });
  };
  forward(folderBox_, &TSaveSettingsContainer::ChangeFolderByUser);
  forward(nameBox_, &TSaveSettingsContainer::ChangeNameByUser);
  forward(formatBox_, &TSaveSettingsContainer::ChangeFormatByUser);
  // Only overwrite_ is connected. The two radio buttons share a parent and are auto-exclusive, so
  // choosing save-as-new turns overwrite_ off and the model gets false.
  connect(overwrite_, &QRadioButton::toggled, this, [this](bool checked) {
    if (showing_) return;
    model_.ChangeOverwriteByUser(checked);
    // The new-file rows depend on the overwrite choice, so their enabled state is refreshed at
    // once.
    ShowEnabledRows();
  });
  connect(openAfterCreating_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!showing_) model_.ChangeOpenFileAfterCreatingByUser(checked);
  });
  connect(deleteOriginal_, &QCheckBox::toggled, this, [this](bool checked) {
    if (!showing_) model_.ChangeDeleteOriginalFileByUser(checked);
  });
  connect(folderButton_, &QToolButton::clicked, this, &TSaveSettingsContainerView::PickFolder);
}

void TSaveSettingsContainerView::ShowModel() {
  // Any signals emitted while the widgets below are filled reach the slots while the flag is set,
  // and the slots drop them.
  showing_ = true;
  overwrite_->setText(ToQString(model_.CaptionOverwriteFile()));
  saveAsNew_->setText(ToQString(model_.CaptionSaveAsNewFile()));
  overwrite_->setVisible(model_.ShowOverwriteFile());
  saveAsNew_->setVisible(model_.ShowOverwriteFile());
  (model_.OptOverwriteFile() ? overwrite_ : saveAsNew_)->setChecked(true);

  for (auto [label, caption] :
       {std::pair{folderLabel_, &model_.CaptionFolder()}, std::pair{nameLabel_, &model_.CaptionName()},
        std::pair{formatLabel_, &model_.CaptionFormat()}}) {
    label->setText(ToQString(*caption));
    label->buddy()->setAccessibleName(label->text());
  }
  // The format box is editable only while the model allows a custom format; it is switched only
  // when that differs from its current state, and a box made editable gets NoInsert again.
  if (formatBox_->isEditable() != model_.AllowCustomFormat()) {
    formatBox_->setEditable(model_.AllowCustomFormat());
    if (formatBox_->isEditable()) formatBox_->setInsertPolicy(QComboBox::NoInsert);
  }
  // The folder and name boxes are always editable, so their index of -1 is not used; the format
  // box selects FormatBoxIndex when it is a plain list.
  ShowBox(folderBox_, model_.FolderBox(), model_.ValFolder(), -1);
  ShowBox(nameBox_, model_.NameBox(), model_.ValName(), -1);
  ShowBox(formatBox_, model_.FormatBox(), model_.ValFormat(), model_.FormatBoxIndex());
  folderButton_->setToolTip(FolderPickerTitle());
  folderButton_->setAccessibleName(FolderPickerTitle());

  openAfterCreating_->setText(ToQString(model_.CaptionOpenFileAfterCreating()));
  openAfterCreating_->setVisible(model_.ShowOpenFileAfterCreating());
  openAfterCreating_->setChecked(model_.OptOpenFileAfterCreating());
  deleteOriginal_->setText(ToQString(model_.CaptionDeleteOriginalFile()));
  deleteOriginal_->setVisible(model_.ShowDeleteOriginalFile());
  deleteOriginal_->setChecked(model_.OptDeleteOriginalFile());
  showing_ = false;
  // The layout steps come last, once captions and visibility are final, because the indent and the
  // wrap decision both depend on them.
  ShowIndent();
  ShowEnabledRows();
  ChooseRowWrap();
}

void TSaveSettingsContainerView::ShowBox(QComboBox* box, const TSaveSettingsComboBox& content,
                                         const std::string& value, int32_t index) {
  QStringList items;
  for (const std::string& item : content.Items) items << ToQString(item);
  QStringList shown;
  for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  // The list is replaced only when an item differs, so an unchanged list keeps its edit text and
  // the user's typing is not disturbed.
  if (items != shown) {
    box->clear();
    box->addItems(items);
  }
  // A count of zero or less from the model falls back to 10 visible rows.
  box->setMaxVisibleItems(content.DropDownCount > 0 ? content.DropDownCount : kQtDefaultVisibleItems);
  if (!box->isEditable()) {
    box->setCurrentIndex(index);
    return;
  }
  // Only a real difference is written, so the cursor stays where the user is typing.
  const QString text = ToQString(value);
  if (box->currentText() != text) box->setEditText(text);
}

void TSaveSettingsContainerView::ShowEnabledRows() {
  // When NewFileOptionsEnabled is false, all three rows with their labels, the folder button and
  // delete-original are disabled; the radio buttons and open-after-creating stay usable.
  const bool enabled = model_.NewFileOptionsEnabled();
  for (QWidget* widget : std::initializer_list<QWidget*>{folderLabel_, folderBox_, folderButton_, nameLabel_,
                                                         nameBox_, formatLabel_, formatBox_, deleteOriginal_})
    widget->setEnabled(enabled);
}

void TSaveSettingsContainerView::ShowIndent() {
  // The rows are indented by the width of "wo" only while the radio buttons are visible; otherwise
  // they start at the left edge.
  const int indent = model_.ShowOverwriteFile() ? fontMetrics().horizontalAdvance("wo") : 0;
  rows_->setContentsMargins(indent, 0, 0, 0);
}

void TSaveSettingsContainerView::ChooseRowWrap() {
  int labels = 0;
  for (const QLabel* label : {folderLabel_, nameLabel_, formatLabel_})
    labels = std::max(labels, label->sizeHint().width());
  int fields =
      folderBox_->minimumSizeHint().width() + kFolderButtonSpacing + folderButton_->sizeHint().width();
  for (const QComboBox* box : {nameBox_, formatBox_})
    fields = std::max(fields, box->minimumSizeHint().width());
  // The form needs its left indent, the widest label, the 8-pixel gap and the widest field; the
  // folder field counts its box, a 5-pixel gap and the button. With an indent of 20, labels of 60
  // and fields of 150, it needs 238 pixels, so at a width of 230 every label moves above its box.
  const int needed = rows_->contentsMargins().left() + labels + kLabelSpacing + fields;
  rows_->setRowWrapPolicy(width() < needed ? QFormLayout::WrapAllRows : QFormLayout::DontWrapRows);
}

void TSaveSettingsContainerView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // A font change alters both the "wo" indent and every size hint, so the indent and the wrap are
  // computed again.
  if (event->type() != QEvent::FontChange) return;
  ShowIndent();
  ChooseRowWrap();
}

void TSaveSettingsContainerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ChooseRowWrap();
}

void TSaveSettingsContainerView::PickFolder() {
  // The dialog opens at the model's FolderPickerStart; a cancelled dialog returns an empty string
  // and changes nothing.
  const QString folder =
      QFileDialog::getExistingDirectory(this, FolderPickerTitle(), ToQString(model_.FolderPickerStart()));
  // The box reports the new text to the model like typing would.
  if (!folder.isEmpty()) folderBox_->setEditText(folder);
}

}  // namespace kalvora
