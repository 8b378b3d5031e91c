/*
 * Ties the program's start-up, settings and window placement together. The constructor loads
 * English, registers the command-line batch keys and forwards the events of settings_ to the
 * object's public callbacks, so the GUI only has to set those. Init runs start-up in a fixed
 * order: batch detection, the single-instance check, the tray and hide flags, the language,
 * loading the settings, finishing the option containers and processing the parameters. Window
 * bounds go through the settings hooks only while SaveWindowSize is set, and they use the
 * placement and screen callbacks, each of which may be unset. Free functions derive the version,
 * the build number and the compilation year from the compilation date.
 */
#include "core/frame/ProgramObject.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "core/base/TextTable.h"
#include "core/frame/BatchKeys.h"

namespace kalvora {

namespace {

// Characters first..last (1-based) of the date, when they are all digits.
bool DigitsAt(std::string_view date, size_t first, size_t last) {
  // A range that runs past the end of the date is false; positions are 1-based.
  if (last > date.size()) return false;
  return std::all_of(date.begin() + static_cast<ptrdiff_t>(first - 1),
                     date.begin() + static_cast<ptrdiff_t>(last),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithoutLeadingZero(std::string_view twoDigits) {
  // "07" gives "7", while "10" stays "10".
  return std::string(twoDigits[0] == '0' ? twoDigits.substr(1) : twoDigits);
}

// Year (two digits), month and day of the date, or false for another layout.
bool DateParts(std::string_view date, std::string_view& year, std::string_view& month,
               std::string_view& day) {
  // Both layouts need at least ten characters.
  if (date.size() <= 9) return false;
  // Year-first layout "CCYY-MM-DD": digits at positions 3–4, 6–7 and 9–10, and only the last two
  // digits of the year are kept. The separators are not checked.
  if (DigitsAt(date, 3, 4) && DigitsAt(date, 6, 7) && DigitsAt(date, 9, 10)) {
    year = date.substr(2, 2);
    month = date.substr(5, 2);
    day = date.substr(8, 2);
    return true;
  }
  // Day-first layout "DD.MM.CCYY", tried only when the year-first layout does not fit.
  if (DigitsAt(date, 9, 10) && DigitsAt(date, 4, 5) && DigitsAt(date, 1, 2)) {
    year = date.substr(8, 2);
    month = date.substr(3, 2);
    day = date.substr(0, 2);
    return true;
  }
  return false;
}

}  // namespace

std::string ProgVersionOf(std::string_view compilationDate) {
  std::string_view year, month, day;
  // An unrecognised layout returns the date unchanged as the version; the build number is then
  // empty. With month "03" and day "07", the version is YY.3.7 and the build number is YY0307.
  if (!DateParts(compilationDate, year, month, day)) return std::string(compilationDate);
  return std::string(year) + "." + WithoutLeadingZero(month) + "." + WithoutLeadingZero(day);
}

std::string BuildNumberOf(std::string_view compilationDate) {
  std::string_view year, month, day;
  if (!DateParts(compilationDate, year, month, day)) return {};
  return std::string(year) + std::string(month) + std::string(day);
}

std::string ProgCompilationYearOf(std::string_view compilationDate) {
  const size_t size = compilationDate.size();
  if (size <= 5) return {};
  // A date that starts with four digits gives those as the year; otherwise the last four
  // characters are used when they are all digits. Six characters are the minimum.
  if (DigitsAt(compilationDate, 1, 4)) return std::string(compilationDate.substr(0, 4));
  if (DigitsAt(compilationDate, size - 3, size)) return std::string(compilationDate.substr(size - 4));
  return {};
}

TWindowPlacement WindowPlacementFromSettings(const TConfigSaver& doc, TWindowPlacement current,
                                             TScreenSize screen) {
  // A maximized window skips the stored bounds entirely.
  if (doc.ReadBool(kWindowSizeSection, "maximized", false)) {
    current.Maximized = true;
    return current;
  }
  current.AsDesigned = true;
  int32_t value = 0;
  // Top and left are accepted only when they lie more than 50 pixels inside the screen, and
  // int64_t keeps the sum from overflowing. Example: on a screen 1080 high, top 1000 is kept
  // because 1050 < 1080, but top 1040 is rejected and the current value stays.
  if (doc.TryReadInteger(kWindowSizeSection, "top", value) && int64_t{value} + 50 < screen.Height)
    current.Top = value;
  if (doc.TryReadInteger(kWindowSizeSection, "left", value) && int64_t{value} + 50 < screen.Width)
    current.Left = value;
  // Width and height are taken without a screen check; NeedsAutoMaximize deals with a window that
  // is too large.
  if (doc.TryReadInteger(kWindowSizeSection, "width", value)) current.Width = value;
  if (doc.TryReadInteger(kWindowSizeSection, "height", value)) current.Height = value;
  return current;
}

bool NeedsAutoMaximize(const TWindowPlacement& window, TScreenSize screen) {
  // Example: width 1870 on a screen 1920 wide gives 1920 <= 1920, so the window is maximized.
  return screen.Height <= int64_t{window.Height} + 50 || screen.Width <= int64_t{window.Width} + 50;
}

TVexProgObj::TVexProgObj(TEnvironment environment, std::string compilationDate)
    : environment_(std::move(environment)),
      compilationDate_(std::move(compilationDate)),
      settings_(environment_) {
  // English is loaded first so that texts exist before Init chooses the start language.
  LoadLanguage(langNumEN);
  // Only keys with command-line scope are registered.
  for (const TBatchKey& key : BatchKeys())
    if (key.Scope == TBatchKeyScope::CommandLine) keys_.Add(key.Name, key.Default);

  // Window bounds are written before the program's own save callback runs.
  settings_.OnAfterSave = [this](TConfigSaver& doc) {
    if (settings_.SaveWindowSize) SaveWindowBounds(doc);
    if (OnSettingsSave) OnSettingsSave(doc);
  };
  settings_.OnAfterLoad = [this](const TConfigSaver& doc) {
    if (settings_.SaveWindowSize) LoadWindowBounds(doc);
    if (OnSettingsLoad) OnSettingsLoad(doc);
  };
  settings_.OnAfterReset = [this](TSettingsObj& sender) {
    if (OnSettingsReset) OnSettingsReset(sender);
  };
  // The settings switch language first, and then the GUI is told.
  settings_.OnLanguageChosen = [this](int32_t language) {
    SetLanguage(language);
    if (OnLanguageChange) OnLanguageChange(language);
  };
  settings_.OnCodePageChange = [this](uint32_t codePage, bool writeBOM) {
    if (OnCodePageChange) OnCodePageChange(codePage, writeBOM);
  };
  settings_.OnProfilesChange = [this] {
    if (OnProfilesChange) OnProfilesChange();
  };
  settings_.OnCustomValueChange = [this](int32_t id, const std::string& value, int32_t valueInt) {
    if (OnSettingsCustomInputChange) OnSettingsCustomInputChange(id, value, valueInt);
  };
  settings_.OnCustomButtonClick = [this](int32_t id) {
    if (OnSettingsButtonClick) OnSettingsButtonClick(id);
  };
}

int32_t TVexProgObj::AddSettingsTab(int32_t captionText, std::string_view name) {
  return settings_.Pages().AddPage(captionText, name);
}

int32_t TVexProgObj::AddSettingsText(int32_t page, int32_t textNumber, bool heading) {
  return settings_.Pages().AddText(page, textNumber, heading);
}

int32_t TVexProgObj::AddSettingsColumnsButton(int32_t page, int32_t textNumber,
                                              std::function<void()> action) {
  return settings_.Pages().AddButton(page, textNumber, std::move(action));
}

void TVexProgObj::RegisterStorageSettings(ISettingsSections& container, std::string_view section) {
  settings_.Registry().RegisterComponent(sokSaveSettings, container, section);
}

void TVexProgObj::SetIntroductionTexts(int32_t first, int32_t second, int32_t third, int32_t fourth) {
  introductionTexts_ = {kProgramTextBase + first, kProgramTextBase + second, kProgramTextBase + third,
                        kProgramTextBase + fourth};
}

void TVexProgObj::RegisterKey(std::string_view key, std::string_view defaultValue) {
  keys_.Set(key, defaultValue);
}

void TVexProgObj::RegisterSettingsContainer(ISettingsSections& container) {
  settings_.Registry().RegisterComponent(sokOptionContainer, container, {});
}

void TVexProgObj::RegisterFileListSettings(ISettingsSections& fileList, std::string_view section) {
  settings_.Registry().RegisterComponent(sokFileList, fileList, section);
}

bool TVexProgObj::Init(const TStrArray& arguments) {
  // Switches are looked for only among the first KeyArgumentCount(arguments) arguments.
  const auto keys = arguments.begin() + static_cast<std::ptrdiff_t>(KeyArgumentCount(arguments));
  batchMode_ = EnableBatchProcessor() && std::any_of(arguments.begin(), keys, [](const std::string& a) {
                 return a == "-cl" || a == "-batch";
               });
  settings_.BatchMode = batchMode_;
  const auto given = [&](std::string_view a) { return std::find(arguments.begin(), keys, a) != keys; };
  // The check runs only when multiple instances are disallowed and a callback is set. If it
  // reports that another instance took over, Init marks this instance for closing and returns
  // false.
  if (!AllowMultipleInstances && CheckOtherInstance) {
    // A closing instance gets time to let go of the guard.
    if (given("-wait750")) std::this_thread::sleep_for(std::chrono::milliseconds(750));
    if (CheckOtherInstance(arguments)) {
      instanceWillBeClosed_ = true;
      return false;
    }
  }
  // Starting in the tray implies starting hidden, and so does batch mode.
  startedInTray_ = EnableParameterTray() && given("-tray");
  startHidden_ = (EnableParameterHide && given("-hide")) || startedInTray_ || batchMode_;
  // The start language is set after the instance check and before the settings are loaded.
  SetLanguage(DetectStartLanguage(ProgName(), Languages(), environment_));
  settings_.ProgNameDE = ProgNameDE;
  settings_.ProgID = ProgID;
  settings_.BuildDate = compilationDate_;
  unreadSettingsFiles_.clear();
  (void)settings_.LoadStartSettings(arguments, &unreadSettingsFiles_);
  // The option containers are finished only after the settings have been loaded.
  settings_.Registry().FinishOptionContainers();
  ProcessParameters(batchMode_, arguments);
  // False both after a hand-over and after a batch run; true only for an interactive start.
  return !batchMode_;
}

void TVexProgObj::ProcessParameters(bool batchMode, const TStrArray& arguments) {
  TCommandLine commandLine = SplitCommandLine(arguments, ProgFileExtSettings(), keys_);
  if (!batchMode) {
    // Interactive starts pass on only files and folders; parameters and key values are not used.
    if (OnOpenFiles && (!commandLine.Files.empty() || !commandLine.Folders.empty()))
      OnOpenFiles(commandLine.Files, commandLine.Folders);
    return;
  }
  const bool anyInput = !commandLine.Files.empty() || !commandLine.Folders.empty() ||
                        !commandLine.Parameters.empty() || commandLine.KeyValues.Count() > 0;
  // A batch run with no input at all calls nothing.
  if (!OnBatchProcess || !anyInput) return;
  // Nothing is caught here: a batch that fails must not look like one that succeeded.
  OnBatchProcess(commandLine.Files, commandLine.Folders, commandLine.Parameters, commandLine.KeyValues);
}

void TVexProgObj::SetLanguage(int32_t language) {
  settings_.SetLanguage(language);
}

void TVexProgObj::SaveWindowBounds(TConfigSaver& doc) {
  // Without GetWindowPlacement nothing is written, and OnWindowSizeSave is not called either.
  if (!GetWindowPlacement) return;
  const TWindowPlacement window = GetWindowPlacement();
  doc.WriteBool(kWindowSizeSection, "maximized", window.Maximized);
  doc.WriteInteger(kWindowSizeSection, "top", window.Top);
  doc.WriteInteger(kWindowSizeSection, "left", window.Left);
  doc.WriteInteger(kWindowSizeSection, "width", window.Width);
  doc.WriteInteger(kWindowSizeSection, "height", window.Height);
  if (OnWindowSizeSave) OnWindowSizeSave(kWindowSizeSection, doc);
}

void TVexProgObj::LoadWindowBounds(const TConfigSaver& doc) {
  if (!GetWindowPlacement || !SetWindowPlacement) return;
  // Without GetScreenSize, a default-constructed screen size is used for the checks.
  const TScreenSize screen = GetScreenSize ? GetScreenSize() : TScreenSize{};
  SetWindowPlacement(WindowPlacementFromSettings(doc, GetWindowPlacement(), screen));
  if (OnWindowSizeLoad) OnWindowSizeLoad(kWindowSizeSection, doc);
}

void TVexProgObj::AutoMaximize() {
  // Auto-maximizing needs all three callbacks.
  if (!GetWindowPlacement || !SetWindowPlacement || !GetScreenSize) return;
  TWindowPlacement window = GetWindowPlacement();
  // A window that is already maximized, or that fits the screen with room to spare, is left as it
  // is.
  if (window.Maximized || !NeedsAutoMaximize(window, GetScreenSize())) return;
  window.Maximized = true;
  SetWindowPlacement(window);
}

}  // namespace kalvora
