/*
 * Provides the main window's logic without widgets. The constructor configures the file list, the
 * option container, the storage options and the program object, and wires their events to this
 * object. converter_ mirrors the option tabs: ApplyOptionsToConverter copies all five values,
 * using defaults for an inactive tab, and SCCustomTabValueChange copies each single change.
 * RunConversion walks the list on the calling thread, prechecks each row and hands the rest to a
 * TConversionRun that is flushed at the end. SPBatchProcess is the batch entry: it validates
 * arguments through BatchReport, sets the option controls from the keys, and then either plans a
 * dry run with PlanConversion or converts.
 */
#include "core/app/MainWindowCore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/app/ConversionRun.h"
#include "core/app/OpenWithDefaultApp.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/base/TextTable.h"

namespace kalvora {

namespace {

// Text numbers.
constexpr int32_t kTxtFiles = 17;
constexpr int32_t kTxtError = 7;
constexpr int32_t kTxtOneFileSelected = 209;
constexpr int32_t kTxtGeneral = 14;
constexpr int32_t kTxtFileList = 201;
constexpr int32_t kTxtColumnsDescription = 427;
constexpr int32_t kTxtConfigureColumns = 426;
constexpr int32_t kTxtLineBreaks = 28;
constexpr int32_t kTxtEncoding = 29;
constexpr int32_t kTxtReadAs = 30;
constexpr int32_t kTxtSaveAs = 31;
constexpr int32_t kTxtWriteBOM = 32;
constexpr int32_t kTxtKeep = 33;
constexpr int32_t kTxtYes = 144;
constexpr int32_t kTxtNo = 4;
constexpr int32_t kTxtOldPathCaption = 762;
constexpr int32_t kTxtNewPathCaption = 763;
constexpr int32_t kTxtAddFiles = 766;
constexpr int32_t kTxtNoTabActive = 767;
constexpr int32_t kTxtFilesSelected = 768;
// Program texts 764 and 765, counted from the program text base.
constexpr int32_t kProgTxtLineBreakHelp = 2;
constexpr int32_t kProgTxtEncodingHelp = 3;

// Leftover batch parameters other than these three switches are reported as unusable by
// CheckBatchArguments.
constexpr std::string_view kBatchSwitches[] = {"-hide", "-tray", "-wait750"};
// Keys whose value must be exactly "0" or "1"; CheckBatchArguments reports any other value.
constexpr std::string_view kFlagKeys[] = {"search-subdirs",
                                          "filter-name-matchcase",
                                          "filter-name-regex",
                                          "filter-hiddenfiles",
                                          "filter-onlytextfiles",
                                          "openfile",
                                          "delfile",
                                          "dry-run",
                                          "verbose"};

struct TColumnSetUp {
  TFileListViewColumnType Type;
  bool Visible;
  int32_t Width;
};

// CreateColumns adds these in this order, so this order is the list's initial column order, along
// with each column's visibility and width.
constexpr TColumnSetUp kColumns[] = {
    {flvColNumbering, false, 70},
    {flvColName, true, 170},
    {flvColFolder, false, 80},
    {flvColExt, true, 75},
    {flvColType, false, 100},
    {flvColStatus, true, 75},
    {flvColTextEncoding, true, 100},
    {flvColTextBOM, true, 50},
    {flvColTextLineBreakType, true, 95},
    {flvColTextLineCount, false, 70},
    {flvColTextCharCount, false, 70},
    {flvColTextWordCount, false, 70},
    {flvColSize, true, 100},
    {flvColDateCreated, false, 100},
    {flvColDateModified, false, 100},
    {flvColDateAccessed, false, 100},
    {flvColAttributeHidden, false, 100},
    {flvColAttributeReadOnly, false, 100},
    {flvColPath, true, 150},
    {flvColCustomDynamicContent, true, 150},
    {flvColCheckSumMD5, false, 100},
    {flvColCheckSumCRC32, false, 100},
    {flvColCheckSumCRC32B, false, 100},
};

// The option container's building calls can only fail through a wrong identifier in this file.
void Require(const TSCAddResult& result) {
  // Any failure prints the container's error text and aborts, so a wrong identifier stops the
  // program at start-up.
  if (result.Ok()) return;
  std::fprintf(stderr, "%s\n", result.Error.c_str());
  std::abort();
}

// Any successful stat counts, so a folder at the path also counts as existing.
bool FileExists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// Only ASCII A to Z are changed; bytes of multibyte UTF-8 characters pass through unchanged.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The name parser gives UTF-8 for anything it does not know; only the spellings of UTF-8 itself
// (letters u, t, f and 8 between the characters it skips) mean it.
bool IsKnownCodePageName(std::string_view name) {
  // Any name that resolves to something other than UTF-8 is known without further checks.
  if (GetCodePageFromName(name) != cpUTF8) return true;
  std::string letters;
  for (const char c : name) {
    // Spaces, control characters, '-', '_' and parentheses are dropped, so "UTF-8", "utf_8" and
    // "UTF (8)" all reduce to "utf8" and count as known.
    if (static_cast<unsigned char>(c) <= ' ' || c == '-' || c == '_' || c == '(' || c == ')') continue;
    letters += c;
  }
  return AsciiLower(letters) == "utf8";
}

// Gives key=value without quotes, for example bom=x.
std::string Quoted(std::string_view key, std::string_view value) {
  return std::string(key) + "=" + std::string(value);
}

}  // namespace

// Example: with a window of 1000, a stored 500 gives min(650, 720) = 650.
int32_t FitSplitterPosition(int32_t stored, int32_t windowWidth) {
  const int32_t position = std::max(stored, kFilesPanelMinWidth);
  return std::min(position, windowWidth - kActionsPanelMinWidth - 40);
}

TMainWindowCore::TMainWindowCore(IUiDispatcher& dispatcher, TEnvironment environment,
                                 const TFileListLocale& locale)
    : fileList_(&dispatcher, locale),
      sp_(std::move(environment)),
      scAdapter_(sc_),
      fileListAdapter_(fileList_),
      sscAdapter_(ssc_) {
  fileList_.AllowDublicates = false;
  fileList_.AllowColumnCustomization = true;
  fileList_.AddOnlyTextFiles = true;
  fileList_.AddOnlyTextFilesDefault = true;
  fileList_.ShowFilterOptOnlyTextFiles = true;
  fileList_.SetDateFormat("dd.mm.yyyy hh:nn:ss");
  fileList_.CollectFilesRemoved = true;
  fileList_.FileListExportExt = "filelist";
  fileList_.SetReadOutTextInfo(true);
  fileList_.ReadOutDates = true;
  fileList_.OnFetchDynamicColumnContent = [this](int32_t index, int32_t, const std::string&, TItemId,
                                                 std::string& content) {
    content = TargetPathPreview(index);
  };

  sc_.ColorTabContentBackground = -1;
  sc_.StrCaptionOptionButtons = "Options";
  // Every value change of a custom tab control goes straight into converter_, so the converter
  // follows the tabs between runs.
  sc_.OnCustomTabValueChange = [this](TSettingsContainer&, int32_t id, const std::string&, int32_t value,
                                      double) { SCCustomTabValueChange(id, value); };
  // Turning a tab on or off recomputes all five values, because an inactive tab means default
  // values.
  sc_.OnTabActivationChange = [this](TSettingsContainer&, int32_t, bool) { ApplyOptionsToConverter(); };

  ssc_.SetStorageProfile(spTextDefFromFile);
  ssc_.SetValFolder(kKeepPattern);
  ssc_.SetValName("%name%-1");
  ssc_.SetValFormat(kKeepPattern);

  sp_.ProgID = "KV";
  sp_.SetProgName("Kalvora");
  sp_.ProgNameDE = "Kalvora";
  sp_.ProgYear = "2013";
  sp_.SetProgFileExtSettings("kvs");
  sp_.SetLanguages(kProductLanguages);
  sp_.SetEnableBatchProcessor(true);
  // Files and folders opened through the program are added to the list.
  sp_.OnOpenFiles = [this](const TStrArray& files, const TStrArray& folders) {
    fileList_.AddFilesAndFolders(files, folders, true);
  };
  // SPBatchProcess ignores the file and folder arrays and works on the list as it already stands.
  sp_.OnBatchProcess = [this](const TStrArray& files, const TStrArray& folders, const TStrArray& parameters,
                              TKeyValueArrayObj& keyValues) {
    SPBatchProcess(files, folders, parameters, keyValues);
  };

  OnOpenFile = [](const std::string& path) { OpenWithDefaultApp(path); };
}

bool TMainWindowCore::FormCreate(const TStrArray& arguments) {
  CreateColumns();
  const int32_t page = sp_.AddSettingsTab(kTxtGeneral, "general");
  sp_.AddSettingsText(page, kTxtFileList, true);
  sp_.AddSettingsText(page, kTxtColumnsDescription, false);
  sp_.AddSettingsColumnsButton(page, kTxtConfigureColumns, [this] {
    if (OnConfigureColumns) OnConfigureColumns();
  });
  CreateOptionTabs();
  Register();
  return sp_.Init(arguments);
}

void TMainWindowCore::CreateColumns() {
  fileList_.ClearColumns();
  // ClearColumns comes first, so a repeated call rebuilds the columns instead of adding a second
  // set.
  for (const TColumnSetUp& column : kColumns) fileList_.AddColumn(column.Type, column.Visible, column.Width);
  fileList_.SetColumnCaption(flvColPath, 0, Txt(kTxtOldPathCaption));
  // The path column is captioned as the old path; the dynamic column, filled by TargetPathPreview,
  // is captioned as the new path.
  fileList_.SetColumnCaption(flvColCustomDynamicContent, 0, Txt(kTxtNewPathCaption));
}

void TMainWindowCore::CreateOptionTabs() {
  // The tab and control identifiers given here are the ones ApplyOptionsToConverter and
  // SCCustomTabValueChange read; a wrong one makes Require abort.
  Require(sc_.AddTab(kTxtLineBreaks, "linebreaks", scOpenModeDefault, false, scTabTypeDefault, false, false,
                     kTabLineBreaks));
  // The last argument is the control's default: auto-detect when reading and keep when writing,
  // matching the fallbacks in ApplyOptionsToConverter.
  Require(sc_.AddLineBreakPicker(kTabLineBreaks, "import", false, kCtlLineBreakRead, kTxtReadAs, true, false,
                                 true, true, static_cast<int32_t>(lbAutoDetect)));
  Require(sc_.AddLineBreakPicker(kTabLineBreaks, "export", false, kCtlLineBreakWrite, kTxtSaveAs, false, true,
                                 true, true, static_cast<int32_t>(lbKeep)));
  Require(sc_.AddInfoText(kTabLineBreaks, kProgTxtLineBreakHelp, true));
  Require(sc_.AddTab(kTxtEncoding, "encoding", scOpenModeDefault, false, scTabTypeDefault, false, false,
                     kTabEncoding));
  Require(sc_.AddEncodingPicker(kTabEncoding, "import", false, kCtlCodePageRead, kTxtReadAs, true, false,
                                static_cast<int32_t>(cpAutoDetect)));
  Require(sc_.AddEncodingPicker(kTabEncoding, "export", false, kCtlCodePageWrite, kTxtSaveAs, false, true,
                                static_cast<int32_t>(cpKeep)));
  // The default 3 is the "keep" item added below, with 1 for yes and 2 for no;
  // converter_.CodePageWriteBOM receives these numbers.
  Require(sc_.AddChoice(kTabEncoding, "bom", false, kCtlWriteBOM, kTxtWriteBOM, "keep", 3));
  sc_.AddChoiceItem(kCtlWriteBOM, 3, kTxtKeep, "keep");
  sc_.AddChoiceItem(kCtlWriteBOM, 1, kTxtYes, "yes");
  sc_.AddChoiceItem(kCtlWriteBOM, 2, kTxtNo, "no");
  Require(sc_.AddInfoText(kTabEncoding, kProgTxtEncodingHelp, true));
}

void TMainWindowCore::Register() {
  sp_.RegisterStorageSettings(sscAdapter_, "storage");
  sp_.SetIntroductionTexts(7, 8, 9, 10);
  // These batch keys and their defaults match the defaults SPBatchProcess passes to Get when it
  // sets the controls.
  sp_.RegisterKey("lb-read", "auto");
  sp_.RegisterKey("lb", "keep");
  sp_.RegisterKey("enc-read", "auto");
  sp_.RegisterKey("enc", "keep");
  sp_.RegisterKey("bom", "keep");
  sp_.RegisterKey("dry-run", "0");
  sp_.RegisterKey("verbose", "0");
  sp_.RegisterFileList(fileListAdapter_);
  sp_.RegisterSaveSettingsContainer(sscAdapter_);
  sp_.RegisterSettingsContainer(scAdapter_);
  sp_.RegisterFileListSettings(fileListAdapter_, "filelist");
}

// For an inactive tab the control values are not read: its values fall back to auto-detect, keep,
// and 3 for the BOM.
void TMainWindowCore::ApplyOptionsToConverter() {
  const bool lineBreaks = sc_.IsTabActive(kTabLineBreaks);
  converter_.LineBreakRead = lineBreaks ? sc_.GetValueInt(kCtlLineBreakRead, lbAutoDetect) : lbAutoDetect;
  converter_.LineBreakWrite = lineBreaks ? sc_.GetValueInt(kCtlLineBreakWrite, lbKeep) : lbKeep;
  const bool encoding = sc_.IsTabActive(kTabEncoding);
  converter_.CodePageRead = encoding ? sc_.GetValueInt(kCtlCodePageRead, cpAutoDetect) : cpAutoDetect;
  converter_.CodePageWrite = encoding ? sc_.GetValueInt(kCtlCodePageWrite, cpKeep) : cpKeep;
  converter_.CodePageWriteBOM = encoding ? sc_.GetValueInt(kCtlWriteBOM, 3) : 3;
}

void TMainWindowCore::SCCustomTabValueChange(int32_t controlID, int32_t newValue) {
  const auto value = static_cast<uint32_t>(newValue);
  // Any other control id leaves converter_ unchanged.
  switch (controlID) {
    case kCtlLineBreakRead:
      converter_.LineBreakRead = value;
      break;
    case kCtlLineBreakWrite:
      converter_.LineBreakWrite = value;
      break;
    case kCtlCodePageRead:
      converter_.CodePageRead = value;
      break;
    case kCtlCodePageWrite:
      converter_.CodePageWrite = value;
      break;
    case kCtlWriteBOM:
      converter_.CodePageWriteBOM = value;
      break;
    default:
      break;
  }
}

TConvertCommand TMainWindowCore::ConvertCommand(int32_t selectedCount) const {
  if (fileList_.GetCount() == 0) return {caShowMessage, kTxtAddFiles, {}};
  if (sc_.TabActiveCount() == 0) return {caShowMessage, kTxtNoTabActive, {}};
  // The same rules as in TMainController: no selection, or one covering every row, runs
  // everything.
  if (selectedCount == 0 || selectedCount >= fileList_.GetCount()) return {caRunAll, 0, {}};
  if (selectedCount == 1) return {caAsk, 0, Txt(kTxtOneFileSelected)};
  std::string question = Txt(kTxtFilesSelected);
  const std::string count = std::to_string(selectedCount);
  for (size_t at = question.find("<X>"); at != std::string::npos;
       at = question.find("<X>", at + count.size()))
    question.replace(at, 3, count);
  return {caAsk, 0, std::move(question)};
}

void TMainWindowCore::RunConversion(bool showProgress, bool onlySelected,
                                    const std::vector<bool>& selectedItems) {
  const int32_t count = fileList_.GetCount();
  // An index beyond selectedItems counts as not selected.
  const auto selected = [&](int32_t index) {
    return static_cast<size_t>(index) < selectedItems.size() && selectedItems[index];
  };
  // For example, selectedItems {true, false, true} with onlySelected gives Progress a total of 2,
  // and only rows 0 and 2 are converted.
  int32_t fileCount = count;
  if (onlySelected)
    fileCount = static_cast<int32_t>(std::count(selectedItems.begin(), selectedItems.end(), true));
  if (Progress != nullptr) Progress->Start(fileCount, showProgress);
  // converter_ is refreshed from the tabs so the run uses their current state.
  ApplyOptionsToConverter();
  // The count is the whole list and the number below is the row's 1-based list position, even when
  // only selected rows run, so numbering patterns give the same targets as the preview.
  ssc_.FileInfoFileCount = count;
  // Rows from this index onward still need a text test; a negative value means none do.
  const int32_t textTestFrom = fileListAdapter_.DeferredTextTestFrom();

  // The run reports each job's status through job.Row, to the list and to Progress, and opens
  // targets through OnOpenFile.
  TConversionRun run(
      converter_,
      [this](const TConversionJob& job, int32_t status) {
        fileList_.SetStatus(job.Row, status);
        if (Progress != nullptr) Progress->FileDone(job.Row, job.Source, job.Target, status);
      },
      [this](const std::string& path) {
        if (OnOpenFile) OnOpenFile(path);
      });
  for (int32_t i = 0; i < count; ++i) {
    // Cancel is checked before each row; jobs already handed to the run are still finished by
    // Flush below.
    if (Progress != nullptr && Progress->Canceled()) break;
    if (onlySelected && !selected(i)) continue;
    TConversionJob job;
    job.Row = i;
    job.Source = fileList_.GetFileName(i);
    ssc_.FileInfoFileNumber = i + 1;
    // An empty path counts as no target, and the target is cleared so nothing is reported for it.
    const bool haveTarget = ssc_.GetTargetFilePath(job.Source, job.Target, true) && !job.Target.empty();
    if (!haveTarget) job.Target.clear();
    if (Progress != nullptr) Progress->SetCurrentFiles(job.Source, job.Target);
    // A target equal to the source never deletes the source.
    job.DeleteSource = ssc_.OptDeleteOriginalFile() && job.Target != job.Source;
    job.OpenTarget = ssc_.OptOpenFileAfterCreating();
    job.TextFilesOnly = textTestFrom >= 0 && i >= textTestFrom;

    int32_t status = fsNew;
    // No target gives fsInvalidTargetName. Only with showProgress and a Progress receiver are the
    // files checked: first a missing source, then the overwrite question, where a "no" gives
    // fsTargetExists. Without them, existing targets go to the run with no question.
    if (!haveTarget) {
      status = fsInvalidTargetName;
    } else if (showProgress && Progress != nullptr) {
      // The questions need the facts first: a missing source is reported before any question.
      if (!FileExists(job.Source)) {
        status = fsSourceNotFound;
      } else if (FileExists(job.Target) && !Progress->ConfirmOverwrite(job.Target)) {
        status = fsTargetExists;
      }
    }
    if (status == fsNew) {
      run.Convert(std::move(job));
    } else {
      // Rows refused here are reported directly, not through the run.
      fileList_.SetStatus(i, status);
      if (Progress != nullptr) Progress->FileDone(i, job.Source, job.Target, status);
    }
  }
  // Flush finishes and reports the jobs the run still holds before Progress is told the run is
  // over.
  run.Flush();
  if (Progress != nullptr) Progress->Finish();
}

std::string TMainWindowCore::TargetPathPreview(int32_t index) {
  // An invalid index shows "Error" instead of building a path.
  if (!fileList_.IsValidIndex(index)) return Txt(kTxtError);
  // The same number and count as in RunConversion, so the preview shows the target a run over all
  // rows would build.
  ssc_.FileInfoFileNumber = index + 1;
  ssc_.FileInfoFileCount = fileList_.GetCount();
  std::string target;
  if (!ssc_.GetTargetFilePath(fileList_.GetFileName(index), target, false) || target.empty())
    return Txt(kTxtError);
  return target;
}

std::string TMainWindowCore::FileCountCaption() const {
  const int32_t count = fileList_.GetCount();
  if (count == 0) return Txt(kTxtFiles);
  return Txt(kTxtFiles) + " (" + std::to_string(count) + ")";
}

bool TMainWindowCore::PatternsNumberFiles() const {
  // Lowercasing first makes %NUM% or %Abs% count too; any of the three patterns in the folder,
  // name or format gives true.
  const std::string patterns = AsciiLower(ssc_.ValFolder() + ssc_.ValName() + ssc_.ValFormat());
  return patterns.find("%num%") != std::string::npos || patterns.find("%0num%") != std::string::npos ||
         patterns.find("%abs%") != std::string::npos;
}

bool TMainWindowCore::CheckBatchArguments(const TStrArray& parameters, TKeyValueArrayObj& keyValues) {
  // BatchReport must be set; SPBatchProcess calls this only when it is.
  TBatchReport& report = *BatchReport;
  for (const std::string& file : sp_.UnreadSettingsFiles())
    report.UnusableArgument(file + ": no settings file could be read from it");
  for (const std::string& parameter : parameters) {
    // Leftover parameters are arguments that were not taken as files or folders, so anything other
    // than a known switch is reported as a missing path.
    if (std::find(std::begin(kBatchSwitches), std::end(kBatchSwitches), parameter) ==
        std::end(kBatchSwitches))
      report.UnusableArgument(parameter + ": no such file or folder");
  }
  const TKeyValueArrayObj& known = sp_.StandardKeys();
  // Unknown keys are reported but stay in keyValues.
  for (int i = 0; i < keyValues.Count(); ++i) {
    if (known.IndexOfKey(keyValues.KeyAt(i)) < 0)
      report.UnusableArgument("unknown key \"" + keyValues.KeyAt(i) + "\" ignored");
  }
  for (const std::string_view key : kFlagKeys) {
    const std::string value = keyValues.Get(key);
    if (value != "0" && value != "1")
      report.UnusableArgument(Quoted(key, value) + ": the value must be 0 or 1");
  }
  for (const std::string_view key : {"enc-read", "enc"}) {
    const std::string value = keyValues.Get(key);
    // Only a warning: the run goes on and uses UTF-8 for that key.
    if (!IsKnownCodePageName(value)) report.Warning(Quoted(key, value) + ": unknown encoding, UTF-8 is used");
  }
  for (const std::string_view key : {"lb-read", "lb"}) {
    const std::string value = keyValues.Get(key);
    // A line-break name not recognised gives a warning, and CR LF is used.
    if (GetLineBreakFromName(value) == lbUnrecognisedName)
      report.Warning(Quoted(key, value) + ": unknown line break, CR LF is used");
  }
  // The choice takes any number as its value and 0 would mean "yes"; only its own words and values
  // are accepted, in any letter case.
  const std::string bom = AsciiLower(keyValues.Get("bom"));
  if (bom == "keep" || bom == "yes" || bom == "no" || bom == "1" || bom == "2" || bom == "3") {
    // The lowercased value is written back, so "YES" reaches SetValueByText as "yes".
    keyValues.Set("bom", bom);
  } else {
    report.UnusableArgument(Quoted("bom", keyValues.Get("bom")) + ": use keep, yes or no; keep is used");
    keyValues.Set("bom", "keep");
  }
  // An unusable save pattern stops the batch before any file is touched; SPBatchProcess then
  // returns without converting.
  if (sscAdapter_.TargetPathRefused()) {
    report.UnusableArgument(Quoted("save", keyValues.Get("save")) +
                            ": the target needs a file name with an extension; nothing was converted");
    return false;
  }
  return true;
}

void TMainWindowCore::SPBatchProcess(const TStrArray&, const TStrArray&, const TStrArray& parameters,
                                     TKeyValueArrayObj& keyValues) {
  // Waiting for the search first means the list is complete before it is counted or checked.
  if (BatchDispatcher != nullptr) WaitForSearch(fileList_, *BatchDispatcher);
  if (BatchReport != nullptr) {
    if (!CheckBatchArguments(parameters, keyValues)) return;
    BatchReport->Texts = &fileList_.CellFormat().Texts;
    BatchReport->Verbose = IsTrueValue(keyValues.Get("verbose"));
    // The report stands in as Progress, so RunConversion's statuses, cancel checks and Finish all
    // go to it.
    Progress = BatchReport;
  }
  // Both tabs are forced active, so ApplyOptionsToConverter reads the control values set from the
  // keys below instead of defaults.
  sc_.SetTabActive(kTabLineBreaks, true);
  sc_.SetTabActive(kTabEncoding, true);
  // When patterns number the files, binary items still waiting for their text test are removed
  // first, so numbers and count refer only to the rows that stay.
  if (fileListAdapter_.DeferredTextTestFrom() >= 0 && PatternsNumberFiles())
    fileListAdapter_.RemoveDeferredBinaryItems();
  // The list may be empty after that removal; the report then says there is nothing to convert.
  if (fileList_.GetCount() == 0) {
    if (BatchReport != nullptr) BatchReport->NothingToConvert();
    return;
  }
  sc_.SetValueByText(kCtlLineBreakRead, keyValues.Get("lb-read", "auto"), false);
  sc_.SetValueByText(kCtlLineBreakWrite, keyValues.Get("lb", "keep"), false);
  sc_.SetValueByText(kCtlCodePageRead, keyValues.Get("enc-read", "auto"), false);
  sc_.SetValueByText(kCtlCodePageWrite, keyValues.Get("enc", "keep"), false);
  sc_.SetValueByText(kCtlWriteBOM, keyValues.Get("bom", "keep"), false);
  // Anything but an explicit 0 keeps a dry run dry.
  const std::string dryRun = keyValues.Get("dry-run", "0");
  // A dry run is possible only with a BatchReport; without one the conversion runs.
  if (BatchReport != nullptr && dryRun != "0") {
    BatchReport->DryRun = true;
    PlanConversion();
    return;
  }
  // A batch run covers every row and asks no overwrite questions.
  RunConversion(false, false);
}

void TMainWindowCore::PlanConversion() {
  TBatchReport& report = *BatchReport;
  const int32_t count = fileList_.GetCount();
  // The report gets the full count; its cancel flag is checked before each row.
  report.Start(count, false);
  ApplyOptionsToConverter();
  ssc_.FileInfoFileCount = count;
  const int32_t textTestFrom = fileListAdapter_.DeferredTextTestFrom();
  // One buffer is reused by LoadedFileIsBinary for every file.
  std::string scratch;
  for (int32_t i = 0; i < count && !report.Canceled(); ++i) {
    const std::string source = fileList_.GetFileName(i);
    ssc_.FileInfoFileNumber = i + 1;
    std::string target;
    if (!ssc_.GetTargetFilePath(source, target, false) || target.empty()) {
      report.FileDone(i, source, {}, fsInvalidTargetName);
    } else if (!converter_.LoadFromFile(source)) {
      // A missing source is told apart from other load failures by the converter's last access
      // result.
      report.FileDone(
          i, source, target,
          converter_.LastLoadAccess() == TFileAccess::Missing ? fsSourceNotFound : fsLoadingFailed);
    } else if (textTestFrom >= 0 && i >= textTestFrom && LoadedFileIsBinary(converter_, scratch)) {
      // A binary file in the deferred range is reported with fsNew instead of a planned line.
      report.FileDone(i, source, target, fsNew);
    } else {
      const uint32_t lineBreak = converter_.DetectedLineBreak();
      // For example, the detected code page name with its BOM, then ", ", then the line-break name
      // or "no line break".
      const std::string details =
          GetCodePageIsoNameWithBOM(converter_.DetectedCodePage(), converter_.DetectedBOM()) + ", " +
          (lineBreak == lbNone ? std::string("no line break") : GetLineBreakIsoName(lineBreak));
      report.Planned(i, source, target, details);
    }
  }
}

}  // namespace kalvora
