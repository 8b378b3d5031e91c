// TMainWindowCore: everything of the main window that is not a widget. It owns the text converter,
// the file list, the option container with the "Line Breaks" and "Encoding" tabs, the storage
// options and the program object, sets them up (FormCreate), copies the options into the converter,
// runs conversions over the file list, answers the target-path column and the file count caption,
// and handles the batch run the program object starts. The GUI's main window holds one and
// forwards its handlers here; batch mode (BatchMode.h) uses one without any window.
//
// A conversion run asks the storage options for every target (creating its folder), converts each
// file through a TConversionRun (ConversionRun.h) and stores each final status in the file list.
// The progress object, when set, follows the run: with show progress it is the dialog that also
// asks before an existing target is replaced; without, existing targets are replaced.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/BatchReport.h"
#include "core/app/ComponentAdapters.h"
#include "core/app/ConversionProgress.h"
#include "core/common/Environment.h"
#include "core/engine/TextConverterObjects.h"
#include "core/filelist/FileList.h"
#include "core/common/UiDispatcher.h"
#include "core/frame/ProgramObject.h"
#include "core/options/SettingsContainer.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

// Tabs and control identifiers of the option container.
inline constexpr int32_t kTabLineBreaks = 0;
inline constexpr int32_t kTabEncoding = 1;
inline constexpr int32_t kCtlLineBreakRead = 1;
inline constexpr int32_t kCtlLineBreakWrite = 2;
inline constexpr int32_t kCtlLineBreakInfo = 3;
inline constexpr int32_t kCtlCodePageRead = 4;
inline constexpr int32_t kCtlCodePageWrite = 5;
inline constexpr int32_t kCtlWriteBOM = 6;
inline constexpr int32_t kCtlCodePageInfo = 7;

inline constexpr std::string_view kSplitterKey = "ratio_horizontal";
inline constexpr int32_t kFilesPanelMinWidth = 650;
inline constexpr int32_t kActionsPanelMinWidth = 240;

// A stored splitter position made to fit a window of that width.
int32_t FitSplitterPosition(int32_t stored, int32_t windowWidth);

// What the Convert command does for a number of selected rows.
enum TConvertAction {
  caShowMessage,  // an information box with MessageText
  caRunAll,       // RunConversion over all files
  caAsk,          // the question "All" / "Only selected" / "Cancel" with QuestionText
};

struct TConvertCommand {
  TConvertAction Action = caRunAll;
  int32_t MessageText = 0;  // text number
  std::string QuestionText;
};

class TMainWindowCore {
 public:
  explicit TMainWindowCore(IUiDispatcher& dispatcher, TEnvironment environment = {},
                           const TFileListLocale& locale = SystemFileListLocale());
  TMainWindowCore(const TMainWindowCore&) = delete;
  TMainWindowCore& operator=(const TMainWindowCore&) = delete;

  [[nodiscard]] TTextConverterObj& Converter() { return converter_; }
  [[nodiscard]] TFileList& FileList() { return fileList_; }
  [[nodiscard]] TSettingsContainer& SC() { return sc_; }
  [[nodiscard]] TSaveSettingsContainer& SSC() { return ssc_; }
  [[nodiscard]] TVexProgObj& SP() { return sp_; }
  [[nodiscard]] TOptionContainerAdapter& OptionContainerAdapter() { return scAdapter_; }

  IConversionProgress* Progress = nullptr;  // not owned
  TBatchReport* BatchReport = nullptr;      // batch mode's console output; not owned
  // Batch mode's dispatcher, pumped until the folder searches of the command line ended; not owned.
  TQueuedUiDispatcher* BatchDispatcher = nullptr;
  // The settings page's "Configure Columns" button.
  std::function<void()> OnConfigureColumns;
  // Opens a converted file; starts the default application unless replaced.
  std::function<void(const std::string& APath)> OnOpenFile;

  // Set-up steps 1 to 6 with the arguments 1..n of the process; Init's result.
  bool FormCreate(const TStrArray& arguments);

  void ApplyOptionsToConverter();
  [[nodiscard]] TConvertCommand ConvertCommand(int32_t selectedCount) const;
  // selectedItems: one flag per item of the list (read only when onlySelected).
  void RunConversion(bool showProgress, bool onlySelected, const std::vector<bool>& selectedItems = {});

  // The target-path column of an item: the path, or "Error".
  [[nodiscard]] std::string TargetPathPreview(int32_t index);
  // "Files" or "Files (n)".
  [[nodiscard]] std::string FileCountCaption() const;

  // Handlers.
  void SCCustomTabValueChange(int32_t controlID, int32_t newValue);
  void SPBatchProcess(const TStrArray& files, const TStrArray& folders, const TStrArray& parameters,
                      TKeyValueArrayObj& keyValues);

 private:
  void CreateColumns();
  void CreateOptionTabs();
  void Register();
  // Batch mode: checks the arguments and reports what cannot be used; false when the run must not
  // start because its output options say something the user did not ask for.
  bool CheckBatchArguments(const TStrArray& parameters, TKeyValueArrayObj& keyValues);
  void PlanConversion();
  // The output names count files (%num%, %0num%, %abs%).
  [[nodiscard]] bool PatternsNumberFiles() const;

  TTextConverterObj converter_;
  TFileList fileList_;
  TSettingsContainer sc_;
  TSaveSettingsContainer ssc_;
  TVexProgObj sp_;
  TOptionContainerAdapter scAdapter_;
  TFileListAdapter fileListAdapter_;
  TStorageAdapter sscAdapter_;
};

}  // namespace kalvora
