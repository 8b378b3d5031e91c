/*
 * Describes the Settings menu as a flat list of items for the GUI to turn into entries:
 * SettingsMenuItems picks the entries and dividers from the page flags, ProfileMenuItems supplies
 * the profile entries, and SettingsMenuCaption works out each item's text in the loaded language
 * from its action, tag and name. Names are fixed identifiers and captions are looked up on each
 * call, so a language change only needs the captions fetched again. MainWindowCaption builds the
 * window title.
 */
#include "core/frame/SettingsMenu.h"

#include "core/base/Languages.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"

namespace kalvora {

namespace {

constexpr std::string_view kCaptionSuffix = " - Text Encoding and Line Break Converter";

class TMenuBuilder {
 public:
  // Counting the entries since the last divider lets Divider drop a separator that would open the
  // menu or follow another one.
  void Add(std::string name, TSettingsMenuAction action, int32_t tag = 0) {
    items_.push_back({std::move(name), action, tag});
    ++sinceDivider_;
  }
  void Divider(std::string name) {
    // For example, with no custom pages and the code page hidden, the first divider call finds the
    // count at 0 and adds nothing.
    if (sinceDivider_ == 0) return;
    items_.push_back({std::move(name), smaDivider, 0});
    sinceDivider_ = 0;
  }
  std::vector<TSettingsMenuItem> Take() { return std::move(items_); }

 private:
  std::vector<TSettingsMenuItem> items_;
  int32_t sinceDivider_ = 0;
};

}  // namespace

std::vector<TSettingsMenuItem> SettingsMenuItems(const TSettingsMenuFlags& flags) {
  const TSettingsPageFlags& pages = flags.Pages;
  TMenuBuilder menu;
  // Custom pages come first, tagged with their index, which is the range SettingsMenuCaption
  // checks against pages.Pages().
  for (int32_t i = 0; i < flags.CustomPageCount; ++i)
    menu.Add("m_settings_tab" + std::to_string(i), smaOpenPage, i);
  if (pages.CodePage) menu.Add("m_settings_codepage", smaOpenPage, kSettingsPageTextFiles);
  // Added only when the Language page is shown, and dropped when no entry came before it; when no
  // integration entry follows, divider2 is then dropped in turn.
  if (pages.Language) menu.Divider("m_settings_divider1");
  if (pages.FileAssociations || pages.AutoStart || pages.ContextMenu || pages.ProgramShortCut) {
    menu.Add("m_settings_systemintegeration", smaOpenPage, kSettingsPageSystemIntegration);
    // This entry opens the same page as the one above. Its name depends on ContextMenu, and
    // SettingsMenuCaption picks the caption from that name because the tags are equal.
    if (pages.FileAssociations)
      menu.Add(pages.ContextMenu ? "m_settings_filefolderassociations" : "m_settings_fileassociations",
               smaOpenPage, kSettingsPageSystemIntegration);
  }
  if (pages.Language) {
    menu.Divider("m_settings_divider2");
    menu.Add("m_settings_language", smaOpenPage, kSettingsPageLanguage);
  }
  // For example, with SaveSettings off and ShowReset on, this divider is followed only by the
  // reset entry.
  if (pages.SaveSettings || flags.ShowReset) menu.Divider("m_settings_divider3");
  if (flags.ShowReset) menu.Add("m_settings_reset", smaReset);
  if (pages.SaveSettings) menu.Add("m_settings_save", smaOpenPage, kSettingsPageSave);
  return menu.Take();
}

std::vector<TSettingsMenuItem> ProfileMenuItems(const TStrArray& profiles) {
  std::vector<TSettingsMenuItem> items;
  if (profiles.empty()) return items;
  // The names are the prefix plus the index, and Tag keeps that index into profiles, so the
  // caption and the profile to load are found again in the same list.
  items.push_back({std::string(kProfileItemPrefix) + "divider", smaDivider, 0});
  for (size_t i = 0; i < profiles.size(); ++i)
    items.push_back(
        {std::string(kProfileItemPrefix) + std::to_string(i), smaLoadProfile, static_cast<int32_t>(i)});
  return items;
}

std::string SettingsMenuCaption(const TSettingsMenuItem& item, const TSettingsCustomPages& pages,
                                const TStrArray& profiles) {
  switch (item.Action) {
    case smaDivider:
      return "-";
    case smaReset:
      return Txt(kTxtResetSettings);
    case smaLoadProfile:
      // A tag outside the current list gives an empty caption.
      return item.Tag >= 0 && item.Tag < static_cast<int32_t>(profiles.size()) ? profiles[item.Tag] : "";
    case smaOpenPage:
      break;
  }
  // Custom page indices are matched first, then the fixed page tags; the entries that share the
  // system integration tag are told apart by their names.
  if (item.Tag >= 0 && item.Tag < static_cast<int32_t>(pages.Pages().size()))
    return Txt(pages.Pages()[item.Tag].CaptionText);
  if (item.Tag == kSettingsPageTextFiles) return Txt(kTxtStorageFormat) + " " + Txt(kTxtTextFiles);
  if (item.Tag == kSettingsPageLanguage) return Txt(kTxtLanguageSettings);
  if (item.Tag == kSettingsPageSave) return Txt(kTxtSaveOrLoadSettings) + "...";
  if (item.Name == "m_settings_filefolderassociations") return Txt(kTxtFileFolderAssociations);
  if (item.Name == "m_settings_fileassociations") return Txt(kTxtFileAssociations);
  // What remains is the system integration entry itself.
  return Txt(kTxtSystemIntegration);
}

std::string SettingsMenuTitle() {
  return Txt(kTxtSettings);
}

std::string MainWindowCaption(std::string_view progName, std::string_view progNameDE, int32_t language) {
  // With langNumDE and an empty progNameDE, progName is used, so the caption is progName followed
  // by the suffix.
  const std::string_view name = language == langNumDE && !progNameDE.empty() ? progNameDE : progName;
  return std::string(name) + std::string(kCaptionSuffix);
}

}  // namespace kalvora
