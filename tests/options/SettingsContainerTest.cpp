/*
 * Tests TSettingsContainer, which holds tabs and numbered controls and stores each control's value
 * both as an integer and as text. Tests build a container, often through AddMainWindowTabs, then
 * change values by text, by integer or as a user. They check the stored Value, Text and Changed
 * fields, the events raised, the round trip through TDocINI, and recaptioning after the text table
 * is swapped. SetUp installs a table with German texts at chosen numbers, so captions can be
 * traced back to the table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/DocINI.h"
#include "core/base/TextTable.h"
#include "core/options/SettingsContainer.h"

namespace kalvora {
namespace {

// Caption numbers of the fixture; the table below gives them recognisable texts.
constexpr int kCapLineBreaks = 500;
constexpr int kCapEncoding = 501;
constexpr int kCapReadAs = 502;
constexpr int kCapSaveAs = 503;
constexpr int kCapBom = 504;
constexpr int kCapKeep = 505;
constexpr int kCapYes = 506;
constexpr int kCapNo = 507;

class SettingsContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only some numbers get texts. kCapSaveAs, kCapKeep and kCapNo stay empty. Number 19 feeds
    // StrCaptionOptionButtons, and kProgramTextBase + 2 serves info text 2.
    TStrArray texts(kTextTableSize);
    texts[19] = "Optionen";
    texts[kCapLineBreaks] = "Zeilenumbrueche";
    texts[kCapEncoding] = "Kodierung";
    texts[kCapReadAs] = "Lesen als";
    texts[kCapBom] = "BOM schreiben";
    texts[kCapYes] = "Ja";
    texts[kProgramTextBase + 2] = "Mehr zu Zeilenumbruechen";
    // The table is global, which is why each SetUp installs it afresh.
    ReplaceTextTable(std::move(texts));
  }

  // The two tabs of the main window: line breaks (controls 1 to 3), encoding (4 to 7).
  static void AddMainWindowTabs(TSettingsContainer& sc) {
    // ASSERT_* in a void helper returns only from the helper, so the calling test keeps running
    // after a failed setup.
    ASSERT_TRUE(
        sc.AddTab(kCapLineBreaks, "linebreaks", scOpenModeDefault, false, scTabTypeDefault, false, false, 0)
            .Ok());
    ASSERT_TRUE(sc.AddLineBreakPicker(0, "import", false, 1, kCapReadAs, true, false, true, true, 2).Ok());
    ASSERT_TRUE(sc.AddLineBreakPicker(0, "export", false, 2, kCapSaveAs, false, true, true, true, 3).Ok());
    // An info text gets the next free identifier, 3 after pickers 1 and 2.
    ASSERT_EQ(sc.AddInfoText(0, 2, true).ID, 3);
    ASSERT_TRUE(
        sc.AddTab(kCapEncoding, "encoding", scOpenModeDefault, false, scTabTypeDefault, false, false, 1)
            .Ok());
    ASSERT_TRUE(sc.AddEncodingPicker(1, "import", false, 4, kCapReadAs, true, false, 2).Ok());
    ASSERT_TRUE(sc.AddEncodingPicker(1, "export", false, 5, kCapSaveAs, false, true, 3).Ok());
    // The choice starts on key word "keep", value 3. Each item pairs a value with its key word.
    ASSERT_TRUE(sc.AddChoice(1, "bom", false, 6, kCapBom, "keep", 3).Ok());
    ASSERT_TRUE(sc.AddChoiceItem(6, 3, kCapKeep, "keep"));
    ASSERT_TRUE(sc.AddChoiceItem(6, 1, kCapYes, "yes"));
    ASSERT_TRUE(sc.AddChoiceItem(6, 2, kCapNo, "no"));
    ASSERT_EQ(sc.AddInfoText(1, 3, true).ID, 7);
  }
};

TEST_F(SettingsContainerTest, IdentifierErrorsCarryTheFixedTexts) {
  TSettingsContainer sc;
  // The first tab must have identifier 0, so an explicit 1 is refused and nothing is added.
  const TSCAddResult wrongFirstTab =
      sc.AddTab(1, "a", scOpenModeDefault, false, scTabTypeDefault, false, false, 1);
  EXPECT_EQ(wrongFirstTab.Error, "SC-TAB-ID 1 INCORRECT - REQUIRED=0");
  EXPECT_EQ(wrongFirstTab.ID, -1);
  EXPECT_EQ(sc.TabCount(), 0);

  // -1 takes the next tab identifier.
  ASSERT_EQ(sc.AddTab(1, "a", scOpenModeDefault, false, scTabTypeDefault, false, false, -1).ID, 0);
  ASSERT_EQ(sc.AddTab(1, "b", scOpenModeDefault, false, scTabTypeDefault, false, false, 1).ID, 1);
  EXPECT_EQ(sc.AddTab(1, "c", scOpenModeDefault, false, scTabTypeDefault, false, false, 1).Error,
            "SC-TAB-ID 1 INCORRECT - REQUIRED=2");

  ASSERT_EQ(sc.AddChoice(0, "x", false, -1, 1, "a", 0).ID, 0);
  ASSERT_EQ(sc.AddChoice(0, "y", false, -1, 1, "a", 0).ID, 1);
  // An explicit 6 leaves entries 2 to 5 unused and makes the count 7.
  ASSERT_EQ(sc.AddChoice(1, "z", false, 6, 1, "a", 0).ID, 6);
  EXPECT_EQ(sc.ControlCount(), 7);
  for (int id = 2; id <= 5; ++id) EXPECT_FALSE(sc.Control(id).InUse) << "entry " << id;

  struct Case {
    const char* what;
    TSCAddResult result;
    const char* error;
  } cases[] = {
      {"choice on 6", sc.AddChoice(1, "k", false, 6, 1, "a", 0), "SC-CONTROL-ID 6 ALREADY IN USE - LEN=7"},
      {"encoding picker on 0", sc.AddEncodingPicker(0, "k", false, 0, 1, true, true, 2),
       "SC-CONTROL-ID 0 ALREADY IN USE - LEN=7"},
      {"line-break picker on 1", sc.AddLineBreakPicker(0, "k", false, 1, 1, true, true, true, true, 2),
       "SC-CONTROL-ID 1 ALREADY IN USE - LEN=7"},
      {"unknown tab", sc.AddChoice(2, "k", false, -1, 1, "a", 0), "SC-TAB-ID 2 UNKNOWN - LEN=2"},
      {"info text on unknown tab", sc.AddInfoText(-1, 2, false), "SC-TAB-ID -1 UNKNOWN - LEN=2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result.Error, c.error) << c.what;
    EXPECT_EQ(c.result.ID, -1) << c.what;
  }
  EXPECT_EQ(sc.ControlCount(), 7);
  EXPECT_EQ(sc.Control(6).Key, "z");

  // -1 appends after the last entry and never fills a gap; an explicit identifier may.
  EXPECT_EQ(sc.AddInfoText(0, 2, false).ID, 7);
  EXPECT_EQ(sc.AddChoice(0, "gap", false, 3, 1, "a", 0).ID, 3);
  // AddChoiceItem fails on a control that is not a choice and on an unknown identifier.
  EXPECT_FALSE(sc.AddChoiceItem(7, 1, 1, "info texts have no items"));
  EXPECT_FALSE(sc.AddChoiceItem(99, 1, 1, "no such control"));
}

TEST_F(SettingsContainerTest, AddingRecordsDefaultsAndTabStates) {
  TSettingsContainer sc;
  sc.DefaultTabOpen = true;
  // A header tab is a group, and the tabs that follow get it as their parent.
  ASSERT_TRUE(sc.AddTab(1, "g", scOpenModeDefault, true, scTabTypeHeader, false, false, -1).Ok());
  ASSERT_TRUE(sc.AddTab(1, "l", scOpenModeClose, false, scTabTypeLabel, true, false, -1).Ok());
  // The last flag set on a default tab makes it a checkbox tab. Its caption comes from table
  // number 501.
  ASSERT_TRUE(sc.AddTab(kCapEncoding, "c", scOpenModeOpen, false, scTabTypeDefault, false, true, -1).Ok());

  EXPECT_TRUE(sc.Tab(0).TabOpen);  // default open mode takes DefaultTabOpen
  EXPECT_TRUE(sc.Tab(0).IsGroup);
  EXPECT_EQ(sc.Tab(1).ParentGroup, 0);
  EXPECT_EQ(sc.Tab(2).ParentGroup, 0);
  EXPECT_FALSE(sc.Tab(1).TabOpen);
  EXPECT_TRUE(sc.Tab(1).TabActive);  // a label tab is active at once
  EXPECT_EQ(sc.Tab(2).TabType, scTabTypeCheckBox);
  EXPECT_EQ(sc.Tab(2).Caption, "Kodierung");
  // A negative tab index reads as inactive.
  EXPECT_FALSE(sc.IsTabActive(2));
  EXPECT_FALSE(sc.IsTabActive(-1));
  EXPECT_EQ(sc.TabActiveCount(), 1);

  // A label tab stays active whatever it is told.
  sc.SetTabActive(1, false);
  EXPECT_TRUE(sc.IsTabActive(1));

  TSettingsContainer main;
  AddMainWindowTabs(main);
  // AddMainWindowTabs starts its controls at 1, so entry 0 stays unused.
  EXPECT_FALSE(main.Control(0).InUse);
  EXPECT_EQ(main.Control(1).Text, "AUTO");
  EXPECT_EQ(main.Control(2).Text, "KEEP");
  EXPECT_EQ(main.Control(4).Text, "AUTO");
  EXPECT_EQ(main.Control(5).Text, "KEEP");
  EXPECT_EQ(main.Control(6).Text, "keep");
  EXPECT_EQ(main.Control(6).Value, 3);
  EXPECT_FALSE(main.Control(3).Saved);
  EXPECT_EQ(main.ControlLabel(3), "Mehr zu Zeilenumbruechen");
  // A control label is its caption plus a colon. An info text label comes from the program texts.
  EXPECT_EQ(main.ControlLabel(1), "Lesen als:");
  EXPECT_EQ(main.ChoiceItemCaption(6, 1), "Ja");
  // Unknown or negative identifiers give the default. An existing control gives its stored value,
  // so 5 gives 3 (KEEP), not -7.
  EXPECT_EQ(main.GetValueInt(99, 3), 3);
  EXPECT_EQ(main.GetValueInt(-1, 3), 3);
  EXPECT_EQ(main.GetValueInt(5, -7), 3);
}

TEST_F(SettingsContainerTest, SetValueByTextParsesPerKind) {
  struct Case {
    int control;
    const char* text;
    int value;
    const char* storedText;
  } cases[] = {
      {6, "keep", 3, "keep"},
      {6, "yes", 1, "yes"},
      {6, "no", 2, "no"},
      {6, "2", 2, "no"},
      {6, " 1 ", 1, "yes"},
      {6, "Yes", 0, "0"},  // key words match by case
      {4, "utf8", 65001, "UTF-8"},
      {5, "win-1252", 1252, "WIN-1252"},
      {5, "1252", 1252, "WIN-1252"},
      {5, "keep", 3, "KEEP"},
      {1, "lf", 10, "LF"},
      {2, "crlf", 1310, "CRLF"},
      {2, "keep", 3, "KEEP"},
      {1, "auto", 2, "AUTO"},
  };
  // Choices match key words by exact case or take a number, even with spaces around it. An
  // unmatched word stores 0 and text "0". Pickers take names in any case or numbers and store the
  // canonical upper-case name. With the last argument false, no refresh is raised.
  for (const auto& c : cases) {
    TSettingsContainer sc;
    AddMainWindowTabs(sc);
    int refreshes = 0;
    sc.OnControlsRefresh = [&](TSettingsContainer&) { ++refreshes; };
    ASSERT_TRUE(sc.SetValueByText(c.control, c.text, false)) << c.text;
    EXPECT_EQ(sc.GetValueInt(c.control, -1), c.value) << "control " << c.control << " text " << c.text;
    EXPECT_EQ(sc.Control(c.control).Text, c.storedText) << "control " << c.control << " text " << c.text;
    EXPECT_TRUE(sc.Control(c.control).Changed);
    EXPECT_EQ(refreshes, 0);
  }

  TSettingsContainer sc;
  AddMainWindowTabs(sc);
  // There is no control 8 to set.
  EXPECT_FALSE(sc.SetValueByText(8, "keep", true));
  EXPECT_FALSE(sc.SetValue(-1, "", scValueModeInt, true, 1));
  // Mode 1 takes the integer and names it.
  ASSERT_TRUE(sc.SetValue(5, "ignored", scValueModeInt, false, 1200));
  EXPECT_EQ(sc.Control(5).Text, "UTF-16LE");
  ASSERT_TRUE(sc.SetValue(6, "", scValueModeInt, false, 1));
  EXPECT_EQ(sc.Control(6).Text, "yes");
}

TEST_F(SettingsContainerTest, UserChangesRaiseEventsOnlyWhereAllowed) {
  struct Event {
    int control;
    std::string text;
    int value;
  };
  struct Case {
    bool onlyIfActive;
    bool tabActive;
    bool raised;
  } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}, {false, true, true}};
  // Only the row with the flag set and the tab inactive suppresses the event. The other three rows
  // raise one event per change.
  for (const auto& c : cases) {
    TSettingsContainer sc;
    AddMainWindowTabs(sc);
    sc.ExecuteValueChangeOnlyIfTabActive = c.onlyIfActive;
    sc.SetTabActive(1, c.tabActive);
    std::vector<Event> events;
    sc.OnCustomTabValueChange = [&](TSettingsContainer& sender, int32_t id, const std::string& text,
                                    int32_t value, double number) {
      EXPECT_EQ(&sender, &sc);
      // These integer controls pass 0 as the number.
      EXPECT_EQ(number, 0.0);
      events.push_back({id, text, value});
    };
    sc.ChangeValueByUser(5, 65001);
    sc.ChangeValueByUser(6, 2);
    const std::string row =
        "only if active " + std::to_string(c.onlyIfActive) + ", active " + std::to_string(c.tabActive);
    // The value is stored either way.
    EXPECT_EQ(sc.GetValueInt(5, 0), 65001) << row;
    EXPECT_EQ(sc.Control(6).Text, "no") << row;
    if (!c.raised) {
      EXPECT_TRUE(events.empty()) << row;
      continue;
    }
    ASSERT_EQ(events.size(), 2u) << row;
    EXPECT_EQ(events[0].control, 5);
    EXPECT_EQ(events[0].text, "UTF-8");
    EXPECT_EQ(events[0].value, 65001);
    EXPECT_EQ(events[1].control, 6);
    EXPECT_EQ(events[1].text, "no");
    EXPECT_EQ(events[1].value, 2);
  }
}

TEST_F(SettingsContainerTest, SwitchingATabReportsAndOpensIt) {
  for (const bool openWithCheckBox : {true, false}) {
    TSettingsContainer sc;
    AddMainWindowTabs(sc);
    sc.OpenWithCheckBox = openWithCheckBox;
    std::vector<std::pair<int, bool>> switches;
    std::vector<int> notified;
    sc.OnTabActivationChange = [&](TSettingsContainer&, int32_t tab, bool state) {
      switches.emplace_back(tab, state);
    };
    sc.OnTabStateChange = [&](TSettingsContainer&, int32_t tab) { notified.push_back(tab); };

    // A user switch reports to OnTabActivationChange and OnTabStateChange. The tab opens only when
    // OpenWithCheckBox is set.
    sc.SwitchTabByUser(0, true);
    EXPECT_EQ(switches, (std::vector<std::pair<int, bool>>{{0, true}}));
    EXPECT_TRUE(sc.IsTabActive(0));
    EXPECT_EQ(sc.Tab(0).TabOpen, openWithCheckBox);
    EXPECT_EQ(sc.TabActiveCount(), 1);
    sc.SwitchTabByUser(0, false);
    EXPECT_FALSE(sc.Tab(0).TabOpen);

    // Programmatic changes are no user switches: the view hears of them, the owner does not.
    sc.SetTabActive(1, true);
    sc.ToggleTabOpen(1);
    EXPECT_TRUE(sc.Tab(1).TabOpen);
    EXPECT_EQ(switches.size(), 2u);
    // Tab 0 is notified once per user switch and tab 1 once per programmatic call, while the
    // switch list stays at the two user switches.
    EXPECT_EQ(notified, (std::vector<int>{0, 0, 1, 1}));
  }
}

TEST_F(SettingsContainerTest, SettingsRoundTripThroughTheDocument) {
  TSettingsContainer saved;
  AddMainWindowTabs(saved);
  saved.SetTabActive(1, true);
  saved.SetTabOpen(0, true);
  ASSERT_TRUE(saved.SetValueByText(2, "lf", false));
  ASSERT_TRUE(saved.SetValueByText(5, "utf-16be", false));
  ASSERT_TRUE(saved.SetValueByText(6, "yes", false));
  TDocINI doc;
  // Each tab becomes a section with active and open as 0 or 1, then one entry per saved control
  // holding its text. Info texts 3 and 7 are not written, and lines end in CRLF.
  saved.SaveSettings(doc);
  EXPECT_EQ(doc.ToText(),
            "[linebreaks]\r\nactive=0\r\nopen=1\r\nimport=AUTO\r\nexport=LF\r\n"
            "[encoding]\r\nactive=1\r\nopen=0\r\nimport=AUTO\r\nexport=UTF-16BE\r\nbom=yes\r\n");

  TSettingsContainer loaded;
  AddMainWindowTabs(loaded);
  loaded.SetTabActive(0, true);
  int refreshes = 0;
  loaded.OnControlsRefresh = [&](TSettingsContainer&) { ++refreshes; };
  loaded.LoadSettings(doc);
  // One load raises one refresh, however many values change.
  EXPECT_EQ(refreshes, 1);
  for (int tab = 0; tab < 2; ++tab) {
    EXPECT_EQ(loaded.Tab(tab).TabActive, saved.Tab(tab).TabActive) << "tab " << tab;
    EXPECT_EQ(loaded.Tab(tab).TabOpen, saved.Tab(tab).TabOpen) << "tab " << tab;
  }
  for (int id = 1; id <= 7; ++id) {
    EXPECT_EQ(loaded.Control(id).Value, saved.Control(id).Value) << "control " << id;
    EXPECT_EQ(loaded.Control(id).Text, saved.Control(id).Text) << "control " << id;
  }
  // Loaded values are marked Changed.
  EXPECT_TRUE(loaded.Control(1).Changed);

  // Reset restores defaults, clears Changed and makes every tab inactive.
  loaded.ResetToDefaults();
  EXPECT_EQ(loaded.GetValueInt(2, 0), 3);
  EXPECT_EQ(loaded.Control(5).Text, "KEEP");
  EXPECT_FALSE(loaded.Control(5).Changed);
  EXPECT_EQ(loaded.TabActiveCount(), 0);
}

TEST_F(SettingsContainerTest, LoadingOddValues) {
  TDocINI doc;
  ASSERT_TRUE(
      doc.FromText("[linebreaks]\r\nactive=1\r\nopen=yes\r\nimport=10\r\nexport=CRLF\r\n"
                   "[unrelated]\r\nbom=no\r\n"));
  TSettingsContainer sc;
  AddMainWindowTabs(sc);
  sc.SetTabActive(1, true);
  sc.SetTabOpen(1, true);
  ASSERT_TRUE(sc.SetValueByText(6, "no", false));
  sc.LoadSettings(doc);
  EXPECT_TRUE(sc.IsTabActive(0));
  EXPECT_FALSE(sc.Tab(0).TabOpen);  // only "1" is true
  // A numeric value is accepted and its name is filled in.
  EXPECT_EQ(sc.GetValueInt(1, 0), 10);
  EXPECT_EQ(sc.Control(1).Text, "LF");
  EXPECT_EQ(sc.GetValueInt(2, 0), 1310);
  // Without its section the encoding tab is inactive and closed; its controls keep their values.
  EXPECT_FALSE(sc.IsTabActive(1));
  EXPECT_FALSE(sc.Tab(1).TabOpen);
  EXPECT_EQ(sc.GetValueInt(6, 0), 2);

  // FromText replaces the document contents, so this load sees only the encoding section.
  ASSERT_TRUE(doc.FromText("[encoding]\r\nbom=maybe\r\nexport=x-unknown\r\n"));
  sc.LoadSettings(doc);
  // An unknown key word leaves the choice on its item; its text follows the item.
  EXPECT_EQ(sc.GetValueInt(6, 0), 2);
  EXPECT_EQ(sc.Control(6).Text, "no");
}

TEST_F(SettingsContainerTest, LanguageSwitchRecaptions) {
  TSettingsContainer sc;
  AddMainWindowTabs(sc);
  int captionChanges = 0;
  sc.OnCaptionsChange = [&](TSettingsContainer&) { ++captionChanges; };
  TStrArray texts(kTextTableSize);
  texts[19] = "Options";
  texts[kCapLineBreaks] = "Line Breaks";
  ReplaceTextTable(std::move(texts));
  // Captions are re-read from the new table, and an empty text makes an empty caption and a bare
  // ":" label. OnCaptionsChange is raised once.
  sc.SetLanguage(0);
  EXPECT_EQ(captionChanges, 1);
  EXPECT_EQ(sc.StrCaptionOptionButtons, "Options");
  EXPECT_EQ(sc.Tab(0).Caption, "Line Breaks");
  EXPECT_EQ(sc.Tab(1).Caption, "");
  EXPECT_EQ(sc.ControlLabel(1), ":");
}

}  // namespace
}  // namespace kalvora
