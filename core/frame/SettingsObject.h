// TSettingsObj: the settings storage that the program object owns. It keeps the registry of the
// components whose state goes into settings files (SettingsRegistry.h) and the custom pages of the
// settings window (SettingsCustomPages.h), writes and reads settings files (start file, profiles,
// any path), resets everything to defaults, deletes what is stored, lists the profiles and stores
// the language choice. Its own sections are "textfiles" (with the text-files page) and "settings"
// (with the save page; older files have "savesetting").
//
// Files are INI documents (DocINI.h) written crash-safely. Operations that the user starts return
// the message the window shows (caption and text numbers of the text table); the caller decides
// whether to show it. The settings window is a view: it reads the public state and reports what the
// user did through the ...ByUser calls, which raise the hooks the program object installs.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/DocINI.h"
#include "core/base/Languages.h"
#include "core/common/Environment.h"
#include "core/common/Types.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/frame/SettingsCustomPages.h"
#include "core/frame/SettingsProfiles.h"
#include "core/frame/SettingsRegistry.h"

namespace kalvora {

// Pages of the settings window besides the custom ones.
inline constexpr int32_t kSettingsPageTextFiles = 7000;
inline constexpr int32_t kSettingsPageLanguage = 7001;
inline constexpr int32_t kSettingsPageSave = 7002;
inline constexpr int32_t kSettingsPageSystemIntegration = 7003;

inline constexpr std::string_view kLanguageFileName = "lang.cfg";

// Save locations.
enum TSettingsLocation : int32_t {
  slAppFolder = 0,
  slSettingsFolder = 1,
  slFullPath = 2,
};

struct TSettingsMessage {
  int32_t Caption = 0;  // text number; 0 for no message
  int32_t Text = 0;
  bool IsError = false;
};

struct [[nodiscard]] TSettingsResult {
  bool Ok = false;
  TSettingsMessage Message;
};

// The pages and groups of the settings window that are shown.
struct TSettingsPageFlags {
  bool CodePage = false;
  bool Language = true;
  bool SaveSettings = true;
  bool FileAssociations = true;
  bool ContextMenu = false;
  bool ProgramShortCut = false;
  bool AutoStart = false;
};

class TSettingsObj {
 public:
  explicit TSettingsObj(TEnvironment environment = {});

  // Set up by the program object.
  std::string ProgName = "ProgName";  // names the settings folder
  std::string ProgNameDE;
  std::string ProgID;
  std::string BuildDate;
  TLanguageSet Languages{langEN, langDE};
  TSettingsPageFlags PageFlags;
  bool EnableParameterTray = false;
  bool EnableBatchProcessor = false;
  bool FileExtensionSettings = true;
  TStrArray FileExtensions;
  bool BatchMode = false;
  [[nodiscard]] const std::string& Extension() const { return extension_; }
  [[nodiscard]] const TEnvironment& Environment() const { return environment_; }
  // Also names the start file, "start." + extension.
  void SetExtension(std::string_view extension);

  // Built-in state.
  uint32_t CodePage = cpUTF8;  // text-files page
  bool CodePageWriteBOM = false;
  bool AutoSave = false;
  bool SaveToAppFolder = false;
  bool SaveWindowSize = true;
  [[nodiscard]] int32_t Language() const { return language_; }

  [[nodiscard]] TSettingsRegistry& Registry() { return registry_; }
  [[nodiscard]] TSettingsCustomPages& Pages() { return pages_; }
  [[nodiscard]] const TSettingsCustomPages& Pages() const { return pages_; }
  [[nodiscard]] TSettingsPlaces Places() const;
  [[nodiscard]] std::string StartFileName() const { return Places().StartFileName(); }

  TSettingsResult SaveSettings(TSettingsLocation location, std::string_view fileName);
  // A name or a path, looked up as FindSettingsFile does. A file that holds no section at all is
  // no settings file and is refused like a missing one, so it cannot reset the tabs it lacks.
  TSettingsResult LoadSettings(std::string_view nameOrPath);
  // Outside batch mode the start file, then every argument with the settings extension in order.
  // The result is that of the last load (success when nothing was loaded in batch mode); unread
  // collects the arguments that could not be loaded.
  TSettingsResult LoadStartSettings(const TStrArray& arguments, TStrArray* unread = nullptr);
  // Saves the start file when automatic saving is on, outside batch mode.
  TSettingsResult AutoSaveOnClose();
  // Code page, custom controls and every registered component back to their defaults; the
  // location, automatic saving and the window-size flag stay.
  void ResetSettings();
  TSettingsResult DeleteStoredSettings();
  [[nodiscard]] TStrArray GetProfileNames(bool includeAppFolder, bool includeSettingsFolder) const;
  TSettingsResult SaveLanguageChoice();
  // Loads the text table when the number differs, then re-captions every registered component.
  void SetLanguage(int32_t language);

  // What the settings window reports.
  void ChangeLanguageByUser(int32_t language);
  void ChangeCodePageByUser(uint32_t codePage, bool writeBOM);
  void ChangeSaveFlagsByUser(bool autoSave, bool saveToAppFolder, bool saveWindowSize);
  void ChangeCustomValueByUser(int32_t controlID, std::string_view value);
  void ClickCustomButton(int32_t controlID);
  // "Save as Profile": a name ProfileNameProblem refuses writes nothing and gets its message.
  TSettingsResult SaveProfile(std::string_view name);

  // Hooks.
  std::function<void(TConfigSaver& ASettings)> OnAfterSave;
  std::function<void(const TConfigSaver& ASettings)> OnAfterLoad;
  std::function<void(TSettingsObj& ASender)> OnAfterReset;
  std::function<void(int32_t ANewLanguage)> OnLanguageChosen;
  std::function<void(uint32_t ANewCodePage, bool AWriteBOM)> OnCodePageChange;
  std::function<void()> OnProfilesChange;
  std::function<void()> OnSaveFlagsChange;
  std::function<void(int32_t AControlID, const std::string& ANewValue, int32_t ANewValueInt)>
      OnCustomValueChange;
  std::function<void(int32_t AControlID)> OnCustomButtonClick;
  // For the open settings window: show the current values again.
  std::function<void()> OnRefresh;

 private:
  [[nodiscard]] std::string PathOf(TSettingsLocation location, std::string_view fileName) const;
  void WriteOwnSections(TConfigSaver& doc) const;
  void ReadOwnSections(const TConfigSaver& doc);
  void Refresh() const;

  TEnvironment environment_;
  std::string extension_ = "cfg";
  int32_t language_ = langNumEN;
  TSettingsRegistry registry_;
  TSettingsCustomPages pages_;
};

}  // namespace kalvora
