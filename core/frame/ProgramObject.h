// TVexProgObj: the program object the main window owns. It holds the product's identity (names,
// years, version from the build date, settings extension), owns the settings storage
// (SettingsObject.h) and the standard key/value list of the command line, takes the registrations
// of the main window's components and keys, and runs the start-up: interface language, start
// settings, option containers' set-up, command line (CommandLine.h) and, in batch mode, the whole
// batch run through OnBatchProcess. It also keeps the rules of the stored window size; the window
// itself belongs to the GUI, which supplies the window's bounds and the screen size through the
// three window functions (left empty without a window, which skips the window section).
//
// The settings pages, the mirrored save flags, Languages, the file extensions and the tray flag
// live in the settings object; the accessors here read and write them there, so both sides always
// agree. Menus, splash window, tray icon, information window and the single-instance guard are the
// GUI's. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/common/Environment.h"
#include "core/common/KeyValueArray.h"
#include "core/common/Types.h"
#include "core/frame/BuildDate.h"
#include "core/frame/CommandLine.h"
#include "core/frame/SettingsObject.h"

namespace kalvora {

inline constexpr std::string_view kWindowSizeSection = "windowsize";

struct TWindowPlacement {
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Maximized = false;
  bool AsDesigned = false;  // placed where the stored values say, not centred by the toolkit
};

struct TScreenSize {
  int32_t Width = 0;
  int32_t Height = 0;
};

// "2020/02/24" and "24.02.2020" give "20.2.24"; a date of another layout is the version itself.
std::string ProgVersionOf(std::string_view compilationDate);
// The year's last two digits, month and day: "200224"; empty for a date of another layout.
std::string BuildNumberOf(std::string_view compilationDate);
// The first four characters when they are a number, else the last four when they are; empty
// otherwise and for dates of up to five characters.
std::string ProgCompilationYearOf(std::string_view compilationDate);

// The stored window section applied to a window: a maximized one is only maximized; otherwise
// the placement is as designed, "top" and "left" apply only when they leave 50 pixels of the
// window on the screen, "width" and "height" whenever they are numbers.
TWindowPlacement WindowPlacementFromSettings(const TConfigSaver& doc, TWindowPlacement current,
                                             TScreenSize screen);
// True when the window does not fit the screen with 50 pixels to spare.
bool NeedsAutoMaximize(const TWindowPlacement& window, TScreenSize screen);

class TVexProgObj {
 public:
  using TOpenFilesEvent = std::function<void(const TStrArray& AFiles, const TStrArray& AFolders)>;
  using TBatchProcessEvent = std::function<void(const TStrArray& AFiles, const TStrArray& AFolders,
                                                const TStrArray& AParameters, TKeyValueArrayObj& AKeyValues)>;
  using TWindowSizeEvent = std::function<void(std::string_view APreferredSection, TConfigSaver& ASettings)>;
  using TWindowSizeLoadEvent =
      std::function<void(std::string_view APreferredSection, const TConfigSaver& ASettings)>;

  // Loads the English texts, so that texts exist before Init.
  explicit TVexProgObj(TEnvironment environment = {}, std::string compilationDate = ProgramBuildDate());
  TVexProgObj(const TVexProgObj&) = delete;
  TVexProgObj& operator=(const TVexProgObj&) = delete;

  std::string ProgID = "XX";
  [[nodiscard]] const std::string& ProgName() const { return settings_.ProgName; }
  void SetProgName(std::string_view value) { settings_.ProgName = value; }
  std::string ProgNameDE;  // the caption's name while German is active; empty means ProgName
  std::string ProgYear = "2008";
  [[nodiscard]] const std::string& ProgCompilationDate() const { return compilationDate_; }
  [[nodiscard]] std::string ProgCompilationYear() const { return ProgCompilationYearOf(compilationDate_); }
  [[nodiscard]] std::string ProgVersion() const { return ProgVersionOf(compilationDate_); }
  [[nodiscard]] const std::string& ProgFileExtSettings() const { return settings_.Extension(); }
  void SetProgFileExtSettings(std::string_view value) { settings_.SetExtension(value); }
  bool ShowWarningIfAppIsNotExtracted = true;
  [[nodiscard]] uint32_t CodePage() const { return settings_.CodePage; }
  [[nodiscard]] bool CodePageWriteBOM() const { return settings_.CodePageWriteBOM; }
  [[nodiscard]] int32_t Language() const { return settings_.Language(); }
  [[nodiscard]] TLanguageSet Languages() const { return settings_.Languages; }
  void SetLanguages(TLanguageSet value) { settings_.Languages = value; }
  bool SplashScreenAutoShow = true;
  int32_t SplashScreenDuration = 2500;  // milliseconds
  bool AllowMultipleInstances = true;
  bool EnableParameterHide = false;
  [[nodiscard]] bool EnableParameterTray() const { return settings_.EnableParameterTray; }
  void SetEnableParameterTray(bool value) { settings_.EnableParameterTray = value; }
  [[nodiscard]] bool EnableBatchProcessor() const { return settings_.EnableBatchProcessor; }
  void SetEnableBatchProcessor(bool value) { settings_.EnableBatchProcessor = value; }
  bool EnableAutoMaximizeIfProgIsTooBigForScreen = true;
  [[nodiscard]] bool BatchMode() const { return batchMode_; }
  // Set by Init after the arguments went to a running instance.
  [[nodiscard]] bool InstanceWillBeClosed() const { return instanceWillBeClosed_; }
  // Init's decision: the window stays hidden at start ("-hide", "-tray", batch mode).
  [[nodiscard]] bool StartHidden() const { return startHidden_; }
  [[nodiscard]] bool ShowsSplashScreen() const { return SplashScreenAutoShow && !startHidden_; }
  // True when "-tray" was given and allowed.
  [[nodiscard]] bool StartedInTray() const { return startedInTray_; }
  // SettingsTabCodePage ... SettingsTabAutoStart.
  [[nodiscard]] TSettingsPageFlags& SettingsTabs() { return settings_.PageFlags; }
  bool MenuSettings = true;
  bool MenuSettingsShowReset = true;
  bool MenuInfo = true;
  [[nodiscard]] bool SettingsSaveToAppDir() const { return settings_.SaveToAppFolder; }
  void SetSettingsSaveToAppDir(bool value) { settings_.SaveToAppFolder = value; }
  [[nodiscard]] bool SettingsAutoSaveOnExit() const { return settings_.AutoSave; }
  void SetSettingsAutoSaveOnExit(bool value) { settings_.AutoSave = value; }
  [[nodiscard]] bool SettingsSaveWindowSize() const { return settings_.SaveWindowSize; }
  void SetSettingsSaveWindowSize(bool value) { settings_.SaveWindowSize = value; }
  bool TrayMinimizeToTrayIcon = false;
  bool TrayCloseToTrayIcon = false;
  bool TrayIconAlwaysVisible = false;
  [[nodiscard]] TStrArray& FileExtensions() { return settings_.FileExtensions; }
  [[nodiscard]] bool FileExtensionSettings() const { return settings_.FileExtensionSettings; }
  void SetFileExtensionSettings(bool value) { settings_.FileExtensionSettings = value; }

