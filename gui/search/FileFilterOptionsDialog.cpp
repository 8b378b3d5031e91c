/*
 * Shows two tabs: the first is a TSearchFilterPanel bound to values_, which writes each edit into
 * it immediately, and the second holds two radio groups that are read only when the window closes.
 * done is the common exit for both accept and reject, so it copies the radio states and trims the
 * extension text in either case. Execute only reports whether OK closed the window. SetCaptions
 * fills every text, including the tab titles that start out empty.
 */
#include "gui/search/FileFilterOptionsDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/base/TextNumbers.h"
#include "gui/common/BoldLabel.h"
#include "gui/common/QtText.h"
#include "gui/search/SearchFilterPanel.h"

namespace kalvora {

namespace {

constexpr QSize kDesignSize(400, 450);
constexpr QSize kMinimumSize(350, 250);
constexpr int kButtonMinWidth = 75;

// Creates a radio button under parent, adds it to the layout and returns it; buttons with the same
// parent widget exclude each other.
QRadioButton* Radio(QWidget* parent, QVBoxLayout* layout, const char* name, bool checked) {
  auto* radio = new QRadioButton(parent);
  radio->setObjectName(name);
  radio->setChecked(checked);
  layout->addWidget(radio);
  return radio;
}

}  // namespace

TFileFilterOptionsDialog::TFileFilterOptionsDialog(const TFileFilterOptionsValues& values, QWidget* parent)
    : QDialog(parent), values_(values) {
  setObjectName("filteroptions");
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pc_filter");
  // The panel holds a reference to values_, so its edits go straight into this dialog's copy of
  // the values.
  filterPage_ = new TSearchFilterPanel(values_, pages_);
  filterPage_->setObjectName("ts_filter");
  pages_->addTab(filterPage_, QString());
  pages_->addTab(BuildSettingsPage(), QString());
  layout->addWidget(pages_, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ok_ = new QPushButton(this);
  ok_->setObjectName("bt_ok");
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName("bt_cancel");
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  // Captions are set before the minimum size is measured, so translated texts count.
  SetCaptions();
  // Long translations make the window wider than designed rather than clipped.
  setMinimumSize(kMinimumSize.expandedTo(layout->minimumSize()));
  resize(kDesignSize.expandedTo(minimumSize()));
}

QWidget* TFileFilterOptionsDialog::BuildSettingsPage() {
  auto* page = new QWidget(pages_);
  page->setObjectName("ts_settings");
  auto* layout = new QVBoxLayout(page);
  layout->setSpacing(5);
  layout->addSpacing(10);
  applicationHeading_ = BoldLabel(page);
  layout->addWidget(applicationHeading_);
  // These two are opposites of one flag, so exactly one of them starts checked.
  onlyFolderSearch_ = Radio(page, layout, "rb_folderonly", !values_.ApplyFilterForSingleFiles);
  alsoSingleFiles_ = Radio(page, layout, "rb_singlefiles", values_.ApplyFilterForSingleFiles);
  layout->addSpacing(15);
  updateHeading_ = BoldLabel(page);
  layout->addWidget(updateHeading_);
  updateText_ = new QLabel(page);
  updateText_->setWordWrap(true);
  layout->addWidget(updateText_);
  // Two groups of radio buttons on one page: each group its own container.
  auto* updateGroup = new QWidget(page);
  auto* updateLayout = new QVBoxLayout(updateGroup);
  updateLayout->setContentsMargins(0, 0, 0, 0);
  const TAlwaysNeverAskOption option = values_.UpdateFileListAfterFilterChange;
  always_ = Radio(updateGroup, updateLayout, "rb_always", option == TAlwaysNeverAskOption::anaOptAlways);
  never_ = Radio(updateGroup, updateLayout, "rb_never", option == TAlwaysNeverAskOption::anaOptNever);
  // If the stored option matches none of the three, no button starts checked, and done then stores
  // anaOptAsk.
  ask_ = Radio(updateGroup, updateLayout, "rb_ask", option == TAlwaysNeverAskOption::anaOptAsk);
  layout->addWidget(updateGroup);
  layout->addStretch(1);
  return page;
}

void TFileFilterOptionsDialog::SetCaptions() {
  setWindowTitle(TxtQ(kTxtFilter));
  pages_->setTabText(0, TxtQ(kTxtFilter));
  pages_->setTabText(1, TxtQ(kTxtSettings));
  filterPage_->SetCaptions();
  applicationHeading_->setText(TxtQ(kTxtApplicationApply));
  onlyFolderSearch_->setText(TxtQ(kTxtApplyFilterOnlyForFolderSearch));
  alsoSingleFiles_->setText(TxtQ(kTxtApplyFilterAlsoForSingleFiles));
  updateHeading_->setText(TxtQ(kTxtUpdateN));
  updateText_->setText(TxtQ(kTxtUpdateFileListAfterFilterChange));
  always_->setText(TxtQ(kTxtAlways));
  never_->setText(TxtQ(kTxtNever));
  ask_->setText(TxtQ(kTxtAsk));
  ok_->setText(TxtQ(kTxtOK));
  cancel_->setText(TxtQ(kTxtCancel));
  // OK and Cancel are made equally wide, at least 75 pixels and wide enough for the longer
  // caption.
  const int width = std::max({kButtonMinWidth, ok_->sizeHint().width(), cancel_->sizeHint().width()});
  ok_->setMinimumWidth(width);
  cancel_->setMinimumWidth(width);
}

bool TFileFilterOptionsDialog::Execute() {
  return exec() == QDialog::Accepted;
}

void TFileFilterOptionsDialog::done(int result) {
  // This runs on OK and on Cancel alike, since accept and reject both end in done.
  values_.FilterExtensionCurrent = TrimmedExtensionText(values_.FilterExtensionCurrent);
  values_.ApplyFilterForSingleFiles = alsoSingleFiles_->isChecked();
  // Always wins if checked, then Never; any other state, including none checked, gives Ask.
  values_.UpdateFileListAfterFilterChange = always_->isChecked()  ? TAlwaysNeverAskOption::anaOptAlways
                                            : never_->isChecked() ? TAlwaysNeverAskOption::anaOptNever
                                                                  : TAlwaysNeverAskOption::anaOptAsk;
  // The base call comes last, so values_ is complete before exec returns to Execute.
  QDialog::done(result);
}

}  // namespace kalvora
