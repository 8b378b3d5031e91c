/*
 * Exercises the file list's export to and import from plain list files, and the text settings for
 * columns, widths and filters that it saves to and loads from a TDocINI section. The fixture
 * writes three small files into a temporary folder. Each test gets a TFileList built with no
 * listener and a fixed locale. The tests check the exported line format, how import copes with
 * other encodings and blank space, list files that name each other, column key parsing, and a
 * save-then-load round trip into a second list.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/DocINI.h"
#include "core/filelist/FileListExport.h"
#include "core/filelist/ListSettings.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::Names;

class FileListExportTest : public ::testing::Test {
 protected:
  FileListExportTest() {
    // Each file holds its own name as text, so every file is non-empty.
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) test::WriteFile(dir / name, name);
  }

  test::TempDir dir;
  // Declared after dir, so the list is destroyed before the temporary folder.
  TFileList list{nullptr, test::FixedLocale()};
};

TEST_F(FileListExportTest, ExportWritesOnePathPerLineWithCrLf) {
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) list.AddPath(dir / name, false);
  ASSERT_TRUE(list.ExportFileList(dir / "out.filelist"));
  // Every path, the last included, ends in CR LF, so three items give three terminated lines.
  EXPECT_EQ(test::ReadFile(dir / "out.filelist"),
            dir / "one.txt" + "\r\n" + dir / "two.txt" + "\r\n" + dir / "three.txt" + "\r\n");
  list.RemoveAll();
  ASSERT_TRUE(list.ExportFileList(dir / "empty.filelist"));
  // An emptied list still exports successfully, as a zero-byte file.
  EXPECT_EQ(test::ReadFile(dir / "empty.filelist"), "");
  EXPECT_FALSE(list.ExportFileList(dir.Path()));  // a folder cannot be replaced
}

TEST_F(FileListExportTest, ImportAcceptsAnyEncodingAndLineBreak) {
  const std::string one = dir / "one.txt", two = dir / "two.txt";
  std::string utf16 = "\xFF\xFE";  // UTF-16LE with a byte order mark, CR line breaks
  // Each byte is followed by a zero byte to form UTF-16LE code units. The text mixes a leading
  // space, a trailing space and tab, an empty line, a missing file and the folder itself.
  for (const char c : " " + one + " \r\t" + two + "\r\r" + dir / "missing.txt" + "\r" + dir.Path() + "\r") {
    utf16 += c;
    utf16 += '\0';
  }
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf-8, crlf, blanks around paths", "  " + one + "\t\r\n\r\n" + two + " \r\n"},
      {"utf-16 with bom", utf16},
      {"lf, no final break", one + "\n" + two},
  };
  for (const Case& c : cases) {
    list.RemoveAll();
    test::WriteFile(dir / "in.txt", c.bytes);
    ASSERT_TRUE(list.ImportFileList(dir / "in.txt", true)) << c.name;
    // In every encoding the blank lines, the missing file and the folder line drop out, and only
    // the two existing files stay.
    EXPECT_EQ(Names(list), (TStrArray{"one.txt", "two.txt"})) << c.name;
    EXPECT_EQ(list.RowCount(), 2) << c.name;
  }
  // A list file that does not exist makes the import fail.
  EXPECT_FALSE(list.ImportFileList(dir / "no-such.filelist", true));
}

TEST_F(FileListExportTest, RoundTripAndListFilesDroppedOnTheList) {
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) list.AddPath(dir / name, false);
  // The exported file gets a .FileList suffix, and AddPath below treats it as a list file.
  ASSERT_TRUE(list.ExportFileList(dir / "saved.FileList"));
  list.RemoveAll();
  // Adding a list file imports it first, then adds the list file itself like any other file.
  list.AddPath(dir / "saved.FileList", true);
  EXPECT_EQ(Names(list), (TStrArray{"one.txt", "two.txt", "three.txt", "saved.FileList"}));

  list.RemoveAll();
  // With AllowFileListImport off, the same path is added only as an ordinary file.
  list.AllowFileListImport = false;
  list.AddPath(dir / "saved.FileList", true);
  EXPECT_EQ(Names(list), TStrArray{"saved.FileList"});
}

TEST_F(FileListExportTest, ListsNamingThemselvesAreReadOnce) {
  const std::string a = dir / "a.filelist", b = dir / "b.filelist";
  // a names b, itself and one.txt. b names a again and two.txt, so the two lists form a cycle.
  test::WriteFile(a, b + "\r\n" + a + "\r\n" + dir / "one.txt" + "\r\n");
  test::WriteFile(b, a + "\r\n" + dir / "two.txt" + "\r\n");
  // Duplicates are refused, so each list file that is added as an item appears only once.
  list.AllowDublicates = false;
  ASSERT_TRUE(list.ImportFileList(a, true));
  TStrArray names = Names(list);
  // Sorted because the order in which the nested lists are expanded is not part of the test.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (TStrArray{"a.filelist", "b.filelist", "one.txt", "two.txt"}));
}

TEST(ListSettings, ColumnsValueParsing) {
  TFileListColumns columns;
  // Clear empties the catalogue, so only the five columns added below exist.
  columns.Clear();
  for (TFileListViewColumnType type : {flvColPath, flvColSize, flvColName, flvColExt, flvColStatus})
    columns.AddColumn(type, true, 80);
  // foo names no column and path=x has no number, yet the value is accepted. Both entries are
  // ignored, so path keeps its earlier visibility.
  ASSERT_TRUE(ApplyColumnsSetting(columns, "name=1|size=0|foo=1|path=x"));
  TStrArray keys;
  for (const int index : columns.ChooserList()) {
    const TFileListViewColumnInfo& info = columns.ColumnInfos()[index];
    keys.push_back(ColumnKey(info.ColumnType, info.SubIndex) + (info.Visible ? "+" : "-"));
  }
  // Named columns first, then the others in catalogue order with their visibility.
  EXPECT_EQ(keys, (TStrArray{"name+", "size-", "ext+", "path+", "status+"}));
  // Position follows the chooser order: size, listed second after name, gets 1.
  EXPECT_EQ(columns.ColumnInfos()[columns.ChooserList()[1]].Position, 1);
  // Written back, the setting lists every column, including those the input left out, each as
  // key=1 or key=0.
  EXPECT_EQ(ColumnsSettingText(columns), "name=1|size=0|ext=1|path=1|status=1");
  // A value with entries that lack '=' and an entry with an empty key is refused.
  EXPECT_FALSE(ApplyColumnsSetting(columns, "name=1|size=0|bad|=1|ext"));  // nothing changes

  struct Case {
    const char* value;
    bool changed;
    const char* widths;
  } cases[] = {
      {"name=200|size=80", true, "name=200"},
      {"name=200", false, "name=200"},
      {"size=x|foo=5|name", false, "name=200"},
      {"status=0|name=80", true, "status=0"},
  };
  // The widths text lists only columns whose width differs from the 80 they were added with.
  // size=80 changes nothing, repeating name=200 reports no change, and an input of only malformed
  // entries changes nothing. The last case moves name back to 80 and sets status to 0.
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyColumnWidthsSetting(columns, c.value), c.changed) << c.value;
    EXPECT_EQ(ColumnWidthsSettingText(columns), c.widths) << c.value;
  }
}

TEST(ListSettings, CustomColumnKeys) {
  struct Case {
    const char* key;
    bool known;
    TFileListViewColumnType type;
    int32_t subIndex;
  } cases[] = {
      {"dyn0", true, flvColCustomDynamicContent, 0},
      {"str12", false, flvColNone, 0},  // the owner's custom text and number columns are not offered
      {"int3", false, flvColNone, 0},
      {"audio_title", false, flvColNone, 0},  // no reader: not offered
      {"checksum_crc32b", true, flvColCheckSumCRC32B, 0},
      {"dyn", false, flvColNone, 0},
      {"dyn-1", false, flvColNone, 0},
      {"unknown", false, flvColNone, 0},
      {"Name", false, flvColNone, 0},
  };
  for (const Case& c : cases) {
    TFileListViewColumnType type = flvColNone;
    int32_t subIndex = 0;
    // Each known key is turned back into text and must give the same string. dyn without a number,
    // a negative index and a capitalised name are all refused.
    EXPECT_EQ(ParseColumnKey(c.key, type, subIndex), c.known) << c.key;
    if (c.known) {
      EXPECT_EQ(type, c.type) << c.key;
      EXPECT_EQ(subIndex, c.subIndex) << c.key;
      EXPECT_EQ(ColumnKey(type, subIndex), c.key);
    }
  }
  // flvColNone is written as unknown, but unknown is not parsed back, so an unset type is never
  // read in as a column.
  EXPECT_EQ(ColumnKey(flvColNone, 0), "unknown");
}

TEST_F(FileListExportTest, StoredListSettingsRoundTrip) {
  list.AllowColumnCustomization = true;
  list.ShowFilterOptOnlyTextFiles = true;
  list.ClearColumns();
  list.AddColumn(flvColName, true, 170);
  list.AddColumn(flvColStatus, true, 75);
  list.AddColumn(flvColCheckSumMD5, false, 100);
  list.AddColumn(flvColCustomDynamicContent, true, 150);
  list.FileNameFilter().SetFilter("rep.*", true, false);
  list.FileExtensionFilter().SetLists("*.txt;.Log", "");
  list.SearchSubDirectories = false;
  list.AddOnlyTextFiles = true;
  list.LastFolder = dir.Path();
  // Widens the first visible column, name, from 170 to 200. It is the only width that differs from
  // the width it was added with.
  list.SetVisibleColumnWidth(0, 200);

  TDocINI settings;
  // With false the widths are left out, so no columnwidths key exists until the call with true.
  list.SaveListSettings(settings, "filelist", false);
  std::string widths;
  EXPECT_FALSE(settings.TryReadString("filelist", "columnwidths", widths));
  list.SaveListSettings(settings, "filelist", true);
  EXPECT_EQ(settings.ReadString("filelist", "columns", ""), "name=1|status=1|checksum_md5=0|dyn0=1");
  EXPECT_EQ(settings.ReadString("filelist", "columnwidths", ""), "name=200");
  // The extension list *.txt;.Log is stored upper-cased and comma-separated, without the wildcard
  // or the dot.
  EXPECT_EQ(settings.ReadString("filelist", "filter_extension", ""), "TXT,LOG");
  EXPECT_EQ(settings.ReadString("filelist", "filter_name", ""), "rep.*");
  EXPECT_EQ(settings.ReadString("filelist", "onlytextfiles", ""), "1");

  TFileList other(nullptr, test::FixedLocale());
  other.AllowColumnCustomization = true;
  other.ShowFilterOptOnlyTextFiles = true;
  other.ClearColumns();
  other.AddColumn(flvColName, true, 170);
  other.AddColumn(flvColStatus, true, 75);
  other.AddColumn(flvColCheckSumMD5, false, 100);
  other.AddColumn(flvColCustomDynamicContent, true, 150);
  // Replaces the saved columns with a partial, reordered value, to check that loading fills in the
  // columns it omits.
  settings.WriteString("filelist", "columns", "checksum_md5=1|name=0");
  other.LoadListSettings(settings, "filelist");
  // The named columns come first in the given order, and status and dyn0 follow with their own
  // visibility.
  EXPECT_EQ(ColumnsSettingText(other.Columns()), "checksum_md5=1|name=0|status=1|dyn0=1");
  EXPECT_TRUE(other.ReadOutCheckSums());  // the visible MD5 column needs its reader
  // The width saved from the first list is applied to the second list's name column.
  EXPECT_EQ(ColumnWidthsSettingText(other.Columns()), "name=200");
  EXPECT_EQ(other.FileNameFilter().FilterStr, "rep.*");
  EXPECT_TRUE(other.FileNameFilter().FilterStrIsRegex);
  EXPECT_FALSE(other.FileNameFilter().FilterStrMatchCase);
  EXPECT_EQ(other.FileExtensionFilter().CurrentText(","), "TXT,LOG");
  EXPECT_FALSE(other.SearchSubDirectories);
  EXPECT_TRUE(other.AddOnlyTextFiles);
  EXPECT_EQ(other.LastFolder, dir.Path());

  // Missing keys keep the current values; a folder that does not exist is not taken.
  TDocINI sparse;
  // Only the start folder is given, and it names a folder that was never created.
  sparse.WriteString("filelist", "initialdir_search", dir / "gone");
  other.LoadListSettings(sparse, "filelist");
  EXPECT_EQ(other.LastFolder, dir.Path());
  EXPECT_EQ(other.FileNameFilter().FilterStr, "rep.*");
  EXPECT_FALSE(other.SearchSubDirectories);
}

}  // namespace
}  // namespace kalvora
