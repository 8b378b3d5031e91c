#include "core/filelist/CellText.h"

#include <charconv>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"

namespace kalvora {

namespace {

void AppendNumber(std::string& out, int64_t value) {
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  out.append(buffer, end);
}

template <typename Record>
const Record* RecordAt(const std::vector<Record>& records, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[index] : nullptr;
}

void AppendYesNo(std::string& out, bool value, const TCellTexts& texts) {
  out += value ? texts.Yes : texts.No;
}

void AppendCustomInt(std::string& out, const TFileListViewColumnInfo& column, int64_t value,
                     const TCellFormat& format) {
  switch (column.FormatType) {
    case flvFormatShowOption:
      if (value >= 0 && static_cast<uint64_t>(value) < column.Options.size())
        out += column.Options[value];
      else
        AppendNumber(out, value);
      return;
    case flvFormatSecToHMS:
      AppendSecondsHMS(out, value);
      return;
    case flvFormatSecToMSorHMS:
      AppendSecondsMSorHMS(out, value);
      return;
    case flvFormatBytesToBestUnit:
      AppendFileSize(out, value, format.Size, format.Number);
      return;
    case flvFormatFileDate:
      AppendDateTime(out, PackedFileDateToDateTime(value), format.DateFormat);
      return;
    case flvFormatLeadingZeros2:
      AppendLeadingZeros(out, value, 2);
      return;
    case flvFormatLeadingZeros3:
      AppendLeadingZeros(out, value, 3);
      return;
    case flvFormatLeadingZeros4:
      AppendLeadingZeros(out, value, 4);
      return;
    case flvFormatPercentFromInt:
      AppendNumber(out, value);
      out += " %";
      return;
    case flvFormatDefault:
      break;
  }
  AppendNumber(out, value);
}

void AppendTextInfo(std::string& out, TFileListViewColumnType type, const TFileListViewTextInfo* text) {
  if (text == nullptr) {
    switch (type) {
      case flvColTextEncoding:
      case flvColTextEncodingWithBOM:
        out += "BINARY";
        return;
      case flvColTextBOM:
      case flvColTextLineCount:
      case flvColTextCharCount:
      case flvColTextWordCount:
        out += '0';
        return;
      default:
        out += "UNKNOWN";
        return;
    }
  }
  switch (type) {
    case flvColTextEncoding:
      out += GetCodePageIsoName(text->CodePage);
      return;
    case flvColTextEncodingWithBOM:
      out += GetCodePageIsoNameWithBOM(text->CodePage, text->HasBOM);
      return;
    case flvColTextLineBreakType:
      out += GetLineBreakIsoName(text->LineBreak);
      return;
    case flvColTextLineCount:
      AppendNumber(out, text->LineCount);
      return;
    case flvColTextCharCount:
      AppendNumber(out, text->CharCount);
      return;
    default:
      AppendNumber(out, text->WordCount);
      return;
  }
}

}  // namespace

const std::string& StatusText(const TCellTexts& texts, int32_t status) {
  static const std::string kUnknown = "?";
  return status >= 0 && status < kStatusCodeCount ? texts.Status[status] : kUnknown;
}

std::string_view ContainingFolderName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return {};
  const std::string_view folder = path.substr(0, slash);
  return folder.substr(folder.rfind('/') + 1);
}

