/*
 * Drives one batch conversion on the calling thread, with no window. The constructor sets up the
 * program object, file list and storage, registers their settings sections and installs
 * OnBatchProcess as the program object's batch handler; Run only hands the arguments on.
 * OnBatchProcess applies the output options, checks every argument, fills the list from named
 * files and searched folders, may run the deferred text-file test early, and then plans and starts
 * a conversion task. While a folder search or the task runs, PumpUntil keeps processing the
 * dispatcher's queue, and each round checks the report for an interrupt.
 */
#include "core/app/BatchRun.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <utility>

#include "core/app/ConversionTask.h"
#include "core/app/OpenWithDefaultApp.h"
#include "core/app/ProductSetUp.h"
#include "core/app/RunPlanner.h"
#include "core/common/TextRules.h"
#include "core/engine/EncodingDetection.h"
#include "core/frame/BatchKeys.h"
#include "core/frame/CommandLine.h"

namespace kalvora {

namespace {

// Parameters that are switches, not paths. CheckArguments reports any other leftover parameter as
// a missing file or folder; the match is exact, so "-Hide" is reported.
constexpr std::string_view kBatchSwitches[] = {"-hide", "-tray", "-wait750"};

// The folder, name and format patterns are joined and lower-cased, so "Out%NUM%" matches too. A
// file-number placeholder makes the output names depend on which files stay in the list.
bool PatternsNumberFiles(const TSaveSettingsContainer& storage) {
  const std::string patterns = AsciiLower(storage.ValFolder() + storage.ValName() + storage.ValFormat());
  return patterns.find("%num%") != std::string::npos || patterns.find("%0num%") != std::string::npos ||
         patterns.find("%abs%") != std::string::npos;
}

// Builds a planned file's details: the code page name with its BOM note, then the line break name,
// or "no line break" for lbNone.
std::string DetailsOf(uint32_t codePage, bool bom, uint32_t lineBreak) {
  return GetCodePageIsoNameWithBOM(codePage, bom) + ", " +
         (lineBreak == lbNone ? std::string("no line break") : GetLineBreakIsoName(lineBreak));
}

}  // namespace

// dispatcher_ is declared before list_ in the class, so it is already constructed when list_
// receives its address.
TBatchRun::TBatchRun(TBatchReport& report, TEnvironment environment)
    : report_(report), program_(std::move(environment)), list_(&dispatcher_) {
  SetUpProgram(program_);
  SetUpFileList(list_);
  SetUpStorage(storage_);
  // The same sections, in the same order, as the window: a settings file saved there loads here.
  program_.RegisterStorageSettings(storage_, kStorageSection);
  program_.RegisterFileListSettings(list_, kFileListSection);
  // The handler captures this; the class cannot be copied, so the pointer stays tied to this
  // object.
  program_.OnBatchProcess = [this](const TStrArray& files, const TStrArray& folders,
                                   const TStrArray& parameters, TKeyValueArrayObj& keyValues) {
    OnBatchProcess(files, folders, parameters, keyValues);
  };
}

void TBatchRun::Run(const TStrArray& arguments) {
  program_.Init(arguments);
}

void TBatchRun::OnBatchProcess(const TStrArray& files, const TStrArray& folders, const TStrArray& parameters,
                               const TKeyValueArrayObj& keyValues) {
  // Both checks run before either result is looked at, so one call reports every problem at once.
  const bool storageUsable = ApplyStorage(keyValues);
  const bool argumentsUsable = CheckArguments(parameters, keyValues);
  // ApplyStorage reports nothing itself; its refusal is worded here.
  if (!storageUsable)
    report_.UnusableArgument("save=" + keyValues.Get("save") +
                             ": the target needs a file name with an extension");
  if (!storageUsable || !argumentsUsable) {
    report_.StoppedBeforeFiles();
    return;
  }
  AddInput(files, folders, keyValues);
  if (report_.Canceled()) {
    // A count of 0 is possible if the interrupt came before anything was added.
    report_.Start(list_.GetCount(), false);  // the summary tells of the interrupt, not of "nothing"
    return;
  }
  // Without numbering placeholders the test stays deferred: textFilesOnly_ remains true, and
  // Convert asks the plan to test text from item 0.
  if (textFilesOnly_ && PatternsNumberFiles(storage_))
    RemoveDeferredBinaryItems(CodePageOf(ConversionOptionsOfKeys(keyValues).ReadEncoding));
  if (list_.GetCount() == 0) {
    report_.NothingToConvert();
    return;
  }
  Convert(keyValues);
}

void TBatchRun::AddInput(const TStrArray& files, const TStrArray& folders,
                         const TKeyValueArrayObj& keyValues) {
  // error is an errno-style code; strerror gives its text.
  list_.OnFolderUnreadable = [this](const std::string& folder, int error) {
    report_.FolderUnreadable(folder, std::strerror(error));
  };
  // Ctrl+C reaches a long search too, not only the conversion after it.
  list_.OnFolderSearchProgress = [this](const TFolderSearchProgress&, bool& cancel) {
    cancel = report_.Canceled();
  };
  // Nothing shows dates or the readers' columns in a batch run.
  list_.ReadOutDates = false;
  for (int kind = 0; kind < ikKindCount; ++kind) list_.SetReadOut(static_cast<TInfoKind>(kind), false);
  const TBatchFolderSearch search = BatchFolderSearchOf(keyValues);
  // The run reads every file anyway, so it makes the text-file test on the bytes it has, for named
  // and found files alike.
  textFilesOnly_ = search.AddOnlyTextFiles;
  for (const std::string& file : files) {
    list_.AddPath(file, false);
    // Kept as typed; ReportSkippedIfNamed later compares whole path strings exactly.
    namedFiles_.insert(file);
  }
  list_.UpdateList();  // rows for the named files, which a removal of binary files counts on
  if (folders.empty()) return;

  TFileNameFilterObj& names = list_.FileNameFilter();
  // An empty filter-name key keeps the filter string the list already has, for example one loaded
  // from a settings file.
  const std::string text = search.NameFilter.empty() ? names.FilterStr : search.NameFilter;
  names.SetFilter(text, search.NameFilterIsRegex, search.NameFilterMatchCase);
  // Warns only when a regular expression was asked for, the text is not empty and none was
  // compiled.
  if (search.NameFilterIsRegex && !text.empty() && !names.HasCompiledExpression())
    report_.Warning("filter-name=" + text + ": no valid regular expression, taken as plain text");
  if (!search.ExtensionFilter.empty())
    list_.FileExtensionFilter().AddCurrentExtensions(search.ExtensionFilter, "-", true);
  list_.SearchSubDirectories = search.SearchSubDirectories;
  list_.AddHiddenFiles = search.AddHiddenFiles;
  list_.FollowLinks = search.FollowLinks;
  // The list's own text test stays off; the run does it later (see textFilesOnly_).
  list_.AddOnlyTextFiles = false;
  for (const std::string& folder : folders) {
    if (report_.Canceled()) break;
    list_.AddFolder(folder, search.SearchSubDirectories, true);
    // Folders are searched one at a time: the dispatcher is pumped until the list reports that no
    // search is running. A cancel stops the search through OnFolderSearchProgress, and the check
    // above skips the folders that remain.
    PumpUntil([this] { return !list_.IsSearching(); });
  }
}

bool TBatchRun::ApplyStorage(const TKeyValueArrayObj& keyValues) {
  const TBatchStorage storage = BatchStorageOf(keyValues);
  storage_.SetValFolder(storage.Folder);
  storage_.SetValName(storage.Name);
  storage_.SetValFormat(storage.Format);
  storage_.SetOptOpenFileAfterCreating(storage.OpenFileAfterCreating);
  storage_.SetOptDeleteOriginalFile(storage.DeleteOriginalFile);
  // Fails only when a target path was given and cannot be split. The other options are applied
  // even then; an empty path always succeeds.
  return storage.TargetPath.empty() || storage_.SetFromTargetPath(storage.TargetPath);
}

bool TBatchRun::CheckArguments(const TStrArray& parameters, const TKeyValueArrayObj& keyValues) {
  bool usable = true;
  // Marks the run unusable; a missing path below is only reported and does not go through refuse.
  const auto refuse = [&](const std::string& text) {
    report_.UnusableArgument(text);
    usable = false;
  };
  for (const std::string& file : program_.UnreadSettingsFiles())
    refuse(file + ": no settings file could be read from it");
  // A missing path is reported, but the files that exist are still converted.
  for (const std::string& parameter : parameters) {
    if (std::find(std::begin(kBatchSwitches), std::end(kBatchSwitches), parameter) ==
        std::end(kBatchSwitches))
      report_.UnusableArgument(parameter + ": no such file or folder");
  }
  for (int i = 0; i < keyValues.Count(); ++i) {
    if (FindBatchKey(keyValues.KeyAt(i)) == nullptr)
      refuse("unknown key \"" + keyValues.KeyAt(i) + "\" (kalvora --help lists the keys)");
  }
  // Flags first, then names, then the mark: the order the lines have always had.
  for (const TBatchKeyKind kind : {TBatchKeyKind::Flag, TBatchKeyKind::Encoding, TBatchKeyKind::LineBreak,
                                   TBatchKeyKind::Bom, TBatchKeyKind::Loss, TBatchKeyKind::Workers}) {
    for (const TBatchKey& key : BatchKeys()) {
      if (key.Kind != kind) continue;
      if (auto problem = BatchValueProblem(key, keyValues.Get(key.Name, key.Default))) refuse(*problem);
    }
  }
  return usable;
}

// Tests every item from index 0, named files included, and removes the binary ones in one call
// after the loop, so indices stay valid while it scans. Clearing textFilesOnly_ makes Convert pass
// -1, so no test is left to the run.
void TBatchRun::RemoveDeferredBinaryItems(uint32_t readAs) {
  TIntArray binary;
  for (int32_t i = 0; i < list_.GetCount(); ++i) {
    if (!IsBinaryFile(list_.GetFileName(i), readAs)) continue;
    binary.push_back(i);
    ReportSkippedIfNamed(list_.GetFileName(i));
  }
  if (!binary.empty()) list_.RemoveSelected(binary);
  textFilesOnly_ = false;
}

void TBatchRun::Convert(const TKeyValueArrayObj& keyValues) {
  TPlanRequest request;
  request.Options = ConversionOptionsOfKeys(keyValues);
  // Anything but an explicit 0 keeps a dry run dry.
  request.DryRun = keyValues.Get("dry-run", "0") != "0";
  request.OnLoss = SkipsFilesThatLoseCharacters(keyValues) ? TLossRule::Skip : TLossRule::Write;
  // 0 asks for the text-file test from the first item on; -1 asks for none.
  request.TextFilesOnlyFrom = textFilesOnly_ ? 0 : -1;
  request.Workers = BatchWorkersOf(keyValues);
  report_.Texts = &list_.CellFormat().Texts;
  report_.Verbose = IsTrueValue(keyValues.Get("verbose"));
  report_.DryRun = request.DryRun;
  report_.Start(list_.GetCount(), false);

  TConversionTask task(dispatcher_);
  task.OnStatus = [this](const TConversionJob& job, int32_t status) {
    list_.SetStatusById(job.Item, status);
    // Status fsNew gets the not-a-text-file warning, but only for a file named on the command
    // line.
    if (status == fsNew) ReportSkippedIfNamed(job.Source);
    // A refusal takes precedence over a failure when both are set.
    report_.FileDone(job.Source, job.Target, status, job.Refusal.empty() ? job.Failure : job.Refusal,
                     job.Loss);
  };
  task.OnPlanned = [this](const TConversionJob& job, uint32_t codePage, bool bom, uint32_t lineBreak) {
    report_.Planned(job.Source, job.Target, DetailsOf(codePage, bom, lineBreak), job.Loss);
  };
  task.OnOpenFile = [](const std::string& path) { OpenWithDefaultApp(path); };
  // The plan is made from the list and storage as they stand now, after any binary items were
  // removed.
  task.Start(MakeRunPlan(list_, storage_, std::move(request)));
  // Each round asks the task to cancel if an interrupt came, and keeps pumping until it stops
  // running, so its last status events are still processed.
  PumpUntil([&] {
    if (report_.Canceled()) task.Cancel();
    return !task.Running();
  });
}

void TBatchRun::ReportSkippedIfNamed(const std::string& path) {
  // A file found in a folder is filtered like any other; one the user named is worth a line.
  if (namedFiles_.contains(path))
    report_.Warning(path + ": not a text file, left as it is (filter-onlytextfiles=0 converts it)");
}

// done is checked before the first wait; each wait lasts at most 50 ms before it is checked again.
void TBatchRun::PumpUntil(const std::function<bool()>& done) {
  while (!done()) dispatcher_.WaitAndProcess(std::chrono::milliseconds(50));
}

}  // namespace kalvora
