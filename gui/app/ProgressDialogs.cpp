/*
 * Shows the progress of a conversion run and of a folder search. The shared view has an icon, a
 * bold heading, a progress bar, a grid of caption and value rows, and Cancel. SetModel chooses
 * which rows show and sets their captions; Redraw fills the values, shortening paths to the
 * label's width, and runs again on every resize. The run's dialog also asks, inside the same
 * window, whether to overwrite an existing target, and hands the answer back through a stored
 * callback. In both dialogs Cancel marks the model canceled rather than closing the window.
 */
#include "gui/app/ProgressDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/app/PathShortening.h"
#include "gui/common/BoldLabel.h"
#include "gui/common/QtText.h"

namespace kalvora {
namespace {

constexpr int kIconSize = 48;
constexpr int kCaptionSpacing = 20;
// Room the shortened path leaves in its label.
constexpr int kPathMargin = 15;
constexpr int kMinimumWidth = 450;

// Uses the application's icon, then the theme's generic text icon, then the style's file icon.
QIcon ProgramIcon(const QStyle* style) {
  const QIcon own = QApplication::windowIcon();
  if (!own.isNull()) return own;
  return QIcon::fromTheme("text-x-generic", style->standardIcon(QStyle::SP_FileIcon));
}

}  // namespace

TProgressDialogView::TProgressDialogView(QWidget* parent)
    : QDialog(parent),
      heading_(BoldLabel(this)),
      body_(new QVBoxLayout),
      buttons_(new QHBoxLayout),
      cancel_(new QPushButton(this)),
      bar_(new QProgressBar(this)),
      rows_(new QGridLayout) {
  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon(style()).pixmap(kIconSize, kIconSize));
  icon->setAlignment(Qt::AlignTop);
  bar_->setTextVisible(false);
  rows_->setHorizontalSpacing(kCaptionSpacing);
  rows_->setColumnStretch(1, 1);
  // A label pair is made for every possible row; SetModel shows only the rows the model lists.
  for (size_t row = 0; row < kRowCount; ++row) {
    captions_[row] = new QLabel(this);
    values_[row] = new QLabel(this);
    // Long paths are shortened to the label rather than widening the window.
    values_[row]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    values_[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
    captions_[row]->setBuddy(values_[row]);
    rows_->addWidget(captions_[row], static_cast<int>(row), 0);
    rows_->addWidget(values_[row], static_cast<int>(row), 1);
  }
  body_->addWidget(heading_);
  body_->addWidget(bar_);
  body_->addLayout(rows_);

  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(body_, 1);
  buttons_->addStretch(1);
  buttons_->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addStretch(1);
  layout->addLayout(buttons_);
  setMinimumWidth(kMinimumWidth);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// The rows shown depend on the model, so each call first hides them all.
void TProgressDialogView::SetModel(TBaseProgressDialogObj model) {
  model_ = std::move(model);
  setWindowTitle(ToQString(model_.StrCaption));
  heading_->setText(ToQString(model_.StrCaption));
  cancel_->setText(ToQString(model_.StrCancel));
  // Cancel disables the button, so each new model enables it again.
  cancel_->setEnabled(true);
  bar_->setVisible(model_.HasProgressBar());
  // The maximum is at least 1, so a run of 0 files gives the range 0..1; a 0..0 range would make
  // Qt show a busy indicator.
  bar_->setRange(0, std::max(model_.FileCount(), 1));
  for (size_t row = 0; row < kRowCount; ++row) {
    captions_[row]->hide();
    values_[row]->hide();
  }
  for (const TProgressRow row : model_.ShownRows()) {
    const auto index = static_cast<size_t>(row);
    captions_[index]->setText(ToQString(model_.Caption(row)));
    captions_[index]->show();
    values_[index]->show();
  }
  Redraw();
}

void TProgressDialogView::Redraw() {
  // The value is clamped to the file count, so file 12 of 10 shows a full bar.
  if (model_.HasProgressBar()) bar_->setValue(std::min(model_.CurrentFileNumber(), model_.FileCount()));
  for (const TProgressRow row : model_.ShownRows()) {
    QLabel* value = values_[static_cast<size_t>(row)];
    std::string text = model_.RowValue(row);
    if (TBaseProgressDialogObj::IsPathRow(row)) {
      const QFontMetrics metrics = value->fontMetrics();
      // The path is measured in the label's own font against its current width, so resizing
      // changes how much of it is shown.
      text = ShortenPathToWidth(text, value->width() - kPathMargin, [&metrics](std::string_view part) {
        return metrics.horizontalAdvance(ToQString(part));
      });
    }
    value->setText(ToQString(text));
  }
}

void TProgressDialogView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Redraw();
}

// ---- The conversion run ----

TFileProcessProgressDialog::TFileProcessProgressDialog(QWidget* parent)
    : TProgressDialogView(parent),
      questionHeading_(BoldLabel(this)),
      questionDescription_(new QLabel(this)),
      remember_(new QCheckBox(this)),
      yes_(new QPushButton(this)),
      yesToAll_(new QPushButton(this)),
      no_(new QPushButton(this)),
      noToAll_(new QPushButton(this)) {
  setObjectName("ProcessProgress");
  questionDescription_->setWordWrap(true);
  body_->addWidget(questionHeading_);
  body_->addWidget(questionDescription_);
  body_->addWidget(remember_);
  const std::pair<QPushButton*, TOverwriteAnswer> answers[] = {{yes_, TOverwriteAnswer::Yes},
                                                               {yesToAll_, TOverwriteAnswer::YesToAll},
                                                               {no_, TOverwriteAnswer::No},
                                                               {noToAll_, TOverwriteAnswer::NoToAll}};
  // buttons_ holds the stretch at 0 and Cancel at 1. Each insert pushes Cancel right, giving Yes,
  // Yes to all, No, No to all, Cancel.
  int at = 1;  // after the stretch, before Cancel
  for (const auto& [button, answer] : answers) {
    buttons_->insertWidget(at++, button);
    // The copy answer = answer is needed because a structured binding cannot be captured directly.
    connect(button, &QPushButton::clicked, this, [this, answer = answer] { Answer(answer); });
  }
  ShowQuestion(false);
  // A model of 0 files gives the dialog captions before the first Start.
  SetModel(FileProcessProgressObjSpr(true, 0));
}

void TFileProcessProgressDialog::ShowQuestion(bool shown) {
  for (QWidget* widget :
       std::initializer_list<QWidget*>{questionHeading_, questionDescription_, remember_, yes_, no_})
    widget->setVisible(shown);
  // The check box answers for every further conflict; these two stay hidden.
  yesToAll_->hide();
  noToAll_->hide();
}

// Each run gets a fresh model, and the question texts come from it.
void TFileProcessProgressDialog::Start(int32_t fileCount, bool showProgress) {
  SetModel(FileProcessProgressObjSpr(true, fileCount));
  questionHeading_->setText(ToQString(model_.StrQuestionHeader));
  remember_->setText(ToQString(model_.StrRememberDecisionForFurtherConflicts));
  yes_->setText(ToQString(model_.StrYes));
  yesToAll_->setText(ToQString(model_.StrYesToAll));
  no_->setText(ToQString(model_.StrNo));
  noToAll_->setText(ToQString(model_.StrNoToAll));
  if (showProgress) show();
}

void TFileProcessProgressDialog::SetCurrentFiles(const std::string& source, const std::string& target) {
  // Redraws only when the model reports that something changed.
  if (model_.SetCurrentFiles(source, target)) Redraw();
}

void TFileProcessProgressDialog::ConfirmOverwrite(const std::string& target,
                                                  std::function<void(bool)> answer) {
  // Canceled meanwhile: the run stops, nobody should be asked about its next file.
  if (model_.Canceled) return answer(false);
  bool yes = false;
  // A decision remembered from an earlier conflict answers at once, without showing the question.
  if (model_.Remembered(yes)) return answer(yes);
  model_.TargetFile = target;
  Redraw();
  // The run's title is kept so Answer can restore it.
  caption_ = windowTitle();
  setWindowTitle(ToQString(model_.StrFileAlreadyExists));
  heading_->setText(windowTitle());
  questionDescription_->setText(ToQString(model_.QuestionDescription()));
  remember_->setChecked(false);
  ShowQuestion(true);
  // A wrapped label's height follows the width the layout gives it, known only once laid out.
  adjustSize();
  layout()->activate();
  questionDescription_->setMinimumHeight(questionDescription_->heightForWidth(questionDescription_->width()));
  adjustSize();
  yes_->setDefault(true);
  pendingAnswer_ = std::move(answer);
  // The run's worker waits for the answer and the rest of the program for the question, but the
  // event loop goes on: the window is modal, not run by a nested loop of its own.
  hide();
  // Qt applies a changed modality only to a hidden window, hence hide first, then show.
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
}

void TFileProcessProgressDialog::Answer(TOverwriteAnswer answer) {
  // An answer with no question pending, such as a second click, is ignored.
  if (!pendingAnswer_) return;
  // The callback is taken out before it is called, so a reply that leads straight to the next
  // question can store a new one.
  const std::function<void(bool)> reply = std::move(pendingAnswer_);
  pendingAnswer_ = nullptr;
  setWindowTitle(caption_);
  heading_->setText(caption_);
  ShowQuestion(false);
  adjustSize();
  // The model turns the button and the check box into a replace decision and remembers it when
  // asked to.
  const bool replace = model_.Answer(answer, remember_->isChecked());
  hide();
  setWindowModality(Qt::NonModal);
  if (model_.Canceled) {
    // The run hears of the cancel first, so it begins no further file after this answer.
    Cancel();
    reply(false);
    return;
  }
  // After an answer that does not cancel, the dialog shows again, now non-modal.
  show();
  reply(replace);
}

void TFileProcessProgressDialog::Finish() {
  // A question still open has nobody waiting for it any more.
  pendingAnswer_ = nullptr;
  ShowQuestion(false);
  setWindowModality(Qt::NonModal);
  Redraw();
  hide();
}

void TFileProcessProgressDialog::reject() {
  // Closing or Escape during a question counts as a Cancel answer.
  if (pendingAnswer_) return Answer(TOverwriteAnswer::Cancel);
  model_.Canceled = true;
  Cancel();
}

void TFileProcessProgressDialog::Cancel() {
  // The disabled button keeps a second cancel from being sent.
  cancel_->setEnabled(false);
  if (OnCancel) OnCancel();
}

// ---- The folder search ----

TFileSearchProgressDialog::TFileSearchProgressDialog(QWidget* parent) : TProgressDialogView(parent) {
  setObjectName("SearchProgress");
}

void TFileSearchProgressDialog::Start(const TFolderSearchProgress& progress, bool shown) {
  SetModel(FileSearchProgressObj(progress.FoldersToo));
  if (shown) show();
}

void TFileSearchProgressDialog::Update(const TFolderSearchProgress& progress) {
  // One redraw for all values, when the throttle allows it.
  model_.AutoRefreshGUIOnValueChange = false;
  model_.SetFound(static_cast<int32_t>(progress.Found), progress.LastFound);
  model_.SetCurrentFolder(progress.CurrentFolder);
  model_.SetSearchedFiles(progress.SearchedFiles);
  model_.SetSearchedFolders(progress.SearchedFolders);
  // Redraws only when the model's refresh throttle says it is due, however often reports arrive.
  if (model_.Refresh.Due()) Redraw();
}

void TFileSearchProgressDialog::Finish() {
  hide();
}

void TFileSearchProgressDialog::reject() {
  // The dialog stays open: the search reads Canceled() at its next report, and Finish then hides
  // the dialog.
  model_.Canceled = true;
  cancel_->setEnabled(false);
}

}  // namespace kalvora
