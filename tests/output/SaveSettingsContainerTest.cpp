/*
 * Tests TSaveSettingsContainer, which holds folder, name and format values with their choice
 * boxes, plus the overwrite, delete-original and open-after-creating options. GetTargetFilePath
 * builds a target from these values with the given clock, file number and count, and can create
 * the target folder. Storage profiles fill the boxes and set default values. SetLanguage
 * translates patterns and captions, and SaveSettings and LoadSettings move the values through a
 * TDocINI section. Each test loads English texts first, since expected items and captions are
 * English.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/DocINI.h"
#include "core/base/Languages.h"
#include "core/base/TextTable.h"
#include "core/output/SaveSettingsContainer.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::TempDir;

// Fixed time, so date placeholders give 2024, 05 and 07 in every case.
class FixedClock : public IClock {
 public:
  TLocalDateTime Now() const override { return {2024, 5, 7, 9, 5, 3}; }
};

// "{tmp}" in a text stands for the test's temporary folder.
std::string InTemp(std::string text, const TempDir& dir) {
  // The loop searches from the start after each replacement; 5 is the length of "{tmp}".
  for (size_t pos = text.find("{tmp}"); pos != std::string::npos; pos = text.find("{tmp}"))
    text.replace(pos, 5, dir.Path());
  return text;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload returns false for a missing path instead of throwing, so a missing
  // folder only fails the expectation.
  return std::filesystem::is_directory(path, error);
}

class SaveSettingsContainerTest : public ::testing::Test {
 protected:
  // Loads English before every test, so box items and captions start in English whatever an
  // earlier test loaded.
  void SetUp() override { LoadLanguage(langNumEN); }
  FixedClock clock_;
};

TEST_F(SaveSettingsContainerTest, TargetPaths) {
  struct Case {
    const char* what;
    const char* folder;
    const char* name;
    const char* format;
    bool overwrite;
    bool showOverwrite;
    bool createFolderIfNotExists;
    bool createFolder;
    const char* source;
    const char* target;
    bool result;
    const char* folderAfter;    // a folder that must exist afterwards, or nullptr
    const char* folderMissing;  // a folder that must not exist afterwards, or nullptr
  };
  // A 256-byte name is refused, but target still receives the built path, which the row checks.
  const std::string longName(256, 'x');
  const std::string longTarget = "{tmp}/Texts/" + longName;
  // What the rows show. Overwrite that is both chosen and shown returns the source itself and
  // makes no folder; when not shown it is ignored. A folder is made only when both the call's
  // createFolder argument and CreateFolderIfNotExists are true. Only the part of a format before "
  // - " is used, lower-cased. A file in the folder's way fails the call only when creation is
  // asked for. An empty name fails when the source has no extension, but gives ".txt" when it has
  // one.
  const Case cases[] = {
      {"defaults", "<keep>", "%name%-1", "<keep>", false, true, true, true, "{tmp}/Texts/Letter.TXT",
       "{tmp}/Texts/Letter-1.TXT", true, nullptr, nullptr},
      {"overwrite", "%folder%/new", "x", "dat", true, true, true, false, "{tmp}/Texts/Letter.TXT",
       "{tmp}/Texts/Letter.TXT", true, nullptr, "{tmp}/Texts/new"},
      {"overwrite without its choice", "<keep>", "%name%-1", "<keep>", true, false, true, true,
       "{tmp}/Texts/Letter.TXT", "{tmp}/Texts/Letter-1.TXT", true, nullptr, nullptr},
      {"new folder created", "%folder%/new", "%name%", "TXT", false, true, true, true,
       "{tmp}/Texts/Letter.TXT", "{tmp}/Texts/new/Letter.txt", true, "{tmp}/Texts/new", nullptr},
      {"new folder only named", "%folder%/new", "%name%", "TXT", false, true, true, false,
       "{tmp}/Texts/Letter.TXT", "{tmp}/Texts/new/Letter.txt", true, nullptr, "{tmp}/Texts/new"},
      {"folder creation switched off", "%folder%/new", "%name%", "TXT", false, true, false, true,
       "{tmp}/Texts/Letter.TXT", "{tmp}/Texts/new/Letter.txt", true, nullptr, "{tmp}/Texts/new"},
      {"nested absolute folder", "{tmp}/out/%yyyy%/%folder-1%", "%name%", "<keep>", false, true, true, true,
       "{tmp}/Texts/Letter.TXT", "{tmp}/out/2024/Texts/Letter.TXT", true, "{tmp}/out/2024/Texts", nullptr},
      {"format with description", "<keep>", "%name%", " TXT - Text file ", false, true, true, true,
       "{tmp}/Texts/a.dat", "{tmp}/Texts/a.txt", true, nullptr, nullptr},
      {"numbers", "<keep>", "%0num%-%abs%", "<keep>", false, true, true, true, "{tmp}/Texts/a.md",
       "{tmp}/Texts/007-250.md", true, nullptr, nullptr},
      {"date", "<keep>", "%yyyy%-%mm%-%tt%", "txt", false, true, true, true, "{tmp}/Texts/a.md",
       "{tmp}/Texts/2024-05-07.txt", true, nullptr, nullptr},
      {"empty folder part", "", "%name%-1", "<keep>", false, true, true, true, "{tmp}/Texts/Letter.TXT",
       "{tmp}/Texts/Letter-1.TXT", true, nullptr, nullptr},
      {"folder expanding to nothing", "%folder9%", "%name%", "<keep>", false, true, true, true,
       "{tmp}/Texts/Letter.TXT", "{tmp}/Texts/Letter.TXT", true, nullptr, nullptr},
      {"no extension kept", "<keep>", "%name%-1", "<keep>", false, true, true, true, "{tmp}/Texts/README",
       "{tmp}/Texts/README-1", true, nullptr, nullptr},
      {"folder blocked by a file", "{tmp}/blocker/sub", "%name%", "<keep>", false, true, true, true,
       "{tmp}/Texts/a.txt", "{tmp}/blocker/sub/a.txt", false, nullptr, "{tmp}/blocker/sub"},
      {"blocked folder not asked for", "{tmp}/blocker/sub", "%name%", "<keep>", false, true, true, false,
       "{tmp}/Texts/a.txt", "{tmp}/blocker/sub/a.txt", true, nullptr, nullptr},
      {"no file name left", "%folder%/new", "", "<keep>", false, true, true, true, "{tmp}/Texts/README",
       "{tmp}/Texts/new/", false, nullptr, "{tmp}/Texts/new"},
      {"file name of dots", "<keep>", "..", "<keep>", false, true, true, true, "{tmp}/Texts/README",
       "{tmp}/Texts/..", false, nullptr, nullptr},
      {"file name too long", "<keep>", longName.c_str(), "<keep>", false, true, true, false,
       "{tmp}/Texts/README", longTarget.c_str(), false, nullptr, nullptr},
      {"file name starting with a dot", "<keep>", "", "<keep>", false, true, true, true, "{tmp}/Texts/a.txt",
       "{tmp}/Texts/.txt", true, nullptr, nullptr},
  };
  // Each case gets a fresh temporary folder holding Texts/Letter.TXT and a plain file named
  // blocker, so folders made by one case cannot affect the next.
  for (const auto& c : cases) {
    TempDir dir;
    test::WriteFile(dir / "Texts/Letter.TXT", "x");
    test::WriteFile(dir / "blocker", "a file, not a folder");
    TSaveSettingsContainer ssc(clock_);
    ssc.SetValFolder(InTemp(c.folder, dir));
    ssc.SetValName(c.name);
    ssc.SetValFormat(c.format);
    ssc.SetOptOverwriteFile(c.overwrite);
    ssc.SetShowOverwriteFile(c.showOverwrite);
    ssc.CreateFolderIfNotExists = c.createFolderIfNotExists;
    // File 7 of 250, so %0num% pads to three digits: 007.
    ssc.FileInfoFileNumber = 7;
    ssc.FileInfoFileCount = 250;
    std::string target;
    // The result and the target are checked separately, because target is filled even when the
    // call returns false.
    EXPECT_EQ(ssc.GetTargetFilePath(InTemp(c.source, dir), target, c.createFolder), c.result) << c.what;
    EXPECT_EQ(target, InTemp(c.target, dir)) << c.what;
    if (c.folderAfter) {
      EXPECT_TRUE(IsFolder(InTemp(c.folderAfter, dir))) << c.what;
    }
    if (c.folderMissing) {
      EXPECT_FALSE(test::FileExists(InTemp(c.folderMissing, dir))) << c.what;
    }
  }
}

// TranslatePattern rewrites folder placeholders (numbered ones too), the folder word after them,
// date placeholders and keep words into the given language. %date%, %time% and %num% are the same
// in every language, Russian and Polish give the English words, and text outside percent signs
// such as "ordner/neu" is not treated as a placeholder.
TEST_F(SaveSettingsContainerTest, PatternTranslationBetweenLanguages) {
  struct Case {
    const char* text;
    int32_t language;
    const char* expected;
  } cases[] = {
      {"", langNumDE, ""},
      {"<keep>", langNumDE, "<beibehalten>"},
      {"<beibehalten>", langNumEN, "<keep>"},
      {"<conserver>", langNumES, "<preservar>"},
      {"%folder%/new", langNumDE, "%ordner%/neu"},
      {"%folder%/new", langNumES, "%carpeta%/nuevo"},
      {"%folder%/new", langNumFR, "%dossier%/nouveau"},
      {"%ordner%/neu", langNumEN, "%folder%/new"},
      {"%ordner%/neu", langNumFR, "%dossier%/nouveau"},
      {"%dossier%/nouveau/%carpeta2%", langNumRU, "%folder%/new/%folder2%"},
      {"%yyyy%-%mm%-%tt%", langNumEN, "%yyyy%-%mm%-%dd%"},
      {"%yyyy%-%mm%-%tt%", langNumDE, "%jjjj%-%mm%-%tt%"},
      {"%jj%%t%.%d%", langNumEN, "%yy%%d%.%d%"},
      {"%yy%%d%", langNumDE, "%jj%%t%"},
      {"%folder1%-%num%", langNumES, "%carpeta1%-%num%"},
      {"%Ordner%/NEU", langNumEN, "%Ordner%/NEU"},  // letter case counts
      {"%date%-%time%", langNumDE, "%date%-%time%"},
      {"ordner/neu", langNumEN, "ordner/neu"},
      {"<keep>/%ordner%", langNumPL, "<keep>/%folder%"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslatePattern(c.text, c.language), c.expected) << c.text << " into " << c.language;
}

// A profile replaces the items of all three boxes and the values it selects; AllowCustomFormat
// tells whether a format outside the list may be typed.
TEST_F(SaveSettingsContainerTest, ProfilesFillTheBoxesInTheCurrentLanguage) {
  TSaveSettingsContainer ssc(clock_);
  ssc.SetStorageProfile(spTextDefFromFile);
  EXPECT_TRUE(ssc.AllowCustomFormat());
  EXPECT_EQ(ssc.FolderBox().Items, (TStrArray{"<keep>", "%folder%/new", "%folder%/%yyyy%-%mm%-%dd%"}));
  EXPECT_EQ(ssc.NameBox().Items.size(), 8u);
  EXPECT_EQ(ssc.NameBox().Items[6], "%yyyy%-%mm%-%dd%");
  EXPECT_EQ(ssc.FormatBox().Items, (TStrArray{"<keep>", "TXT", "DAT"}));
  EXPECT_EQ(ssc.ValFolder(), "<keep>");
  EXPECT_EQ(ssc.ValName(), "%name%-1");
  EXPECT_EQ(ssc.ValFormat(), "<keep>");

  // SetLanguage translates the box items and the current values alike.
  ssc.SetLanguage(langNumDE);
  EXPECT_EQ(ssc.FolderBox().Items[1], "%ordner%/neu");
  EXPECT_EQ(ssc.ValFolder(), "<beibehalten>");
  // Since the language is still German, the new profile's name items come in German. This profile
  // has no folder items, 29 formats with descriptions and a 25-line drop-down, and it keeps the
  // earlier name value because it selects nothing in the name box.
  ssc.SetStorageProfile(spImgAllNew);
  EXPECT_FALSE(ssc.AllowCustomFormat());
  EXPECT_TRUE(ssc.FolderBox().Items.empty());
  EXPECT_EQ(ssc.NameBox().Items, (TStrArray{"%jjjj%-%mm%-%tt%", "%hh%-%ii%-%ss%"}));
  ASSERT_EQ(ssc.FormatBox().Items.size(), 29u);
  EXPECT_EQ(ssc.FormatBox().Items[28], "TGA - TrueVision Targa Image");
  EXPECT_EQ(ssc.FormatBox().DropDownCount, 25);
  EXPECT_EQ(ssc.ValFormat(), "JPG");
  EXPECT_EQ(ssc.ValName(), "%name%-1");  // nothing selected in the name box

  // The custom profile also has 29 formats.
  ssc.SetStorageProfile(spCustom);
  EXPECT_EQ(ssc.FormatBox().Items.size(), 29u);
  ssc.SetStorageProfile(spTextAndImgDefNew);
  // This short list has a DropDownCount of 0, unlike the 25 for the long list.
  EXPECT_EQ(ssc.FormatBox().Items, (TStrArray{"TXT", "DAT", "JPG", "PNG", "BMP"}));
  EXPECT_EQ(ssc.FormatBox().DropDownCount, 0);
}

TEST_F(SaveSettingsContainerTest, SettingsSavedInOneLanguageLoadInAnother) {
  TSaveSettingsContainer german(clock_);
  german.SetStorageProfile(spTextDefFromFile);
  german.SetLanguage(langNumDE);
  german.ChangeFolderByUser("%ordner%/neu");
  german.SetOptOpenFileAfterCreating(true);
  TDocINI doc;
  german.SaveSettings(doc, "storage");
  // The folder and format are saved in the language they were entered in, with CRLF line ends and
  // each flag written as 0 or 1.
  EXPECT_EQ(doc.ToText(),
            "[storage]\r\nfolder=%ordner%/neu\r\nname=%name%-1\r\nformat=<beibehalten>\r\n"
            "overwrite_file=0\r\ndelete_original_file=0\r\nopen_file_after_creating=1\r\n");

  TSaveSettingsContainer english(clock_);
  english.SetStorageProfile(spTextDefFromFile);
  english.SetLanguage(langNumEN);
  english.SetOptOverwriteFile(true);
  // With the overwrite choice hidden, SaveSettings writes no overwrite_file key and LoadSettings
  // ignores one, so the true set here survives the saved 0.
  english.SetShowOverwriteFile(false);
  // Loading into English translates the German patterns back, as the next checks show.
  english.LoadSettings(doc, "storage");
  EXPECT_EQ(english.ValFolder(), "%folder%/new");
  EXPECT_EQ(english.ValFormat(), "<keep>");
  EXPECT_TRUE(english.OptOpenFileAfterCreating());
  EXPECT_TRUE(english.OptOverwriteFile());  // without its choice neither saved nor loaded

  TDocINI partial;
  english.SaveSettings(partial, "storage");
  EXPECT_EQ(partial.ReadString("storage", "overwrite_file", "missing"), "missing");
  // A section with only a name key: LoadSettings changes only the values whose keys are present.
  ASSERT_TRUE(partial.FromText("[storage]\r\nname=%num%\r\n"));
  english.LoadSettings(partial, "storage");
  EXPECT_EQ(english.ValName(), "%num%");
  EXPECT_EQ(english.ValFolder(), "%folder%/new");  // a missing key leaves the value
}

// A flag changes only for "0" or "1"; "yes", "2" and an empty value leave each of the three
// options as it was, checked from both starting values.
TEST_F(SaveSettingsContainerTest, FlagsThatAreNeitherZeroNorOneKeepTheirValue) {
  for (const bool current : {true, false}) {
    TSaveSettingsContainer ssc(clock_);
    ssc.SetOptOverwriteFile(current);
    ssc.SetOptDeleteOriginalFile(current);
    ssc.SetOptOpenFileAfterCreating(current);
    TDocINI doc;
    ASSERT_TRUE(
        doc.FromText("[storage]\r\noverwrite_file=yes\r\ndelete_original_file=2\r\n"
                     "open_file_after_creating=\r\n"));
    ssc.LoadSettings(doc, "storage");
    EXPECT_EQ(ssc.OptOverwriteFile(), current);
    EXPECT_EQ(ssc.OptDeleteOriginalFile(), current);
    EXPECT_EQ(ssc.OptOpenFileAfterCreating(), current);
  }
}

// A folder made for an earlier target is not assumed to still exist: after it is removed, the next
// call with createFolder true makes it again.
TEST_F(SaveSettingsContainerTest, TargetFolderRemovedAfterAnEarlierTargetIsMadeAgain) {
  TempDir dir;
  TSaveSettingsContainer ssc(clock_);
  ssc.SetValFolder(dir / "out");
  std::string target;
  ASSERT_TRUE(ssc.GetTargetFilePath(dir / "a.txt", target, true));
  ASSERT_TRUE(IsFolder(dir / "out"));
  std::filesystem::remove(dir / "out");
  EXPECT_TRUE(ssc.GetTargetFilePath(dir / "b.txt", target, true));
  // Under the default patterns, the name %name%-1 and the kept extension give b-1.txt inside the
  // folder value.
  EXPECT_EQ(target, dir / "out/b-1.txt");
  EXPECT_TRUE(IsFolder(dir / "out"));
}

TEST_F(SaveSettingsContainerTest, ResetOptionsAndUserChanges) {
  TSaveSettingsContainer ssc(clock_);
  int changes = 0;
  int displays = 0;
  // Each Change…ByUser call fires OnChange once with this container as sender.
  ssc.OnChange = [&](TSaveSettingsContainer& sender) {
    EXPECT_EQ(&sender, &ssc);
    ++changes;
  };
  ssc.OnDisplayChange = [&](TSaveSettingsContainer&) { ++displays; };
  // Only the part before " - " becomes the format value, as the check below shows.
  ssc.ChangeFormatByUser("TXT - Text file");
  ssc.ChangeFolderByUser("out");
  ssc.ChangeOverwriteByUser(true);
  ssc.ChangeDeleteOriginalFileByUser(true);
  ssc.ChangeOpenFileAfterCreatingByUser(true);
  EXPECT_EQ(changes, 5);
  EXPECT_EQ(displays, 0);  // the view already shows what the user did
  EXPECT_EQ(ssc.ValFormat(), "TXT");

  // ResetOptions sets the option flags back to their defaults (overwrite to false here), but skips
  // an option whose control is hidden. It leaves folder, name and format alone and fires no
  // OnChange.
  ssc.SetShowDeleteOriginalFile(false);
  ssc.DefaultOptOverwriteFile = false;
  ssc.ResetOptions();
  EXPECT_FALSE(ssc.OptOverwriteFile());
  EXPECT_FALSE(ssc.OptOpenFileAfterCreating());
  EXPECT_TRUE(ssc.OptDeleteOriginalFile());  // its control is hidden
  EXPECT_EQ(ssc.ValFolder(), "out");
  EXPECT_EQ(ssc.ValName(), "%name%-1");
  EXPECT_EQ(ssc.ValFormat(), "TXT");
  EXPECT_EQ(changes, 5);
}

// The new-file choices are out of use only while overwriting is both chosen and shown.
TEST_F(SaveSettingsContainerTest, NewFileOptionsAreOutOfUseWhileOverwriting) {
  TSaveSettingsContainer ssc(clock_);
  EXPECT_TRUE(ssc.NewFileOptionsEnabled());
  ssc.ChangeOverwriteByUser(true);
  EXPECT_FALSE(ssc.NewFileOptionsEnabled());
  ssc.SetShowOverwriteFile(false);  // the choice is gone, so a new file is always made
  EXPECT_TRUE(ssc.NewFileOptionsEnabled());
  ssc.SetShowOverwriteFile(true);
  ssc.SetOptOverwriteFile(false);
  EXPECT_TRUE(ssc.NewFileOptionsEnabled());
}

TEST_F(SaveSettingsContainerTest, FormatEntryAndFolderPickerStart) {
  TSaveSettingsContainer ssc(clock_);
  ssc.SetStorageProfile(spImgAllFromFile);
  // FormatBoxIndex finds the value among the items by the part before the description; it gives -1
  // when no item has it.
  EXPECT_EQ(ssc.FormatBoxIndex(), 0);  // <keep>
  ssc.ChangeFormatByUser("PNG - Portable Network Graphics");
  EXPECT_EQ(ssc.FormatBoxIndex(), 2);
  ssc.SetValFormat("XYZ");
  EXPECT_EQ(ssc.FormatBoxIndex(), -1);

  TempDir dir;
  test::WriteFile(dir / "file.txt", "x");
  // FolderPickerStart gives the folder value only when it names an existing folder, and an empty
  // string for a missing path, a file or a keep word.
  for (const auto& [folder, start] :
       {std::pair{dir.Path(), dir.Path()}, std::pair{dir / "missing", std::string()},
        std::pair{dir / "file.txt", std::string()}, std::pair{std::string("<keep>"), std::string()}}) {
    ssc.SetValFolder(folder);
    EXPECT_EQ(ssc.FolderPickerStart(), start) << folder;
  }
}

// SetFromTargetPath takes folder, name and extension from a path that has an extension. A path
// with no folder leaves <keep> for the folder, and a path without an extension, including a hidden
// file, changes nothing and returns false.
TEST_F(SaveSettingsContainerTest, FromTargetPath) {
  struct Case {
    const char* path;
    bool result;
    const char* folder;
    const char* name;
    const char* format;
  } cases[] = {
      {"/data/out/report.csv", true, "/data/out", "report", "csv"},
      {"report.csv", true, "<keep>", "report", "csv"},
      {"/data/out/README", false, "<keep>", "%name%-1", "<keep>"},
      {"/data/out/.bashrc", false, "<keep>", "%name%-1", "<keep>"},
  };
  for (const auto& c : cases) {
    TSaveSettingsContainer ssc(clock_);
    EXPECT_EQ(ssc.SetFromTargetPath(c.path), c.result) << c.path;
    EXPECT_EQ(ssc.ValFolder(), c.folder) << c.path;
    EXPECT_EQ(ssc.ValName(), c.name) << c.path;
    EXPECT_EQ(ssc.ValFormat(), c.format) << c.path;
  }
}

// Every caption comes from the loaded language's text table, and the format caption's wording
// depends on CaptionFormatSpr.
TEST_F(SaveSettingsContainerTest, CaptionsFollowTheLanguage) {
  struct Case {
    TCaptionFormatSpr kind;
    const char* caption;
  } cases[] = {
      {capFormat, "Format:"},
      {capFileExtension, "File Extension:"},
      {capFormatAndFileExt, "Format/File Extension:"},
  };
  for (const auto& c : cases) {
    TSaveSettingsContainer ssc(clock_);
    ssc.CaptionFormatSpr = c.kind;
    ssc.SetLanguage(langNumEN);
    EXPECT_EQ(ssc.CaptionFormat(), c.caption);
    EXPECT_EQ(ssc.CaptionOverwriteFile(), "Overwrite original File");
    EXPECT_EQ(ssc.CaptionSaveAsNewFile(), "Save as new File:");
    EXPECT_EQ(ssc.CaptionFolder(), "Folder:");
    EXPECT_EQ(ssc.CaptionName(), "Name:");
    EXPECT_EQ(ssc.CaptionOpenFileAfterCreating(), "Open file after creating");
    EXPECT_EQ(ssc.CaptionDeleteOriginalFile(), "Delete original File");
  }

  // A word for "File Extension" longer than 17 bytes gives way to the short one.
  TStrArray texts(kTextTableSize);
  texts[64] = "Format";
  texts[207] = "Dateinamenerweiterung";
  texts[59] = "Endung";
  ReplaceTextTable(std::move(texts));
  TSaveSettingsContainer ssc(clock_);
  ssc.CaptionFormatSpr = capFormatAndFileExt;
  ssc.SetLanguage(langNumDE);
  EXPECT_EQ(ssc.CaptionFormat(), "Format/Endung:");
}

}  // namespace
}  // namespace kalvora
