// TMainController: what the main window does, without a widget. It owns the window's models (the
// file list, the option tabs, the storage options, the program object), sets them up and starts
// the program (FormCreate), decides what the Convert command does, starts and cancels the
// conversion run as a background task over a plan, answers the target-path column and the file
// count caption. The window shows the models and forwards the user's actions here; the run's
// progress reaches the window through IConversionProgress. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "core/app/ConversionOptionTabs.h"
#include "core/app/ConversionProgress.h"
#include "core/app/ConversionTask.h"
#include "core/app/ProductSetUp.h"
#include "core/app/TargetCollisionWatch.h"
#include "core/common/Environment.h"
#include "core/common/UiDispatcher.h"
#include "core/filelist/FileList.h"
#include "core/frame/ProgramObject.h"
#include "core/options/SettingsContainer.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

inline constexpr std::string_view kSplitterKey = "ratio_horizontal";
inline constexpr int32_t kFilesPanelMinWidth = 650;
inline constexpr int32_t kActionsPanelMinWidth = 240;

// A stored splitter position made to fit a window of that width.
int32_t FitSplitterPosition(int32_t stored, int32_t windowWidth);

// What the Convert command does for a number of selected rows.
enum TConvertAction {
  caShowMessage,  // an information box with MessageText
  caRunAll,       // a run over all files
  caAsk,          // the question "All" / "Only selected" / "Cancel" with QuestionText
};

struct TConvertCommand {
  TConvertAction Action = caRunAll;
  int32_t MessageText = 0;  // text number
  std::string QuestionText;
};

class TMainController {
 public:
  TMainController(IUiDispatcher& dispatcher, TEnvironment environment = {},
                  const TFileListLocale& locale = SystemFileListLocale());
  TMainController(const TMainController&) = delete;
  TMainController& operator=(const TMainController&) = delete;

  [[nodiscard]] TFileList& FileList() { return list_; }
  [[nodiscard]] TSettingsContainer& OptionTabs() { return tabs_; }
  [[nodiscard]] TSaveSettingsContainer& Storage() { return storage_; }
  [[nodiscard]] TVexProgObj& Program() { return program_; }
  // What the list view allows and shows; the view reads it.
  [[nodiscard]] TFileListViewOptions& ListViewOptions() { return listViewOptions_; }

  IConversionProgress* Progress = nullptr;  // not owned
  // The settings page's "Configure Columns" button.
  std::function<void()> OnConfigureColumns;
  // Opens a converted file; starts the default application unless replaced.
  std::function<void(const std::string& APath)> OnOpenFile;

  // Columns, the settings page, the option tabs and the settings sections, then the program's
  // start with the arguments 1..n of the process; Init's result.
  bool FormCreate(const TStrArray& arguments);

  [[nodiscard]] TConversionOptions Options() const { return ConversionOptionsOfTabs(tabs_); }
  [[nodiscard]] TConvertCommand ConvertCommand(int32_t selectedCount) const;
  // Starts a run over every item, or over the selected ones; with showProgress the progress
  // follows it and is asked before an existing target is replaced. False while a run is active.
  bool StartRun(bool showProgress, bool onlySelected, const std::unordered_set<TItemId>& selected = {});
  // Stops the run after the current file.
  void CancelRun();
  [[nodiscard]] bool RunActive() const { return run_ && run_->Running(); }

  // The target-path column of an item: the path, or "Error" when none can be built or the latest
  // collision check found that a run over all items would refuse it.
  [[nodiscard]] std::string TargetPathPreview(int32_t index);
  // The column's collision check: renewed when the items or the storage options change; its
  // OnResult asks for a repaint.
  [[nodiscard]] TTargetCollisionWatch& TargetCollisions() { return collisions_; }
  // "Files" or "Files (n)".
  [[nodiscard]] std::string FileCountCaption() const;

 private:
  TVexProgObj program_;
  TFileList list_;
  TSettingsContainer tabs_;
  TSaveSettingsContainer storage_;
  TFileListViewOptions listViewOptions_ = MainWindowListViewOptions();
  IUiDispatcher& dispatcher_;
  TTargetCollisionWatch collisions_{dispatcher_, list_, storage_};
  std::unique_ptr<TConversionTask> run_;
};

}  // namespace kalvora
