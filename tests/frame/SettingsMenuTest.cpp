/*
 * Tests for the settings menu builder. They check which items appear for a count of custom pages
 * and a set of page flags, where dividers are placed, which page tag each item opens, and how the
 * profile items are built. Captions come from the loaded language and the main window caption from
 * the product names. Names joins the item names into one string, so a whole menu is compared in a
 * single expectation.
 */
#include <gtest/gtest.h>

#include "core/base/Languages.h"
#include "core/frame/SettingsMenu.h"

namespace kalvora {
namespace {

// Names are separated by single spaces, with no leading space, and an empty menu gives "".
std::string Names(const std::vector<TSettingsMenuItem>& items) {
  std::string names;
  for (const TSettingsMenuItem& item : items) names += (names.empty() ? "" : " ") + item.Name;
  return names;
}

// showReset defaults to true, so Reset appears unless a case turns it off.
TSettingsMenuFlags Flags(int32_t customPages, TSettingsPageFlags pages, bool showReset = true) {
  return {customPages, pages, showReset};
}

// From the cases: custom pages add tab0 up to tab(n-1), before the code page item. Dividers 1 and
// 2 appear only with the language page and frame the system-integration items. Divider 3 comes
// before reset or save only when something precedes it. A lone reset or language item gets no
// divider. The association item is named fileassociations for the product flags and
// filefolderassociations for the everything flags.
TEST(SettingsMenuTest, DividersFollowOnlyItemsSinceTheLastOne) {
  const TSettingsPageFlags product;  // language, save page and file associations
  TSettingsPageFlags everything;
  everything.CodePage = everything.ContextMenu = everything.ProgramShortCut = everything.AutoStart = true;
  TSettingsPageFlags noLanguage = everything;
  noLanguage.Language = false;
  // Seven flags, all false, so only the menu flags decide what shows.
  TSettingsPageFlags nothing{false, false, false, false, false, false, false};
  TSettingsPageFlags onlyAutoStart = nothing;
  onlyAutoStart.AutoStart = true;
  TSettingsPageFlags onlyLanguage = nothing;
  onlyLanguage.Language = true;
  struct Case {
    const char* Name;
    TSettingsMenuFlags Flags;
    std::string Items;
  };
  const Case cases[] = {
      {"product", Flags(1, product),
       "m_settings_tab0 m_settings_divider1 m_settings_systemintegeration m_settings_fileassociations "
       "m_settings_divider2 m_settings_language m_settings_divider3 m_settings_reset m_settings_save"},
      {"everything", Flags(2, everything),
       "m_settings_tab0 m_settings_tab1 m_settings_codepage m_settings_divider1 "
       "m_settings_systemintegeration "
       "m_settings_filefolderassociations m_settings_divider2 m_settings_language m_settings_divider3 "
       "m_settings_reset m_settings_save"},
      {"no language page: no dividers 1 and 2", Flags(1, noLanguage),
       "m_settings_tab0 m_settings_codepage m_settings_systemintegeration m_settings_filefolderassociations "
       "m_settings_divider3 m_settings_reset m_settings_save"},
      {"nothing before the language page", Flags(0, onlyLanguage, false), "m_settings_language"},
      {"auto start alone opens system integration", Flags(0, onlyAutoStart, false),
       "m_settings_systemintegeration"},
      {"reset alone", Flags(0, nothing), "m_settings_reset"},
      {"nothing at all", Flags(0, nothing, false), ""},
      {"no reset, save page after the language",
       Flags(
           0,
           [] {
             // Only the second and third fields are set here; the expected items show these turn
             // on the language and save pages.
             TSettingsPageFlags f{false, true, true, false, false, false, false};
             return f;
           }(),
           false),
       "m_settings_language m_settings_divider3 m_settings_save"},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(SettingsMenuItems(c.Flags)), c.Items) << c.Name;
}

// tagOf gives -1 for an item that does not open a page and -2 for a missing item. Custom tabs open
// their index. The built-in pages use 7000, 7001, 7002 and 7003, and system integration and file
// associations share 7003.
TEST(SettingsMenuTest, ItemsOpenTheirPages) {
  TSettingsPageFlags pages;
  pages.CodePage = true;
  const std::vector<TSettingsMenuItem> items = SettingsMenuItems(Flags(1, pages));
  const auto tagOf = [&](std::string_view name) {
    for (const TSettingsMenuItem& item : items)
      if (item.Name == name) return item.Action == smaOpenPage ? item.Tag : -1;
    return -2;
  };
  EXPECT_EQ(tagOf("m_settings_tab0"), 0);
  EXPECT_EQ(tagOf("m_settings_codepage"), 7000);
  EXPECT_EQ(tagOf("m_settings_language"), 7001);
  EXPECT_EQ(tagOf("m_settings_save"), 7002);
  EXPECT_EQ(tagOf("m_settings_systemintegeration"), 7003);
  EXPECT_EQ(tagOf("m_settings_fileassociations"), 7003);
  EXPECT_EQ(tagOf("m_settings_reset"), -1);
}

TEST(SettingsMenuTest, ProfilesFollowADividerAndAreCaptionedByName) {
  // No profiles gives no items, not even the divider.
  EXPECT_TRUE(ProfileMenuItems({}).empty());
  const TStrArray profiles{"home", "work"};
  const std::vector<TSettingsMenuItem> items = ProfileMenuItems(profiles);
  EXPECT_EQ(Names(items), "m_settings_profiles_divider m_settings_profiles_0 m_settings_profiles_1");
  TSettingsCustomPages pages;
  // A profile item's caption is the profile name at that item's index, here 1, so "work".
  EXPECT_EQ(SettingsMenuCaption(items[2], pages, profiles), "work");
  EXPECT_EQ(items[2].Action, smaLoadProfile);
}

// The custom page named "general" is captioned "General" and dividers "-", both from the loaded
// English texts. German changes the captions and the menu title.
TEST(SettingsMenuTest, CaptionsComeFromTheLoadedLanguage) {
  TSettingsCustomPages pages;
  pages.AddPage(14, "general");
  TSettingsPageFlags all;
  all.CodePage = true;
  const std::vector<TSettingsMenuItem> items = SettingsMenuItems(Flags(1, all));
  std::string captions;
  LoadLanguage(langNumEN);
  for (const TSettingsMenuItem& item : items) captions += SettingsMenuCaption(item, pages, {}) + "|";
  EXPECT_EQ(captions,
            "General|Storage Format Text Files|-|System Integration|File Associations|-|Language Settings|-|"
            "Reset Settings|Save or Load Settings...|");
  LoadLanguage(langNumDE);
  EXPECT_NE(SettingsMenuCaption(items[0], pages, {}), "General");
  EXPECT_NE(SettingsMenuTitle(), "Settings");
  // English is loaded again, so the language left active after the test is English.
  LoadLanguage(langNumEN);
  EXPECT_EQ(SettingsMenuTitle(), "Settings");
}

TEST(SettingsMenuTest, CaptionUsesTheGermanNameOnlyWhileGermanIsActive) {
  // Empty names still give a non-empty suffix, which every caption below ends with.
  const std::string suffix = MainWindowCaption("", "", langNumEN);
  EXPECT_FALSE(suffix.empty());
  EXPECT_EQ(MainWindowCaption("Prog", "ProgDE", langNumEN), "Prog" + suffix);
  EXPECT_EQ(MainWindowCaption("Prog", "ProgDE", langNumDE), "ProgDE" + suffix);
  // An empty German name falls back to the default name even while German is active.
  EXPECT_EQ(MainWindowCaption("Prog", "", langNumDE), "Prog" + suffix);
}

}  // namespace
}  // namespace kalvora
