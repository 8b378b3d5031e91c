/*
 * Holds the main window's logic without widgets. The constructor wires the program object's
 * open-files event and the file list's dynamic column to this controller. FormCreate builds the
 * columns, the settings page and the option tabs, registers them with the program and returns
 * Init's result. ConvertCommand turns the list size, the active tabs and the selection count into
 * a message, a full run or a question. StartRun builds a plan from the list and the storage
 * options, owns a new TConversionTask and routes its events to the list and to Progress.
 */
#include "core/app/MainController.h"

#include <algorithm>
#include <utility>

#include "core/app/OpenWithDefaultApp.h"
#include "core/app/ProductSetUp.h"
#include "core/app/RunPlanner.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/frame/BatchKeys.h"

namespace kalvora {

// Example: with a window of 1200, a stored 500 gives max(500, 650) = 650 and min(650, 920) = 650,
// while a stored 1000 gives 920. The min is applied last, so in a window narrower than 930 the
// result falls below kFilesPanelMinWidth.
int32_t FitSplitterPosition(int32_t stored, int32_t windowWidth) {
  const int32_t position = std::max(stored, kFilesPanelMinWidth);
  return std::min(position, windowWidth - kActionsPanelMinWidth - 40);
}

TMainController::TMainController(IUiDispatcher& dispatcher, TEnvironment environment,
                                 const TFileListLocale& locale)
    : program_(std::move(environment)), list_(&dispatcher, locale), dispatcher_(dispatcher) {
  SetUpProgram(program_);
  SetUpFileList(list_);
  SetUpStorage(storage_);
  // The column's text is TargetPathPreview for the row index; the column, caption and item-id
  // arguments are ignored.
  list_.OnFetchDynamicColumnContent = [this](int32_t index, int32_t, const std::string&, TItemId,
                                             std::string& content) { content = TargetPathPreview(index); };
  tabs_.ColorTabContentBackground = -1;
  tabs_.StrCaptionOptionButtons = "Options";
  program_.OnOpenFiles = [this](const TStrArray& files, const TStrArray& folders) {
    list_.AddFilesAndFolders(files, folders, true);
  };
  OnOpenFile = [](const std::string& path) { OpenWithDefaultApp(path); };
}

bool TMainController::FormCreate(const TStrArray& arguments) {
  CreateFileListColumns(list_);
  const int32_t page = program_.AddSettingsTab(kTxtGeneral, "general");
  program_.AddSettingsText(page, kTxtFileList, true);
  program_.AddSettingsText(page, kTxtColumnsDescription, false);
  program_.AddSettingsColumnsButton(page, kTxtConfigureColumns, [this] {
    if (OnConfigureColumns) OnConfigureColumns();
  });
  BuildConversionOptionTabs(tabs_);
  program_.RegisterStorageSettings(storage_, kStorageSection);
  program_.RegisterSettingsContainer(tabs_);
  program_.RegisterFileListSettings(list_, kFileListSection);
  return program_.Init(arguments);
}

TConvertCommand TMainController::ConvertCommand(int32_t selectedCount) const {
  // The checks run in this order: an empty list and then no active option tab each give a message,
  // before the selection is looked at.
  if (list_.GetCount() == 0) return {caShowMessage, kTxtAddFiles, {}};
  if (tabs_.TabActiveCount() == 0) return {caShowMessage, kTxtNoTabActive, {}};
  // No selection, or a selection covering every row, runs everything without asking.
  if (selectedCount == 0 || selectedCount >= list_.GetCount()) return {caRunAll, 0, {}};
  if (selectedCount == 1) return {caAsk, 0, Txt(kTxtOneFileSelected)};
  std::string question = Txt(kTxtFilesSelected);
  const std::string count = std::to_string(selectedCount);
  // Every "<X>" is replaced. The search resumes after the inserted count, so digits just written
  // are not scanned again; for example "<X> files" with 12 becomes "12 files".
  for (size_t at = question.find("<X>"); at != std::string::npos;
       at = question.find("<X>", at + count.size()))
    question.replace(at, 3, count);
  return {caAsk, 0, std::move(question)};
}

bool TMainController::StartRun(bool showProgress, bool onlySelected,
                               const std::unordered_set<TItemId>& selected) {
  // A second call during a run returns false without touching Progress or the list.
  if (RunActive()) return false;
  TPlanRequest request;
  request.Options = Options();
  request.OnlySelected = onlySelected;
  request.Selected = selected;
  // Overwrite questions are possible only when progress is shown and a Progress receiver exists.
  request.AskBeforeOverwrite = showProgress && Progress != nullptr;
  // A run that may ask questions keeps to one worker: nothing is made ahead while the user looks
  // at a question, and the questions come in list order.
  request.Workers = ProcessorWorkers();
  TRunPlan plan = MakeRunPlan(list_, storage_, std::move(request));
  // Progress gets the plan's job count, which with OnlySelected covers only the planned subset. It
  // is started before the task exists.
  if (Progress != nullptr) Progress->Start(static_cast<int32_t>(plan.Jobs.size()), showProgress);

  // Assigning run_ destroys the previous task; the RunActive check above means that task has
  // already finished.
  run_ = std::make_unique<TConversionTask>(dispatcher_);
  run_->OnFileStarted = [this](const TConversionJob& job) {
    if (Progress != nullptr) Progress->SetCurrentFiles(job.Source, job.Target);
  };
  run_->OnConfirmOverwrite = [this](const std::string& target, TConversionTask::TOverwriteAnswer answer) {
    // Without a Progress receiver the answer is yes at once.
    if (Progress == nullptr) return answer(true);
    Progress->ConfirmOverwrite(target, std::move(answer));
  };
  run_->OnStatus = [this](const TConversionJob& job, int32_t status) {
    // The row is found by the job's item id, so rows sorted or removed during the run do not
    // receive the wrong status.
    list_.SetStatusById(job.Item, status);
    if (Progress != nullptr) Progress->FileDone(job, status);
  };
  run_->OnOpenFile = [this](const std::string& path) {
    if (OnOpenFile) OnOpenFile(path);
  };
  // The canceled flag is ignored; Progress finishes the same way either way.
  run_->OnFinished = [this](bool) {
    if (Progress != nullptr) Progress->Finish();
  };
  run_->Start(std::move(plan));
  return true;
}

void TMainController::CancelRun() {
  // Does nothing before the first run; after a run ends it goes to the finished task.
  if (run_) run_->Cancel();
}

std::string TMainController::TargetPathPreview(int32_t index) {
  std::string target = TargetPathOf(list_, storage_, index);
  // "Error" appears for an empty target, or when the collision watch's latest result flags this
  // row's item id.
  if (target.empty() || collisions_.Collides(list_.IdOfIndex(index))) return Txt(kTxtError);
  return target;
}

std::string TMainController::FileCountCaption() const {
  const int32_t count = list_.GetCount();
  if (count == 0) return Txt(kTxtFiles);
  // For example "Files (3)"; an empty list shows only the bare caption.
  return Txt(kTxtFiles) + " (" + std::to_string(count) + ")";
}

}  // namespace kalvora
