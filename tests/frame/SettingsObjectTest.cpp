/*
 * Tests for the settings object. Registered components and controls are written to INI sections in
 * registration order, followed by the object's own [textfiles] and [settings] sections under their
 * page flags, then the after-save hook. Other tests cover loading and keeping missing values, file
 * lookup, failure message numbers, profiles and refused names, batch start settings, auto-save,
 * reset, custom pages and buttons, deleting, and the language choice. The fakes hold their values
 * in public fields so a test can set inputs and read back what a load or reset wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/frame/SettingsObject.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// A component with sections of its own: one value under the entry's section.
class FakeSections : public ISettingsSections {
 public:
  std::string Value = "initial";
  std::string Default = "default";
  int32_t Language = -1;
  // mutable, because SaveSettings is const but records the flag it received.
  mutable bool SawWindowSize = false;

  void SaveSettings(TDocINI& doc, std::string_view section, bool saveWindowSize) const override {
    doc.WriteString(section, "value", Value);
    SawWindowSize = saveWindowSize;
  }
  void LoadSettings(const TDocINI& doc, std::string_view section) override {
    // The current Value is the fallback, so a missing key leaves it unchanged.
    Value = doc.ReadString(section, "value", Value);
  }
  void ResetSettings() override { Value = Default; }
  void SetLanguage(int32_t language) override { Language = language; }
};

// Each accessor reads or writes one public field: a check state, a text, or a table of rows. It
// also records the last language it was given.
class FakeControl : public ISettingsControl {
 public:
  bool Flag = false;
  std::string Value;
  TStrArray2D Table;
  int32_t Language = -1;

  bool Checked() const override { return Flag; }
  void SetChecked(bool value) override { Flag = value; }
  std::string Text() const override { return Value; }
  void SetText(std::string_view value) override { Value = value; }
  TStrArray2D Rows() const override { return Table; }
  void SetRows(const TStrArray2D& rows) override { Table = rows; }
  void SetLanguage(int32_t language) override { Language = language; }
};

class SettingsObjectTest : public testing::Test {
 protected:
  SettingsObjectTest()
      : settings_(TEnvironment({{"XDG_CONFIG_HOME", dir_ / "cfg"}, {"HOME", dir_.Path()}}, dir_ / "app/")) {
    std::filesystem::create_directories(dir_ / "app");
    settings_.ProgName = "Kalvora";
    settings_.SetExtension("kvs");
  }
  // The settings folder is the configuration home, then Quillmere, then the program name, as the
  // lookup and profile tests expect.
  std::string SettingsFolder() const { return dir_ / "cfg/Quillmere/Kalvora/"; }
  std::string AppFolder() const { return dir_ / "app/"; }

  TempDir dir_;
  TSettingsObj settings_;
};

TEST_F(SettingsObjectTest, SavesRegisteredComponentsInOrderThenOwnSectionsThenHook) {
  FakeSections storage;
  FakeSections options;
  FakeControl box;
  box.Flag = true;
  FakeControl edit;
  edit.Value = "text";
  FakeControl list;
  list.Table = {{"a", "b"}};
  settings_.Registry().RegisterComponent(sokSaveSettings, storage, "storage");
  settings_.Registry().RegisterComponent(sokOptionContainer, options, "options");
  settings_.Registry().RegisterComponent(sokCheckBox, box, "controls", "box", 0, "");
  settings_.Registry().RegisterComponent(sokEdit, edit, "controls", "edit", 0, "");
  settings_.Registry().RegisterComponent(sokVirtualListView, list, "controls", "rows", 0, "");
  settings_.OnAfterSave = [](TConfigSaver& doc) { doc.WriteString("windowsize", "ratio_horizontal", "700"); };

  ASSERT_TRUE(settings_.SaveSettings(slFullPath, dir_ / "out.kvs").Ok);
  // Sections come in registration order: storage, options, controls. A check box is written as 1,
  // and each table cell becomes "rows|row|column". Then comes the object's own [settings] section,
  // and last the hook's window section.
  EXPECT_EQ(ReadFile(dir_ / "out.kvs"),
            "[storage]\r\nvalue=initial\r\n[options]\r\nvalue=initial\r\n"
            "[controls]\r\nbox=1\r\nedit=text\r\nrows|0|0=a\r\nrows|0|1=b\r\n"
            "[settings]\r\nautosave=0\r\nlocation=0\r\nwindowsize=1\r\n"
            "[windowsize]\r\nratio_horizontal=700\r\n");
  // SaveWindowSize starts on (windowsize=1 above), and each section component receives that flag.
  EXPECT_TRUE(storage.SawWindowSize);
}

TEST_F(SettingsObjectTest, OwnSectionsFollowThePageFlags) {
  struct Case {
    bool codePage;
    bool savePage;
    const char* expected;
  };
  // All cases write the same file, so each save must replace the previous content, not add to it.
  // With neither page on, the file is empty.
  for (const Case& c :
       {Case{false, false, ""}, Case{true, false, "[textfiles]\r\ncodepage=WINDOWS-1251\r\nbom=1\r\n"},
        Case{false, true, "[settings]\r\nautosave=1\r\nlocation=0\r\nwindowsize=1\r\n"}}) {
    settings_.PageFlags.CodePage = c.codePage;
    settings_.PageFlags.SaveSettings = c.savePage;
    settings_.CodePage = cpWin1251;
    settings_.CodePageWriteBOM = true;
    settings_.AutoSave = true;
    ASSERT_TRUE(settings_.SaveSettings(slFullPath, dir_ / "flags.kvs").Ok);
    EXPECT_EQ(ReadFile(dir_ / "flags.kvs"), c.expected) << c.codePage << c.savePage;
  }
}

TEST_F(SettingsObjectTest, LoadsWhatWasSavedAndKeepsMissingValues) {
  FakeSections storage;
  FakeControl box;
  FakeControl edit;
  settings_.Registry().RegisterComponent(sokSaveSettings, storage, "storage");
  settings_.Registry().RegisterComponent(sokCheckBox, box, "controls", "box", 0, "");
  settings_.Registry().RegisterComponent(sokEdit, edit, "controls", "edit", 0, "");
  settings_.PageFlags.CodePage = true;
  edit.Value = "kept";
  WriteFile(dir_ / "in.kvs",
            "[storage]\r\nvalue=loaded\r\n[controls]\r\nbox=1\r\n[textfiles]\r\ncodepage=UTF-16 LE\r\n"
            "[settings]\r\nautosave=1\r\nlocation=1\r\nwindowsize=0\r\n");
  int loadHooks = 0;
  settings_.OnAfterLoad = [&](const TConfigSaver& doc) {
    ++loadHooks;
    EXPECT_TRUE(doc.SectionExists("storage"));
  };

  // The edit keeps "kept" because the file has no edit key. The code page name "UTF-16 LE" maps to
  // cpUTF16LE. A missing bom key leaves the BOM flag off, and location=1 selects the program
  // folder.
  const TSettingsResult result = settings_.LoadSettings(dir_ / "in.kvs");
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(result.Message.Caption, 1);
  EXPECT_EQ(result.Message.Text, 138);
  EXPECT_EQ(storage.Value, "loaded");
  EXPECT_TRUE(box.Flag);
  EXPECT_EQ(edit.Value, "kept");
  EXPECT_EQ(settings_.CodePage, cpUTF16LE);
  EXPECT_FALSE(settings_.CodePageWriteBOM);
  EXPECT_TRUE(settings_.AutoSave);
  EXPECT_TRUE(settings_.SaveToAppFolder);
  EXPECT_FALSE(settings_.SaveWindowSize);
  EXPECT_EQ(loadHooks, 1);
}

TEST_F(SettingsObjectTest, OlderSaveSectionLeavesTheWindowSizeFlagAlone) {
  // The [savesetting] section is read instead of [settings], whose autosave=0 is ignored. Its
  // windowsize=0 does not change the window-size flag.
  WriteFile(dir_ / "old.kvs",
            "[savesetting]\r\nautosave=1\r\nlocation=1\r\nwindowsize=0\r\n[settings]\r\nautosave=0\r\n");
  ASSERT_TRUE(settings_.LoadSettings(dir_ / "old.kvs").Ok);
  EXPECT_TRUE(settings_.AutoSave);
  EXPECT_TRUE(settings_.SaveToAppFolder);
  EXPECT_TRUE(settings_.SaveWindowSize);
}

TEST_F(SettingsObjectTest, FlagsThatAreNeitherZeroNorOneKeepTheirCurrentValue) {
  FakeControl box;
  settings_.Registry().RegisterComponent(sokCheckBox, box, "controls", "box", 0, "");
  settings_.PageFlags.CodePage = true;
  // Running each value against both starting states shows that no value changes a flag. A match
  // with the old value by chance could otherwise hide a parse.
  for (const bool current : {true, false}) {
    // Only an exact "0" or "1" counts; padding, a leading zero, words and empty text do not.
    for (const std::string value : {"yes", "no", "2", "", " 1", "01", "true"}) {
      box.Flag = current;
      settings_.CodePageWriteBOM = current;
      settings_.AutoSave = current;
      settings_.SaveToAppFolder = current;
      settings_.SaveWindowSize = current;
      WriteFile(dir_ / "flags.kvs", "[controls]\r\nbox=" + value + "\r\n[textfiles]\r\nbom=" + value +
                                        "\r\n[settings]\r\nautosave=" + value + "\r\nlocation=" + value +
                                        "\r\nwindowsize=" + value + "\r\n");
      ASSERT_TRUE(settings_.LoadSettings(dir_ / "flags.kvs").Ok) << value;
      EXPECT_EQ(box.Flag, current) << "'" << value << "'";
      EXPECT_EQ(settings_.CodePageWriteBOM, current) << "'" << value << "'";
      EXPECT_EQ(settings_.AutoSave, current) << "'" << value << "'";
      EXPECT_EQ(settings_.SaveToAppFolder, current) << "'" << value << "'";
      EXPECT_EQ(settings_.SaveWindowSize, current) << "'" << value << "'";
    }
  }
}

TEST_F(SettingsObjectTest, WithoutTheSavePageTheSettingsSectionIsNotRead) {
  settings_.PageFlags.SaveSettings = false;
  // The file sets autosave=1, but without the save page that section is never read.
  WriteFile(dir_ / "s.kvs", "[settings]\r\nautosave=1\r\n");
  ASSERT_TRUE(settings_.LoadSettings(dir_ / "s.kvs").Ok);
  EXPECT_FALSE(settings_.AutoSave);
}

TEST_F(SettingsObjectTest, LooksUpNamesInTheDocumentedOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> files;  // relative to the temporary folder
    std::string expected;            // the file read, relative; "" for none
  };
  // The cases fix the lookup order. A bare name finds name.kvs in the settings folder. A name that
  // already has the extension is taken from the program folder before the settings folder. An
  // exact file without the extension in the settings folder beats name.kvs in the program folder.
  // A missing name, or a relative path out of the folder, gives "".
  const std::vector<Case> cases = {
      {"work", {"cfg/Quillmere/Kalvora/work.kvs"}, "cfg/Quillmere/Kalvora/work.kvs"},
      {"start.kvs", {"app/start.kvs", "cfg/Quillmere/Kalvora/start.kvs"}, "app/start.kvs"},
      {"work", {"cfg/Quillmere/Kalvora/work", "app/work.kvs"}, "cfg/Quillmere/Kalvora/work"},
      {"missing", {"app/other.kvs"}, ""},
      {"../app/work", {"app/work.kvs"}, ""},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh folder, so files from one case cannot answer another.
    TempDir dir;
    for (const std::string& file : c.files) WriteFile(dir / file, "[s]\r\nk=v\r\n");
    const TSettingsPlaces places{dir / "app/", dir / "cfg/Quillmere/Kalvora/", "kvs"};
    const std::string found = FindSettingsFile(c.name, places);
    EXPECT_EQ(found, c.expected.empty() ? "" : dir / c.expected) << c.name;
  }
}

TEST_F(SettingsObjectTest, LoadFailureNamesTheStartFileOrAMissingFile) {
  struct Case {
    std::string name;
    std::string content;  // written as the settings folder's file of that name when not empty
    int32_t text;
  };
  // A missing start file gets message 667, while any other missing file gets 113. A file with no
  // section, or with only a space, fails like a missing one. All failures share caption 7.
  for (const Case& c :
       {Case{"start.kvs", "", 667}, Case{"nowhere.kvs", "", 113},
        Case{"garbage.kvs", "no section here\r\njust=text\r\n", 113}, Case{"empty.kvs", " ", 113}}) {
    if (!c.content.empty()) WriteFile(SettingsFolder() + c.name, c.content);
    const TSettingsResult result = settings_.LoadSettings(c.name);
    EXPECT_FALSE(result.Ok) << c.name;
    EXPECT_EQ(result.Message.Caption, 7) << c.name;
    EXPECT_EQ(result.Message.Text, c.text) << c.name;
  }
}

TEST_F(SettingsObjectTest, ProfileNamesSkipTheStartFileAndMergeBothFolders) {
  // In both folders, only files ending in the extension are candidates.
  for (const char* file : {"start.kvs", "Start.kvs", "beta.kvs", "Alpha.kvs", "notes.txt", "same.kvs"})
    WriteFile(SettingsFolder() + file, "[s]\r\nk=v\r\n");
  for (const char* file : {"same.kvs", "gamma.KVS", "start.kvs"})
    WriteFile(AppFolder() + file, "[s]\r\nk=v\r\n");
  std::filesystem::create_directories(SettingsFolder() + "folder.kvs");

  // The extension matches in any case (gamma.KVS). Other files and a folder named folder.kvs are
  // skipped. Only the exact "start" is dropped, while "Start" stays. The two folders are merged
  // without duplicates and sorted without regard to case. The first flag selects the program
  // folder, the second the settings folder.
  EXPECT_EQ(settings_.GetProfileNames(true, true), (TStrArray{"Alpha", "beta", "gamma", "same", "Start"}));
  EXPECT_EQ(settings_.GetProfileNames(true, false), (TStrArray{"gamma", "same"}));
  EXPECT_EQ(settings_.GetProfileNames(false, true), (TStrArray{"Alpha", "beta", "same", "Start"}));
}

TEST_F(SettingsObjectTest, ProfileNamesThatLeaveTheirFolderAreRefused) {
  // Every one of these names is refused with message 112, including "x..y.kvs" and the empty name.
  for (const char* name : {"a/b.kvs", "../up.kvs", "..", "x..y.kvs", ""}) {
    const TSettingsResult result = settings_.SaveSettings(slSettingsFolder, name);
    EXPECT_FALSE(result.Ok) << name;
    EXPECT_EQ(result.Message.Text, 112) << name;
  }
  // "../up.kvs" would have landed next to the settings folder; that file must not exist.
  EXPECT_FALSE(FileExists(dir_ / "cfg/Quillmere/up.kvs"));
  EXPECT_TRUE(settings_.SaveSettings(slSettingsFolder, "fine.kvs").Ok);
  EXPECT_TRUE(FileExists(SettingsFolder() + "fine.kvs"));
}

// The extension is added to the name, and the folder follows SaveToAppFolder at the moment of
// saving. OnProfilesChange fires once for each successful save only.
TEST_F(SettingsObjectTest, SaveProfileUsesTheLocationChoiceAndReportsTheChange) {
  int changes = 0;
  settings_.OnProfilesChange = [&] { ++changes; };
  EXPECT_FALSE(settings_.SaveProfile("").Ok);
  EXPECT_EQ(changes, 0);
  ASSERT_TRUE(settings_.SaveProfile("mine").Ok);
  settings_.SaveToAppFolder = true;
  ASSERT_TRUE(settings_.SaveProfile("there").Ok);
  EXPECT_TRUE(FileExists(SettingsFolder() + "mine.kvs"));
  EXPECT_TRUE(FileExists(AppFolder() + "there.kvs"));
  EXPECT_EQ(changes, 2);
}

TEST_F(SettingsObjectTest, RefusedProfileNamesWriteNothingAndSayWhy) {
  ASSERT_TRUE(settings_.SaveProfile("mine").Ok);
  const std::string before = ReadFile(SettingsFolder() + "mine.kvs");
  int changes = 0;
  settings_.OnProfilesChange = [&] { ++changes; };
  struct Case {
    std::string Name;
    int32_t Text;
  };
  // An empty name gives 664; paths, "." and ".." give 109. An existing profile gives 47 and is not
  // overwritten. Each refusal is an error.
  for (const Case& c : {Case{"", 664}, Case{"a/b", 109}, Case{"/abs", 109}, Case{".", 109}, Case{"..", 109},
                        Case{"mine", 47}}) {
    const TSettingsResult result = settings_.SaveProfile(c.Name);
    EXPECT_FALSE(result.Ok) << c.Name;
    EXPECT_TRUE(result.Message.IsError) << c.Name;
    EXPECT_EQ(result.Message.Text, c.Text) << c.Name;
  }
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(ReadFile(SettingsFolder() + "mine.kvs"), before);
  // The whole temporary tree holds exactly one mine.kvs, so no refused name wrote a copy anywhere
  // else.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path()))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(std::count(files.begin(), files.end(), "mine.kvs"), 1);
  EXPECT_EQ(settings_.GetProfileNames(true, true), TStrArray{"mine"});
  EXPECT_TRUE(settings_.SaveProfile("Mine").Ok);  // another name on a case-sensitive file system
}

TEST_F(SettingsObjectTest, ATargetThatCannotBeWrittenStaysAsItWasAndSaysSo) {
  // A folder in the way of the file and a file in the way of a folder.
  WriteFile(dir_ / "taken.kvs/keep.txt", "kept");
  WriteFile(dir_ / "plain", "plain");
  // One target is an existing folder, the other lies under a plain file. Both fail with caption 7
  // and text 112, and neither existing item changes.
  for (const std::string& target : {dir_ / "taken.kvs", dir_ / "plain/inner.kvs"}) {
    const TSettingsResult result = settings_.SaveSettings(slFullPath, target);
    EXPECT_FALSE(result.Ok) << target;
    EXPECT_EQ(result.Message.Caption, 7) << target;
    EXPECT_EQ(result.Message.Text, 112) << target;
  }
  EXPECT_EQ(ReadFile(dir_ / "taken.kvs/keep.txt"), "kept");
  EXPECT_EQ(ReadFile(dir_ / "plain"), "plain");
}

TEST_F(SettingsObjectTest, StartSettingsInBatchModeLoadOnlyTheArgumentsAndCollectUnreadOnes) {
  FakeSections storage;
  settings_.Registry().RegisterComponent(sokSaveSettings, storage, "storage");
  WriteFile(SettingsFolder() + "start.kvs", "[storage]\r\nvalue=start\r\n");
  WriteFile(dir_ / "one.KVS", "[storage]\r\nvalue=one\r\n");

  settings_.BatchMode = true;
  TStrArray unread;
  const TSettingsResult result =
      settings_.LoadStartSettings({"-batch", dir_ / "one.KVS", "file.txt", dir_ / "gone.kvs"}, &unread);
  EXPECT_FALSE(result.Ok);  // the last load
  EXPECT_EQ(storage.Value, "one");
  EXPECT_EQ(unread, TStrArray{dir_ / "gone.kvs"});

  settings_.BatchMode = false;
  // Outside batch mode, the start file from the settings folder is loaded.
  EXPECT_TRUE(settings_.LoadStartSettings({"file.txt"}).Ok);
  EXPECT_EQ(storage.Value, "start");
}

TEST_F(SettingsObjectTest, AutoSaveOnlyWhenSwitchedOnAndNotInBatchMode) {
  struct Case {
    bool autoSave;
    bool batch;
    bool written;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
    // Clearing the folder first keeps a file written by an earlier case from counting.
    // AutoSaveOnClose reports success even when it writes nothing.
    std::filesystem::remove_all(SettingsFolder());
    settings_.AutoSave = c.autoSave;
    settings_.BatchMode = c.batch;
    EXPECT_TRUE(settings_.AutoSaveOnClose().Ok);
    EXPECT_EQ(FileExists(SettingsFolder() + "start.kvs"), c.written) << c.autoSave << c.batch;
  }
}

TEST_F(SettingsObjectTest, ResetRestoresDefaultsButNotTheSaveChoices) {
  FakeSections storage;
  FakeControl box;
  FakeControl combo;
  FakeControl rows;
  rows.Table = {{"x"}};
  settings_.Registry().RegisterComponent(sokSaveSettings, storage, "storage");
  settings_.Registry().RegisterComponent(sokCheckBox, box, "c", "box", 1, "");
  settings_.Registry().RegisterComponent(sokTextComboBox, combo, "c", "combo", 0, "first");
  settings_.Registry().RegisterComponent(sokVirtualListView, rows, "c", "rows", 0, "");
  const int32_t page = settings_.Pages().AddPage(14, "general");
  const int32_t input = settings_.Pages().AddInput(page, 0, cckEdit, true, "key", "7");
  settings_.ChangeCustomValueByUser(input, "12");
  settings_.CodePage = cpWin1250;
  settings_.CodePageWriteBOM = true;
  settings_.AutoSave = true;
  settings_.SaveToAppFolder = true;
  settings_.SaveWindowSize = false;
  bool hook = false;
  settings_.OnAfterReset = [&](TSettingsObj& sender) { hook = &sender == &settings_; };

  // Section components reset themselves. The check box takes its registered default 1, the combo
  // box "first", and the rows are cleared. The custom input goes back to "7", and the code page to
  // UTF-8 without BOM. The three save choices keep their values. OnAfterReset receives the
  // settings object itself.
  settings_.ResetSettings();
  EXPECT_EQ(storage.Value, "default");
  EXPECT_TRUE(box.Flag);
  EXPECT_EQ(combo.Value, "first");
  EXPECT_EQ(combo.Language, 0);
  EXPECT_TRUE(rows.Table.empty());
  EXPECT_EQ(settings_.Pages().Controls()[input].ValueInt, 7);
  EXPECT_EQ(settings_.CodePage, cpUTF8);
  EXPECT_FALSE(settings_.CodePageWriteBOM);
  EXPECT_TRUE(settings_.AutoSave);
  EXPECT_TRUE(settings_.SaveToAppFolder);
  EXPECT_FALSE(settings_.SaveWindowSize);
  EXPECT_TRUE(hook);
}

TEST_F(SettingsObjectTest, StoredCustomControlsGoUnderThePageName) {
  const int32_t page = settings_.Pages().AddPage(14, "general");
  // Text entries are never stored.
  settings_.Pages().AddText(page, 201, true);
  const int32_t stored = settings_.Pages().AddInput(page, 0, cckCheckBox, true, "flag", "0");
  settings_.Pages().AddInput(page, 0, cckEdit, false, "loose", "x");
  int32_t reported = -1;
  settings_.OnCustomValueChange = [&](int32_t id, const std::string&, int32_t value) {
    reported = id * 10 + value;
  };
  // The change handler gets the control id and the integer value, so 1 gives stored * 10 + 1.
  settings_.ChangeCustomValueByUser(stored, "1");
  EXPECT_EQ(reported, stored * 10 + 1);
  settings_.PageFlags.SaveSettings = false;
  ASSERT_TRUE(settings_.SaveSettings(slFullPath, dir_ / "c.kvs").Ok);
  // Only inputs marked as stored are written, under a section named after their page.
  EXPECT_EQ(ReadFile(dir_ / "c.kvs"), "[general]\r\nflag=1\r\n");

  WriteFile(dir_ / "c2.kvs", "[general]\r\nflag= 42 \r\nloose=y\r\n");
  // A stored value is trimmed, so " 42 " becomes "42" and ValueInt 42. The unstored input keeps
  // "x" despite loose=y. It is addressed as stored + 1 because the ids are consecutive.
  ASSERT_TRUE(settings_.LoadSettings(dir_ / "c2.kvs").Ok);
  EXPECT_EQ(settings_.Pages().Controls()[stored].Value, "42");
  EXPECT_EQ(settings_.Pages().Controls()[stored].ValueInt, 42);
  EXPECT_EQ(settings_.Pages().Controls()[stored + 1].Value, "x");
}

TEST_F(SettingsObjectTest, ButtonsRunTheirActionOrReportTheirIndex) {
  const int32_t page = settings_.Pages().AddPage(14, "general");
  int actions = 0;
  const int32_t columns = settings_.Pages().AddButton(page, 426, [&] { ++actions; });
  const int32_t plain = settings_.Pages().AddButton(page, 22, nullptr);
  const int32_t text = settings_.Pages().AddText(page, 427, false);
  TIntArray reported;
  settings_.OnCustomButtonClick = [&](int32_t id) { reported.push_back(id); };
  // A button with an action runs it and is not reported. A button without one reports its id. A
  // text entry and the unknown id 99 do nothing.
  for (const int32_t id : {columns, plain, text, 99}) settings_.ClickCustomButton(id);
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(reported, TIntArray{plain});
}

TEST_F(SettingsObjectTest, DeleteRemovesTheSettingsFolderOnly) {
  WriteFile(SettingsFolder() + "start.kvs", "[s]\r\nk=v\r\n");
  WriteFile(SettingsFolder() + "sub/deep.txt", "x");
  WriteFile(AppFolder() + "start.kvs", "[s]\r\nk=v\r\n");
  int changes = 0;
  settings_.OnProfilesChange = [&] { ++changes; };
  // The whole settings folder goes, subfolders included, while the program folder's file stays.
  // Message 134 is returned and one profile change is reported.
  TSettingsResult result = settings_.DeleteStoredSettings();
  EXPECT_TRUE(result.Ok);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(result.Message.Text, 134);
  EXPECT_FALSE(std::filesystem::exists(SettingsFolder()));
  EXPECT_TRUE(FileExists(AppFolder() + "start.kvs"));
  EXPECT_TRUE(settings_.DeleteStoredSettings().Ok);  // nothing left to delete
}

TEST_F(SettingsObjectTest, LanguageChoiceGoesToTheChosenFolder) {
  settings_.Languages = kProductLanguages;
  settings_.SetLanguage(langNumDE);
  ASSERT_TRUE(settings_.SaveLanguageChoice().Ok);
  // The choice is written as "lang=" plus the language code, into lang.cfg in the folder chosen by
  // SaveToAppFolder.
  EXPECT_EQ(ReadFile(SettingsFolder() + "lang.cfg"), "lang=de");
  settings_.SaveToAppFolder = true;
  settings_.SetLanguage(langNumPTBR);
  ASSERT_TRUE(settings_.SaveLanguageChoice().Ok);
  EXPECT_EQ(ReadFile(AppFolder() + "lang.cfg"), "lang=ptbr");
  settings_.SetLanguage(langNumEN);
}

TEST_F(SettingsObjectTest, LanguageSwitchReachesSectionComponentsAndTextComboBoxes) {
  FakeSections storage;
  FakeControl combo;
  FakeControl edit;
  settings_.Registry().RegisterComponent(sokSaveSettings, storage, "storage");
  settings_.Registry().RegisterComponent(sokTextComboBox, combo, "c", "combo", 0, "");
  settings_.Registry().RegisterComponent(sokEdit, edit, "c", "edit", 0, "");
  int32_t chosen = -1;
  settings_.OnLanguageChosen = [&](int32_t language) { chosen = language; };
  // The new language reaches section components and text combo boxes but not edits, whose value
  // stays -1. OnLanguageChosen receives it too.
  settings_.ChangeLanguageByUser(langNumFR);
  EXPECT_EQ(settings_.Language(), langNumFR);
  EXPECT_EQ(storage.Language, langNumFR);
  EXPECT_EQ(combo.Language, langNumFR);
  EXPECT_EQ(edit.Language, -1);
  EXPECT_EQ(chosen, langNumFR);
  settings_.SetLanguage(langNumEN);
}

}  // namespace
}  // namespace kalvora
