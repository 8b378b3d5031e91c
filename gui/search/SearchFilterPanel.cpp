/*
 * Edits a filter for adding files, the name text, match case and regex, the extensions and the
 * search options, and writes each change into the caller's values at once through the stored
 * reference. The extension part takes one of two forms, fixed at construction: a free-text field
 * when the general extension list is empty, otherwise a checkable list whose checked rows are
 * turned back into text. Each change that touches the name filter recomputes whether the regex
 * hint shows. AddHeading reads the layout set in the constructor, so it must be called only after
 * that layout exists.
 */
#include "gui/search/SearchFilterPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "gui/common/BoldLabel.h"
#include "gui/common/QtText.h"

namespace kalvora {

namespace {

constexpr int kFirstHeadingSpace = 10;
constexpr int kHeadingSpace = 15;

// Creates a named check box with a starting state and connects toggled to changed. parent is the
// connection's context, so the connection ends when parent is destroyed.
QCheckBox* CheckBox(QWidget* parent, QVBoxLayout* layout, const char* name, bool checked,
                    const std::function<void(bool)>& changed) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(name);
  box->setChecked(checked);
  QObject::connect(box, &QCheckBox::toggled, parent, changed);
  layout->addWidget(box);
  return box;
}

}  // namespace

TSearchFilterPanel::TSearchFilterPanel(TSearchFilterValues& values, QWidget* parent)
    : QWidget(parent),
      values_(values),
      generalExtensions_(GeneralExtensionsOf(values.FilterExtensionGeneral)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 0, 10, 0);
  layout->setSpacing(5);

  AddHeading(nameHeading_, kFirstHeadingSpace);
  name_ = new QLineEdit(ToQString(values_.FilterNameStr), this);
  name_->setObjectName("ed_filtername");
  nameHeading_->setBuddy(name_);
  connect(name_, &QLineEdit::textChanged, this, [this](const QString& text) {
    values_.FilterNameStr = ToUtf8(text);
    ShowRegexHint();
  });
  layout->addWidget(name_);
  matchCase_ = CheckBox(this, layout, "cb_matchcase", values_.FilterNameMatchCase, [this](bool on) {
    values_.FilterNameMatchCase = on;
    ShowRegexHint();
  });
  regex_ = CheckBox(this, layout, "cb_regex", values_.FilterNameIsRegEx, [this](bool on) {
    values_.FilterNameIsRegEx = on;
    ShowRegexHint();
  });
  regexHint_ = new QLabel(this);
  regexHint_->setObjectName("la_regexhint");
  regexHint_->setWordWrap(true);
  // The hint uses 90 percent of the label's font size, for example 9 points instead of 10.
  QFont small = regexHint_->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  regexHint_->setFont(small);
  layout->addWidget(regexHint_);

  AddHeading(extensionHeading_, kHeadingSpace);
  // With no general extensions, the extension is typed as free text.
  if (generalExtensions_.empty()) {
    extension_ = new QLineEdit(ToQString(values_.FilterExtensionCurrent), this);
    extension_->setObjectName("ed_filterextension");
    extensionHeading_->setBuddy(extension_);
    connect(extension_, &QLineEdit::textChanged, this,
            [this](const QString& text) { values_.FilterExtensionCurrent = ToUtf8(text); });
    layout->addWidget(extension_);
    extensionHint_ = new QLabel(this);
    extensionHint_->setObjectName("la_extensionhint");
    extensionHint_->setWordWrap(true);
    layout->addWidget(extensionHint_);
  } else {
    extensionList_ = new QListWidget(this);
    extensionList_->setObjectName("lb_extensions");
    extensionHeading_->setBuddy(extensionList_);
    for (const std::string& extension : generalExtensions_) {
      auto* item = new QListWidgetItem(ToQString(extension), extensionList_);
      // Items are checkable but not selectable, so clicking one only toggles its check.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
      item->setCheckState(ExtensionIsChosen(values_.FilterExtensionCurrent, extension) ? Qt::Checked
                                                                                       : Qt::Unchecked);
    }
    // This is connected after the items are filled, so setting their starting states does not
    // rewrite the text. Rows follow generalExtensions_ in order, so the flags line up index by
    // index.
    connect(extensionList_, &QListWidget::itemChanged, this, [this] {
      std::vector<bool> checked;
      for (int row = 0; row < extensionList_->count(); ++row)
        checked.push_back(extensionList_->item(row)->checkState() == Qt::Checked);
      values_.FilterExtensionCurrent = CheckedExtensionsText(generalExtensions_, checked);
    });
    layout->addWidget(extensionList_, 1);
  }

  AddHeading(optionsHeading_, kHeadingSpace);
  searchSubDirs_ = CheckBox(this, layout, "cb_subdirs_filter", values_.SearchSubDirs,
                            [this](bool on) { values_.SearchSubDirs = on; });
  hidden_ = CheckBox(this, layout, "cb_hidden", values_.AddHiddenFiles,
                     [this](bool on) { values_.AddHiddenFiles = on; });
  onlyText_ = CheckBox(this, layout, "cb_onlytext", values_.AddOnlyTextFiles,
                       [this](bool on) { values_.AddOnlyTextFiles = on; });
  // The only-text box is hidden unless the values ask for it, but it still writes its state.
  onlyText_->setVisible(values_.ShowOptionOnlyTextFiles);
  // Only the text form needs a stretch; in the list form the list itself takes the spare height
  // with its stretch factor of 1.
  if (extensionList_ == nullptr) layout->addStretch(1);
  SetCaptions();
  // The hint is set for the starting values, since no signal has fired yet.
  ShowRegexHint();
}

void TSearchFilterPanel::AddHeading(QLabel*& label, int spaceAbove) {
  // The cast holds because the constructor installed a QVBoxLayout before any heading is added.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->addSpacing(spaceAbove);
  label = BoldLabel(this);
  layout->addWidget(label);
}

void TSearchFilterPanel::SetCaptions() {
  nameHeading_->setText(TxtQ(kTxtName));
  matchCase_->setText(TxtQ(kTxtMatchCase));
  regex_->setText(TxtQ(kTxtInterpretAsRegex));
  regexHint_->setText(TxtQ(kTxtRegexTakenAsText));
  // The heading reads Format over the checkable list and Extension over the text field.
  extensionHeading_->setText(TxtQ(extensionList_ != nullptr ? kTxtFormat : kTxtExtension));
  if (extensionHint_ != nullptr) extensionHint_->setText(TxtQ(kTxtMultipleTermsHint));
  optionsHeading_->setText(TxtQ(kTxtOptions));
  searchSubDirs_->setText(TxtQ(kTxtSearchSubfolders));
  hidden_->setText(TxtQ(kTxtIncludeHiddenFilesAndFolders));
  onlyText_->setText(TxtQ(kTxtOnlyTextFiles));
}

void TSearchFilterPanel::ShowRegexHint() {
  // The hint shows whenever NameFilterTakenAsText holds for the current name, regex and match-case
  // values.
  regexHint_->setVisible(
      NameFilterTakenAsText(values_.FilterNameStr, values_.FilterNameIsRegEx, values_.FilterNameMatchCase));
}

}  // namespace kalvora
