/*
 * Checks the text each file-list column shows for an item. A Cell helper builds a one-column
 * description and asks AppendCellText for that item, its information records and a number and date
 * format. Item columns read the item itself; information columns look their record up through the
 * item's index into TFileListInfoArrays and fall back to placeholders when there is none; dynamic
 * columns ask a fetch callback. A last test walks every column type and checks that its
 * descriptor, stored key and sort key agree with whether the list offers that type.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/filelist/CellText.h"
#include "core/filelist/ColumnDescriptors.h"

namespace kalvora {
namespace {

// Builds only the column type, so every other column field keeps its default; itemIndex defaults
// to 0 for columns that ignore it.
std::string Cell(TFileListViewColumnType type, const TFileListViewItem& item,
                 const TFileListInfoArrays& infos, const TCellFormat& format, int32_t itemIndex = 0) {
  TFileListViewColumnInfo column;
  column.ColumnType = type;
  std::string out;
  AppendCellText(out, column, item, itemIndex, infos, format);
  return out;
}

// Comma groups thousands and a dot marks decimals, which fixes the expected texts below.
TCellFormat EnglishFormat() {
  TCellFormat format;
  format.Number = {",", "."};
  format.DateFormat = "dd.mm.yyyy hh:nn:ss";
  return format;
}

TEST(CellText, ItemColumns) {
  TFileListViewItem item;
  item.FileName = "notes.txt";
  item.FilePath = "/home/ann/docs/notes.txt";
  item.FileType = "TXT";
  item.Category = 1;
  // 1536 bytes is 1.5 KB, shown with three decimals as "1.500 KB".
  item.FileSize = 1536;
  // The half-day fraction appears as the 12:00:00 time of day in the expected date texts.
  item.FileDate = 45356 + 0.5;
  item.DateModified = 45356 + 0.5;
  item.DateCreated = 45000;
  item.PathLength = 24;
  item.FolderLevel = 3;
  item.ReadOnly = true;
  item.Status = fsSavingFailed;
  // Empty arrays: the information columns below have no record and show their fallback texts.
  const TFileListInfoArrays infos;
  const TCellFormat format = EnglishFormat();
  struct Case {
    TFileListViewColumnType type;
    const char* text;
  } cases[] = {
      {flvColName, "notes.txt"},
      {flvColExt, "TXT"},
      {flvColType, "Text"},
      {flvColSize, "1.500 KB"},
      {flvColDate, "05.03.2024 12:00:00"},
      {flvColDateModified, "05.03.2024 12:00:00"},
      {flvColDateCreated, "15.03.2023 00:00:00"},
      {flvColPath, "/home/ann/docs/notes.txt"},
      {flvColFolder, "docs"},
      {flvColNumbering, "8"},
      {flvColPathLength, "24"},
      {flvColFolderLevel, "3"},
      {flvColAttributeHidden, "No"},
      {flvColAttributeReadOnly, "Yes"},
      {flvColStatus, "Error - Saving Failed"},
      // Information columns without a record.
      {flvColTextEncoding, "BINARY"},
      {flvColTextEncodingWithBOM, "BINARY"},
      {flvColTextBOM, "0"},
      {flvColTextLineBreakType, "UNKNOWN"},
      {flvColTextLineCount, "0"},
      {flvColTextCharCount, "0"},
      {flvColTextWordCount, "0"},
      {flvColFileCountAll, " "},
      {flvColAttributeLink, " "},
      {flvColCheckSumMD5, " "},
      // Types the list does not offer show nothing.
      {flvColCustomStr, ""},
      {flvColCustomInt, ""},
      {flvColNone, ""},
  };
  // The item index 7 is passed so the numbering column can show it plus one, as "8".
  for (const Case& c : cases) EXPECT_EQ(Cell(c.type, item, infos, format, 7), c.text) << c.type;

  TFileListViewItem folder = item;
  folder.IsFolder = true;
  folder.Category = 0;
  EXPECT_EQ(Cell(flvColType, folder, infos, format), "Folder");
  // A path directly under the root has no parent name, so the folder column is empty.
  folder.FilePath = "/top";
  EXPECT_EQ(Cell(flvColFolder, folder, infos, format), "");
}

TEST(CellText, StatusTexts) {
  const TCellFormat format = EnglishFormat();
  TFileListViewItem item;
  const TFileListInfoArrays infos;
  struct Case {
    int32_t status;
    const char* text;
  } cases[] = {
      {0, "New"},
      {1, "Modified"},
      {2, "Not Modified"},
      {3, "Error"},
      {4, "Error - File not found"},
      {5, "Error - Invalid Filename"},
      {6, "Error - File already exists"},
      {7, "Error - Loading Failed"},
      {8, "Error - Processing Failed"},
      {9, "Error - Saving Failed"},
      {10, "?"},
      {12, "?"},
      {-1, "?"},
  };
  // Statuses 0 to 9 map to fixed texts; any other value, above or below, shows "?".
  for (const Case& c : cases) {
    item.Status = c.status;
    EXPECT_EQ(Cell(flvColStatus, item, infos, format), c.text) << c.status;
  }
}

TEST(CellText, InformationRecords) {
  TFileListInfoArrays infos;
  TFileListViewItem item;
  // TextInfoIndex 1 picks the second text record, leaving the first one as it was after resize.
  item.TextInfoIndex = 1;
  item.FolderInfoIndex = 0;
  item.AttributeInfoIndex = 0;
  item.CheckSumInfoIndex = 0;
  infos.Text.resize(2);
  infos.Text[1] = {true, cpUTF8, lbCRLF, 12, 345, 67, true, "x"};
  infos.Folder.push_back({10, 4, 3, 2, 2});
  infos.Attribute.push_back({true, "/target", 0, "x"});
  // Only the CRC32B slot is filled, so the MD5 column shows a single space.
  infos.CheckSum.emplace_back().Digests[csCRC32B] = "CBF43926";
  const TCellFormat format = EnglishFormat();
  struct Case {
    TFileListViewColumnType type;
    const char* text;
  } cases[] = {
      {flvColTextEncoding, "UTF-8"},
      {flvColTextEncodingWithBOM, "UTF-8 BOM"},
      {flvColTextBOM, "Yes"},
      {flvColTextLineBreakType, "CRLF"},
      {flvColTextLineCount, "12"},
      {flvColTextCharCount, "345"},
      {flvColTextWordCount, "67"},
      {flvColFileCountAll, "10"},
      {flvColFileCountDirect, "4"},
      {flvColFolderCountAll, "3"},
      {flvColFolderCountDirect, "2"},
      {flvColFolderDeepness, "2"},
      {flvColAttributeLink, "/target"},
      {flvColAttributeRating, "0"},
      {flvColCheckSumCRC32B, "CBF43926"},
      {flvColCheckSumMD5, " "},  // not computed yet
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(c.type, item, infos, format), c.text) << c.type;

  // A pending text record shows its initial values.
  item.TextInfoIndex = 0;
  // The record made by resize shows US-ASCII, 0 and No, unlike the empty arrays earlier, which
  // gave BINARY, 0 and "0".
  EXPECT_EQ(Cell(flvColTextEncoding, item, infos, format), "US-ASCII");
  EXPECT_EQ(Cell(flvColTextLineCount, item, infos, format), "0");
  EXPECT_EQ(Cell(flvColTextBOM, item, infos, format), "No");
}

TEST(CellText, DynamicColumnsAskTheOwner) {
  TFileListViewItem item;
  item.FilePath = "/a/b.txt";
  const TFileListInfoArrays infos;
  const TCellFormat format = EnglishFormat();
  TFileListViewColumnInfo column;
  column.ColumnType = flvColCustomDynamicContent;
  column.SubIndex = 3;
  std::string out;
  // Without a fetch callback the dynamic column cannot get a text and shows "?".
  AppendCellText(out, column, item, 5, infos, format);
  EXPECT_EQ(out, "?");  // no owner handler
  // The callback receives the item index and the column's SubIndex, so 5 and 3 give "5/3".
  const TDynamicTextFetch fetch = [](int32_t index, int32_t fetchId) {
    return std::to_string(index) + "/" + std::to_string(fetchId);
  };
  out.clear();
  AppendCellText(out, column, item, 5, infos, format, &fetch);
  EXPECT_EQ(out, "5/3");
}

// One descriptor per column type: every offered type has caption facts, a stored key that parses
// back to it, a cell function and exactly the sort key of its kind; the others have none of these.
TEST(CellText, DescriptorTableIsComplete) {
  int offered = 0;
  // Walks every type value, both ends included, so a type added to the enum without a descriptor
  // fails here.
  for (int t = flvColNone; t <= flvColMax; ++t) {
    const auto type = static_cast<TFileListViewColumnType>(t);
    const TColumnDescriptor& d = ColumnDescriptor(type);
    // Image-to-document and combined media columns are never offered.
    const bool media = (t >= flvColImageWidth && t <= flvColDocumentPageCount) ||
                       (t >= flvColCombinedWidth && t <= flvColCombinedDuration);
    const bool expected =
        t != flvColNone && t != flvColMax && t != flvColCustomStr && t != flvColCustomInt && !media;
    ASSERT_EQ(IsOfferedColumn(type), expected) << t;
    if (!expected) {
      EXPECT_EQ(d.TextKey, nullptr) << t;
      EXPECT_EQ(d.IntKey, nullptr) << t;
      EXPECT_EQ(d.FloatKey, nullptr) << t;
      continue;
    }
    ++offered;
    // An offered type has exactly one sort key function, and its SortKind names that same kind.
    const int keys = (d.TextKey != nullptr) + (d.FloatKey != nullptr) + (d.IntKey != nullptr);
    EXPECT_EQ(keys, 1) << t;
    EXPECT_EQ(d.SortKind == TSortKeyKind::Text, d.TextKey != nullptr) << t;
    EXPECT_EQ(d.SortKind == TSortKeyKind::Float, d.FloatKey != nullptr) << t;
    TFileListViewColumnType parsed = flvColNone;
    int32_t subIndex = -1;
    // Keys are written with sub index 2; only the dynamic content column keeps it when parsed
    // back, the others parse to 0.
    ASSERT_TRUE(ParseColumnKey(ColumnKey(type, 2), parsed, subIndex)) << t;
    EXPECT_EQ(parsed, type);
    EXPECT_EQ(subIndex, type == flvColCustomDynamicContent ? 2 : 0);
    // The dynamic content column is left out here, since it may have no fixed caption or width.
    if (type != flvColCustomDynamicContent) {
      EXPECT_GT(d.Width, 0) << t;
      EXPECT_NE(std::string(d.Caption), "") << t;
      EXPECT_NE(d.CaptionText, 0) << t;
    }
  }
  // The count pins how many types are offered, so offering or withdrawing a type must update it.
  EXPECT_EQ(offered, 39);
  // Keys of types that are not offered are unknown keys; a type without a key is stored "unknown".
  TFileListViewColumnType parsed = flvColNone;
  int32_t subIndex = 0;
  // The key of a media type that is not offered is refused, as is a custom one.
  EXPECT_FALSE(ParseColumnKey("image_width", parsed, subIndex));
  EXPECT_FALSE(ParseColumnKey("str0", parsed, subIndex));
  // A type with no key of its own is stored as "unknown".
  EXPECT_EQ(ColumnKey(flvColAudioTitle, 0), "unknown");
  EXPECT_EQ(ColumnKey(flvColStatus, 0), "status");
}

}  // namespace
}  // namespace kalvora
