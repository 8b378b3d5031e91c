#include <gtest/gtest.h>

#include <string>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/filelist/CellText.h"

namespace kalvora {
namespace {

std::string Cell(TFileListViewColumnType type, const TFileListViewItem& item,
                 const TFileListInfoArrays& infos, const TCellFormat& format, int32_t itemIndex = 0) {
  TFileListViewColumnInfo column;
  column.ColumnType = type;
  std::string out;
  AppendCellText(out, column, item, itemIndex, infos, format);
  return out;
}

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
  item.FileSize = 1536;
  item.FileDate = 45356 + 0.5;
  item.DateModified = 45356 + 0.5;
  item.DateCreated = 45000;
  item.PathLength = 24;
  item.FolderLevel = 3;
  item.ReadOnly = true;
  item.Status = fsSavingFailed;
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
      {flvColImageWidth, " "},
      {flvColCombinedAspectRatio, " "},
      {flvColAudioArtist, " "},
      {flvColAttributeLink, " "},
      {flvColCheckSumMD5, " "},
      {flvColCombinedDuration, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(c.type, item, infos, format, 7), c.text) << c.type;

  TFileListViewItem folder = item;
  folder.IsFolder = true;
  folder.Category = 0;
  EXPECT_EQ(Cell(flvColType, folder, infos, format), "Folder");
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
  for (const Case& c : cases) {
    item.Status = c.status;
    EXPECT_EQ(Cell(flvColStatus, item, infos, format), c.text) << c.status;
  }
}

TEST(CellText, InformationRecords) {
  TFileListInfoArrays infos;
  TFileListViewItem item;
  item.TextInfoIndex = 1;
  item.FolderInfoIndex = 0;
  item.ImageInfoIndex = 0;
  item.AudioInfoIndex = 0;
  item.VideoInfoIndex = 0;
  item.DocumentInfoIndex = 0;
  item.AttributeInfoIndex = 0;
  item.CheckSumInfoIndex = 0;
  infos.Text.resize(2);
  infos.Text[1] = {true, cpUTF8, lbCRLF, 12, 345, 67, true, "x"};
  infos.Folder.push_back({10, 4, 3, 2, 2});
  infos.Image.push_back({true, 1366, 768, 1.78, 24, 1, 0, 72, 1, "x"});
  infos.Audio.push_back(
      {true, "Artist", "Title", "", "7", "1999", "", "", acStereo, 44100, 192, 3725.4, "x"});
  infos.Video.push_back({true, 1920, 1080, 61.5, 29.97, "x"});
  infos.Document.push_back({true, 12, "Author", "Doc", "x"});
  infos.Attribute.push_back({true, "/target", 0, "x"});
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
      {flvColImageWidth, "1366"},
      {flvColImageAspectRatio, "1.78"},
      {flvColImageResHoriz, " "},  // 0 is blank
      {flvColImageResVert, "72"},
      {flvColCombinedWidth, "1366"},  // the image wins over the video
      {flvColAudioTrack, "7"},
      {flvColAudioAlbum, " "},
      {flvColAudioDuration, "01:02:05"},
      {flvColAudioSampleRate, "44100 Hz"},
      {flvColAudioBitRate, "192 kb/s"},
      {flvColAudioChannels, "Stereo"},
      {flvColCombinedDuration, "01:02:05"},
      {flvColVideoAspectRatio, "16:9"},
      {flvColVideoDuration, "01:02"},
      {flvColVideoFPS, "29.97"},
      {flvColDocumentPageCount, "12"},
      {flvColDocumentAuthor, "Author"},
      {flvColAttributeLink, "/target"},
      {flvColAttributeRating, "0"},
      {flvColCheckSumCRC32B, "CBF43926"},
      {flvColCheckSumMD5, " "},  // not computed yet
  };
  for (const Case& c : cases) EXPECT_EQ(Cell(c.type, item, infos, format), c.text) << c.type;

  // A pending text record shows its initial values.
  item.TextInfoIndex = 0;
  EXPECT_EQ(Cell(flvColTextEncoding, item, infos, format), "US-ASCII");
  EXPECT_EQ(Cell(flvColTextLineCount, item, infos, format), "0");
  EXPECT_EQ(Cell(flvColTextBOM, item, infos, format), "No");
}

TEST(CellText, CustomColumns) {
  TFileListViewItem item;
  item.CustomStrColumns = {"first", "second"};
  item.CustomIntColumns = {3725};
  const TFileListInfoArrays infos;
  const TCellFormat format = EnglishFormat();
  TFileListViewColumnInfo column;
  column.ColumnType = flvColCustomStr;
  column.SubIndex = 1;
  std::string out;
  AppendCellText(out, column, item, 0, infos, format);
  EXPECT_EQ(out, "second");

  struct Case {
    TFileListViewFormatType format;
    int64_t value;
    const char* text;
  } cases[] = {
      {flvFormatDefault, 3725, "3725"},
      {flvFormatShowOption, 1, "one"},
      {flvFormatShowOption, 2, "2"},
      {flvFormatSecToHMS, 3725, "01:02:05"},
      {flvFormatSecToMSorHMS, 125, "02:05"},
      {flvFormatBytesToBestUnit, 1536, "1.500 KB"},
      {flvFormatLeadingZeros2, 5, "05"},
      {flvFormatLeadingZeros3, 5, "005"},
      {flvFormatLeadingZeros4, 5, "0005"},
      {flvFormatPercentFromInt, 42, "42 %"},
      {flvFormatFileDate, int64_t{(41 << 9) | (6 << 5) | 15} << 16, "15.06.2021 00:00:00"},
  };
  column.ColumnType = flvColCustomInt;
  column.SubIndex = 0;
  column.Options = {"zero", "one"};
  for (const Case& c : cases) {
    column.FormatType = c.format;
    item.CustomIntColumns[0] = c.value;
    out.clear();
    AppendCellText(out, column, item, 0, infos, format);
    EXPECT_EQ(out, c.text) << c.format;
  }
}

}  // namespace
}  // namespace kalvora