  [[nodiscard]] TSettingsObj& Settings() { return settings_; }
  [[nodiscard]] const TKeyValueArrayObj& StandardKeys() const { return keys_; }
  [[nodiscard]] const TIntArray& IntroductionTexts() const { return introductionTexts_; }
  // Settings-file arguments that Init could not load.
  [[nodiscard]] const TStrArray& UnreadSettingsFiles() const { return unreadSettingsFiles_; }

  // Events.
  TOpenFilesEvent OnOpenFiles;
  TBatchProcessEvent OnBatchProcess;
  std::function<void(int32_t ANewLanguage)> OnLanguageChange;
  std::function<void(uint32_t ANewCodePage, bool AWriteBOM)> OnCodePageChange;
  std::function<void(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt)>
      OnSettingsCustomInputChange;
  std::function<void(TConfigSaver& ASettings)> OnSettingsSave;
  std::function<void(const TConfigSaver& ASettings)> OnSettingsLoad;
  std::function<void(TSettingsObj& ASender)> OnSettingsReset;
  std::function<void(int32_t AControlID)> OnSettingsButtonClick;
  TWindowSizeEvent OnWindowSizeSave;
  TWindowSizeLoadEvent OnWindowSizeLoad;
  // The set of profiles changed: the profiles menu is built again.
  std::function<void()> OnProfilesChange;

  // A later start handed its arguments to this instance; batch only with the batch processor.
  std::function<void(const TStrArray& AParams, bool ABatchProcess)> OnNewInstance;
  void ReceiveInstanceArguments(const TStrArray& arguments, bool batch) {
    if (OnNewInstance) OnNewInstance(arguments, batch && EnableBatchProcessor());
  }

  // The single-instance guard, supplied by the GUI and used when AllowMultipleInstances is false:
  // true when another instance runs and has been handed the arguments.
  std::function<bool(const TStrArray& AArguments)> CheckOtherInstance;

  // The window, supplied by the GUI.
  std::function<TWindowPlacement()> GetWindowPlacement;
  std::function<void(const TWindowPlacement&)> SetWindowPlacement;
  std::function<TScreenSize()> GetScreenSize;

  // Registration, between creating the components and Init.
  int32_t AddSettingsTab(int32_t captionText, std::string_view name);
  int32_t AddSettingsText(int32_t page, int32_t textNumber, bool heading);
  // The button opens the file list's column chooser through the action.
  int32_t AddSettingsColumnsButton(int32_t page, int32_t textNumber, std::function<void()> action);
  void RegisterStorageSettings(ISettingsSections& container, std::string_view section);
  void SetIntroductionTexts(int32_t first, int32_t second, int32_t third, int32_t fourth);
  // Sets the key in the standard list (exact case; added when missing, else replaced).
  void RegisterKey(std::string_view key, std::string_view defaultValue);
  void RegisterSettingsContainer(ISettingsSections& container);
  void RegisterFileListSettings(ISettingsSections& fileList, std::string_view section);

  // The start-up with the arguments 1..n of the process: true when the program goes on
  // interactively, false after a batch run.
  bool Init(const TStrArray& arguments);
  void ProcessParameters(bool batchMode, const TStrArray& arguments);
  // Switches the interface language everywhere; fires no event.
  void SetLanguage(int32_t language);

  // The window section; nothing without a window.
  void SaveWindowBounds(TConfigSaver& doc);
  void LoadWindowBounds(const TConfigSaver& doc);
  // Maximizes a window that does not fit the screen.
  void AutoMaximize();

 private:
  TEnvironment environment_;
  std::string compilationDate_;
  TSettingsObj settings_;
  TKeyValueArrayObj keys_;
  TIntArray introductionTexts_;
  TStrArray unreadSettingsFiles_;
  bool batchMode_ = false;
  bool instanceWillBeClosed_ = false;
  bool startHidden_ = false;
  bool startedInTray_ = false;
};

}  // namespace kalvora