void AppendCellText(std::string& out, const TFileListViewColumnInfo& column, const TFileListViewItem& item,
                    int32_t itemIndex, const TFileListInfoArrays& infos, const TCellFormat& format) {
  const TFileListViewColumnType type = column.ColumnType;
  const TCellTexts& texts = format.Texts;
  if (type >= flvColTextEncoding && type <= flvColTextWordCount) {
    if (type == flvColTextBOM) {
      if (const auto* text = RecordAt(infos.Text, item.TextInfoIndex))
        AppendYesNo(out, text->HasBOM, texts);
      else
        out += '0';
      return;
    }
    AppendTextInfo(out, type, RecordAt(infos.Text, item.TextInfoIndex));
    return;
  }

  const auto* folder = RecordAt(infos.Folder, item.FolderInfoIndex);
  const auto* image = RecordAt(infos.Image, item.ImageInfoIndex);
  const auto* audio = RecordAt(infos.Audio, item.AudioInfoIndex);
  const auto* video = RecordAt(infos.Video, item.VideoInfoIndex);
  const auto* document = RecordAt(infos.Document, item.DocumentInfoIndex);
  const auto* attribute = RecordAt(infos.Attribute, item.AttributeInfoIndex);
  const auto* checkSum = RecordAt(infos.CheckSum, item.CheckSumInfoIndex);
  const size_t lengthBefore = out.size();

  switch (type) {
    case flvColName:
      out += item.FileName;
      break;
    case flvColExt:
      out += item.FileType;
      break;
    case flvColType:
      if (item.IsFolder)
        out += texts.Categories[0];
      else
        out += texts.Categories[item.Category > 0 && item.Category < kCategoryCount ? item.Category
                                                                                    : kCategoryCount - 1];
      break;
    case flvColSize:
      AppendFileSize(out, item.FileSize, format.Size, format.Number);
      break;
    case flvColDate:
      AppendDateTime(out, item.FileDate, format.DateFormat);
      break;
    case flvColPath:
      out += item.FilePath;
      break;
    case flvColFolder:
      out += ContainingFolderName(item.FilePath);
      break;
    case flvColNumbering:
      AppendNumber(out, int64_t{itemIndex} + 1);
      break;
    case flvColFileCountDirect:
      if (folder) AppendNumber(out, folder->FileCountDirect);
      break;
    case flvColFolderCountDirect:
      if (folder) AppendNumber(out, folder->FolderCountDirect);
      break;
    case flvColFileCountAll:
      if (folder) AppendNumber(out, folder->FileCountAll);
      break;
    case flvColFolderCountAll:
      if (folder) AppendNumber(out, folder->FolderCountAll);
      break;
    case flvColFolderDeepness:
      if (folder) AppendNumber(out, folder->Deepness);
      break;
    case flvColPathLength:
      AppendNumber(out, item.PathLength);
      break;
    case flvColFolderLevel:
      AppendNumber(out, item.FolderLevel);
      break;
    case flvColDateModified:
      AppendDateTime(out, item.DateModified, format.DateFormat);
      break;
    case flvColDateAccessed:
      AppendDateTime(out, item.DateAccessed, format.DateFormat);
      break;
    case flvColDateCreated:
      AppendDateTime(out, item.DateCreated, format.DateFormat);
      break;
    case flvColImageWidth:
    case flvColCombinedWidth:
      if (image)
        AppendNumber(out, image->Width);
      else if (video && type == flvColCombinedWidth)
        AppendNumber(out, video->Width);
      break;
    case flvColImageHeight:
    case flvColCombinedHeight:
      if (image)
        AppendNumber(out, image->Height);
      else if (video && type == flvColCombinedHeight)
        AppendNumber(out, video->Height);
      break;
    case flvColImageAspectRatio:
    case flvColCombinedAspectRatio:
      if (image)
        AppendAspectRatio(out, image->Width, image->Height, format.Number);
      else if (video && type == flvColCombinedAspectRatio)
        AppendAspectRatio(out, video->Width, video->Height, format.Number);
      break;
    case flvColImageColorDepth:
      if (image) AppendNumber(out, image->ColorDepth);
      break;
    case flvColImageResHoriz:
      if (image && image->ResolutionX != 0) AppendNumber(out, image->ResolutionX);
      break;
    case flvColImageResVert:
      if (image && image->ResolutionY != 0) AppendNumber(out, image->ResolutionY);
      break;
    case flvColImageImgCount:
      if (image) AppendNumber(out, image->ImageCount);
      break;
    case flvColAudioArtist:
      if (audio) out += audio->Artist;
      break;
    case flvColAudioTitle:
      if (audio) out += audio->Title;
      break;
    case flvColAudioAlbum:
      if (audio) out += audio->Album;
      break;
    case flvColAudioTrack:
      if (audio) out += audio->Track;
      break;
    case flvColAudioYear:
      if (audio) out += audio->Year;
      break;
    case flvColAudioGenre:
      if (audio) out += audio->Genre;
      break;
    case flvColAudioComment:
      if (audio) out += audio->Comment;
      break;
    case flvColAudioDuration:
    case flvColCombinedDuration:
      if (audio)
        AppendDuration(out, audio->Duration);
      else if (video && type == flvColCombinedDuration)
        AppendDuration(out, video->Duration);
      break;
    case flvColAudioSampleRate:
      if (audio) {
        AppendNumber(out, audio->SampleRate);
        out += " Hz";
      }
      break;
    case flvColAudioBitRate:
      if (audio) {
        AppendNumber(out, audio->BitRate);
        out += " kb/s";
      }
      break;
    case flvColAudioChannels:
      if (audio)
        out += texts.Channels[audio->Channels >= 0 && audio->Channels < 4 ? audio->Channels : acUnknown];
      break;
    case flvColVideoWidth:
      if (video) AppendNumber(out, video->Width);
      break;
    case flvColVideoHeight:
      if (video) AppendNumber(out, video->Height);
      break;
    case flvColVideoAspectRatio:
      if (video) AppendAspectRatio(out, video->Width, video->Height, format.Number);
      break;
    case flvColVideoDuration:
      if (video) AppendDuration(out, video->Duration);
      break;
    case flvColVideoFPS:
      if (video) AppendUpToTwoDecimals(out, video->FPS, format.Number);
      break;
    case flvColDocumentAuthor:
      if (document) out += document->Author;
      break;
    case flvColDocumentTitle:
      if (document) out += document->Title;
      break;
    case flvColDocumentPageCount:
      if (document) AppendNumber(out, document->PageCount);
      break;
    case flvColAttributeHidden:
      AppendYesNo(out, item.Hidden, texts);
      break;
    case flvColAttributeReadOnly:
      AppendYesNo(out, item.ReadOnly, texts);
      break;
    case flvColAttributeRating:
      if (attribute) AppendNumber(out, attribute->Rating);
      break;
    case flvColAttributeLink:
      if (attribute) out += attribute->Link;
      break;
    case flvColCheckSumMD5:
    case flvColCheckSumCRC32:
    case flvColCheckSumCRC32B:
    case flvColCheckSumSHA1:
    case flvColCheckSumSHA2_224:
    case flvColCheckSumSHA2_256:
    case flvColCheckSumSHA2_384:
    case flvColCheckSumSHA2_512:
      if (checkSum) out += checkSum->Digests[type - flvColCheckSumMD5];
      break;
    case flvColStatus:
      out += StatusText(texts, item.Status);
      break;
    case flvColCustomStr:
      if (column.SubIndex >= 0 && static_cast<size_t>(column.SubIndex) < item.CustomStrColumns.size())
        out += item.CustomStrColumns[column.SubIndex];
      break;
    case flvColCustomInt:
      if (column.SubIndex >= 0 && static_cast<size_t>(column.SubIndex) < item.CustomIntColumns.size())
        AppendCustomInt(out, column, item.CustomIntColumns[column.SubIndex], format);
      break;
    default:
      return;
  }
  // An information column without its record shows a single space.
  if (out.size() == lengthBefore && ColumnNeeds(type) != 0) out += ' ';
}

}  // namespace kalvora
