/*
 * Holds the settings that the program object and the settings window share, and moves them to and
 * from settings files. A save gathers the registered containers, the custom pages, its own code
 * page and save-flag sections and then OnAfterSave into one TConfigSaver before writing it; a load
 * reads the same parts in the same order and then refreshes the views. File names become paths
 * through Places: application folder, the program's settings folder and the extension. The
 * Change...ByUser methods apply a choice from the settings window and fire the matching event, and
 * results carry the text numbers of the message to show.
 */
#include "core/frame/SettingsObject.h"

#include <utility>

#include "core/base/SettingsFolder.h"
#include "core/base/TextNumbers.h"
#include "core/frame/CommandLine.h"

namespace kalvora {

namespace {

constexpr std::string_view kSectionTextFiles = "textfiles";
constexpr std::string_view kSectionSettings = "settings";
constexpr std::string_view kSectionOldSettings = "savesetting";

// Text numbers of the messages.

TSettingsResult Outcome(bool ok, int32_t successText, int32_t failureText) {
  // Success pairs the information caption with the success text; failure pairs the error caption
  // with the failure text and is the only case with the third field set.
  if (ok) return {true, {kTxtInformation, successText, false}};
  return {false, {kTxtError, failureText, true}};
}

bool HoldsAnySection(const TConfigSaver& doc) {
  // A file that loads but gives back no text holds no section, so LoadSettings treats it as not
  // found.
  return !doc.ToText().empty();
}

}  // namespace

TSettingsObj::TSettingsObj(TEnvironment environment) : environment_(std::move(environment)) {}

void TSettingsObj::SetExtension(std::string_view extension) {
  while (extension.starts_with('.')) extension.remove_prefix(1);
  extension_ = extension;
}

TSettingsPlaces TSettingsObj::Places() const {
  return {environment_.ApplicationFolder(), GetSettingsFolder(ProgName, environment_), extension_};
}

std::string TSettingsObj::PathOf(TSettingsLocation location, std::string_view fileName) const {
  // A full path is used as given. Any other name must pass IsPlainSettingsName and is appended to
  // the folder directly; an empty folder or a rejected name gives an empty path, which
  // SaveSettings reports as could-not-create.
  if (location == slFullPath) return std::string(fileName);
  if (!IsPlainSettingsName(fileName)) return {};
  const TSettingsPlaces places = Places();
  const std::string& folder = location == slAppFolder ? places.AppFolder : places.SettingsFolder;
  return folder.empty() ? std::string() : folder + std::string(fileName);
}

void TSettingsObj::WriteOwnSections(TConfigSaver& doc) const {
  // Sections are written only for pages that are shown, so without the code page page no textfiles
  // section is written.
  if (PageFlags.CodePage) {
    doc.WriteString(kSectionTextFiles, "codepage", GetCodePageName(CodePage, false));
    doc.WriteBool(kSectionTextFiles, "bom", CodePageWriteBOM);
  }
  if (PageFlags.SaveSettings) {
    doc.WriteBool(kSectionSettings, "autosave", AutoSave);
    doc.WriteBool(kSectionSettings, "location", SaveToAppFolder);
    doc.WriteBool(kSectionSettings, "windowsize", SaveWindowSize);
  }
}

void TSettingsObj::ReadOwnSections(const TConfigSaver& doc) {
  if (PageFlags.CodePage) {
    std::string name;
    if (doc.TryReadString(kSectionTextFiles, "codepage", name)) CodePage = GetCodePageFromName(name);
    CodePageWriteBOM = doc.ReadBool(kSectionTextFiles, "bom", CodePageWriteBOM);
  }
  if (PageFlags.SaveSettings) {
    // When a file has the "savesetting" section it is read instead of "settings", and
    // SaveWindowSize then keeps its current value.
    const bool old = doc.SectionExists(kSectionOldSettings);
    const std::string_view section = old ? kSectionOldSettings : kSectionSettings;
    // A value other than "0" or "1" keeps the current flag, like a missing one.
    AutoSave = doc.ReadBool(section, "autosave", AutoSave);
    SaveToAppFolder = doc.ReadBool(section, "location", SaveToAppFolder);
    if (!old) SaveWindowSize = doc.ReadBool(section, "windowsize", SaveWindowSize);
  }
}

void TSettingsObj::Refresh() const {
  if (OnRefresh) OnRefresh();
}

TSettingsResult TSettingsObj::SaveSettings(TSettingsLocation location, std::string_view fileName) {
  const std::string path = PathOf(location, fileName);
  if (path.empty()) return Outcome(false, kTxtSaved, kTxtCouldNotCreate);
  TConfigSaver doc;
  // The order is registry, custom pages, own sections, then OnAfterSave, so the owner's handler
  // sees the whole document and can add to it before it is written.
  registry_.SaveAll(doc, SaveWindowSize);
  pages_.SaveSettings(doc);
  WriteOwnSections(doc);
  if (OnAfterSave) OnAfterSave(doc);
  return Outcome(doc.SaveToFile(path), kTxtSaved, kTxtCouldNotCreate);
}

TSettingsResult TSettingsObj::LoadSettings(std::string_view nameOrPath) {
  // Loading the start file reports that there are no stored settings rather than that the file was
  // not found, as on a first start.
  const int32_t notFoundText = nameOrPath == StartFileName() ? kTxtNoStoredSettings : kTxtFileNotFound;
  const std::string path = FindSettingsFile(nameOrPath, Places());
  TConfigSaver doc;
  doc.KeepComments = false;
  if (path.empty() || !doc.LoadFromFile(path) || !HoldsAnySection(doc))
    return Outcome(false, kTxtLoaded, notFoundText);
  // Same order as the save, then OnAfterLoad, then Refresh, so the views show the values after the
  // owner's handler has run.
  registry_.LoadAll(doc, language_);
  pages_.LoadSettings(doc);
  ReadOwnSections(doc);
  if (OnAfterLoad) OnAfterLoad(doc);
  Refresh();
  return Outcome(true, kTxtLoaded, notFoundText);
}

TSettingsResult TSettingsObj::LoadStartSettings(const TStrArray& arguments, TStrArray* unread) {
  TSettingsResult result{true, {}};
  // Batch mode skips the start file. Each key argument with the settings extension is then loaded
  // in turn, with later files overriding earlier ones; the last load's result is returned, and
  // failed names are collected in unread.
  if (!BatchMode) result = LoadSettings(StartFileName());
  const size_t keyArguments = KeyArgumentCount(arguments);
  for (size_t i = 0; i < keyArguments; ++i) {
    const std::string& argument = arguments[i];
    if (!HasSettingsExtension(argument, extension_)) continue;
    result = LoadSettings(argument);
    if (!result.Ok && unread != nullptr) unread->push_back(argument);
  }
  return result;
}

TSettingsResult TSettingsObj::AutoSaveOnClose() {
  // With auto-save off, or in batch mode, nothing is written and the result is success.
  if (!AutoSave || BatchMode) return {true, {}};
  return SaveSettings(SaveToAppFolder ? slAppFolder : slSettingsFolder, StartFileName());
}

void TSettingsObj::ResetSettings() {
  // Code page and BOM go back to UTF-8 without BOM without firing OnCodePageChange. The registry
  // resets in the current language, and OnAfterReset runs last so that it sees the reset values.
  CodePage = cpUTF8;
  CodePageWriteBOM = false;
  pages_.ResetToDefaults();
  registry_.ResetAll(language_);
  Refresh();
  if (OnAfterReset) OnAfterReset(*this);
}

TSettingsResult TSettingsObj::DeleteStoredSettings() {
  TSettingsResult result =
      Outcome(DeleteSettingsFolder(Places().SettingsFolder), kTxtDeleted, kTxtNotDeleted);
  // Deleting the settings folder removes the profiles stored there, so the profiles menu has to be
  // built again.
  if (result.Ok && OnProfilesChange) OnProfilesChange();
  return result;
}

TStrArray TSettingsObj::GetProfileNames(bool includeAppFolder, bool includeSettingsFolder) const {
  return ListProfileNames(Places(), includeAppFolder, includeSettingsFolder);
}

TSettingsResult TSettingsObj::SaveLanguageChoice() {
  const std::string line = LanguageFileLine(language_);
  const bool ok = SaveToAppFolder
                      ? WriteTextToAppFolder(kLanguageFileName, line, environment_)
                      : WriteTextToSettingsFolder(ProgName, kLanguageFileName, line, environment_);
  return Outcome(ok, kTxtSaved, kTxtCouldNotCreate);
}

void TSettingsObj::SetLanguage(int32_t language) {
  // The texts are reloaded only on a real change, but the registry and Refresh run on every call,
  // so setting the same language still updates the views.
  if (language != language_) LoadLanguage(language);
  language_ = language;
  registry_.SetLanguage(language);
  Refresh();
}

void TSettingsObj::ChangeLanguageByUser(int32_t language) {
  SetLanguage(language);
  if (OnLanguageChosen) OnLanguageChosen(language);
}

void TSettingsObj::ChangeCodePageByUser(uint32_t codePage, bool writeBOM) {
  CodePage = codePage;
  CodePageWriteBOM = writeBOM;
  if (OnCodePageChange) OnCodePageChange(codePage, writeBOM);
}

void TSettingsObj::ChangeSaveFlagsByUser(bool autoSave, bool saveToAppFolder, bool saveWindowSize) {
  AutoSave = autoSave;
  SaveToAppFolder = saveToAppFolder;
  SaveWindowSize = saveWindowSize;
  if (OnSaveFlagsChange) OnSaveFlagsChange();
}

void TSettingsObj::ChangeCustomValueByUser(int32_t controlID, std::string_view value) {
  if (!pages_.SetValue(controlID, value)) return;
  const TSettingsCustomControl& control = pages_.Controls()[controlID];
  if (OnCustomValueChange) OnCustomValueChange(controlID, control.Value, control.ValueInt);
}

void TSettingsObj::ClickCustomButton(int32_t controlID) {
  // A button with its own action reports nothing more; a button without one goes to
  // OnCustomButtonClick, and an invalid ID or a control that is no button does neither.
  if (pages_.ClickButton(controlID)) return;
  const std::vector<TSettingsCustomControl>& controls = pages_.Controls();
  const bool isButton = controlID >= 0 && controlID < static_cast<int32_t>(controls.size()) &&
                        controls[controlID].Kind == cckButton;
  if (isButton && OnCustomButtonClick) OnCustomButtonClick(controlID);
}

TSettingsResult TSettingsObj::SaveProfile(std::string_view name) {
  // The name is checked against the profiles in both folders, and a nonzero result is the text
  // number of the error. The profile is saved as name, a dot and the extension, in the folder that
  // SaveToAppFolder selects.
  const int32_t problem = ProfileNameProblem(name, GetProfileNames(true, true));
  if (problem != 0) return {false, {kTxtError, problem, true}};
  TSettingsResult result =
      SaveSettings(SaveToAppFolder ? slAppFolder : slSettingsFolder, std::string(name) + "." + extension_);
  if (result.Ok && OnProfilesChange) OnProfilesChange();
  return result;
}

}  // namespace kalvora
