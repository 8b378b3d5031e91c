#include "core/filelist/FileListSort.h"

#include <algorithm>
#include <numeric>

#include "core/filelist/CellText.h"
#include "core/search/FileFilterObjects.h"

namespace kalvora {

namespace {

template <typename Key>
int Compare(const Key& a, const Key& b) {
  if (a < b) return -1;
  return b < a ? 1 : 0;
}

// Middle-pivot quicksort of the order array; keys are looked up by the entries, which are the
// items' previous positions.
template <typename Key>
void QuickSort(TIntArray& order, const std::vector<Key>& keys, int32_t left, int32_t right, int sign) {
  do {
    int32_t i = left;
    int32_t j = right;
    const Key& pivot = keys[order[left + (right - left) / 2]];
    do {
      while (sign * Compare(keys[order[i]], pivot) < 0) ++i;
      while (sign * Compare(keys[order[j]], pivot) > 0) --j;
      if (i <= j) {
        std::swap(order[i], order[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    // Recursing into the smaller part keeps the stack shallow; the result is the same.
    if (j - left < right - i) {
      if (left < j) QuickSort(order, keys, left, j, sign);
      left = i;
    } else {
      if (i < right) QuickSort(order, keys, i, right, sign);
      right = j;
    }
  } while (left < right);
}

template <typename Key>
TIntArray SortOrderOf(const std::vector<Key>& keys, bool ascending, bool stable) {
  TIntArray order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  if (order.size() < 2) return order;
  QuickSort(order, keys, 0, static_cast<int32_t>(order.size()) - 1, ascending ? 1 : -1);
  if (stable) {
    for (size_t start = 0; start < order.size();) {
      size_t end = start + 1;
      while (end < order.size() && Compare(keys[order[end]], keys[order[start]]) == 0) ++end;
      if (end - start > 1)
        std::sort(order.begin() + static_cast<ptrdiff_t>(start), order.begin() + static_cast<ptrdiff_t>(end));
      start = end;
    }
  }
  return order;
}

template <typename Record>
const Record* RecordAt(const std::vector<Record>& records, int32_t index) {
  return index >= 0 && static_cast<size_t>(index) < records.size() ? &records[index] : nullptr;
}

double Ratio(int32_t width, int32_t height) {
  return height == 0 ? 0 : static_cast<double>(width) / height;
}

void TextKey(const TFileListViewItem& item, int32_t index, const TFileListViewColumnInfo& column,
             const TFileListInfoArrays& infos, const TDynamicTextFetch& fetch, std::string& key) {
  const auto* audio = RecordAt(infos.Audio, item.AudioInfoIndex);
  const auto* document = RecordAt(infos.Document, item.DocumentInfoIndex);
  std::string_view text;
  std::string fetched;
  switch (column.ColumnType) {
    case flvColName:
      text = item.FileName;
      break;
    case flvColExt:
      text = item.FileType;
      break;
    case flvColPath:
      text = item.FilePath;
      break;
    case flvColFolder:
      text = ContainingFolderName(item.FilePath);
      break;
    case flvColAudioArtist:
      text = audio ? std::string_view(audio->Artist) : "";
      break;
    case flvColAudioTitle:
      text = audio ? std::string_view(audio->Title) : "";
      break;
    case flvColAudioAlbum:
      text = audio ? std::string_view(audio->Album) : "";
      break;
    case flvColAudioTrack:
      text = audio ? std::string_view(audio->Track) : "";
      break;
    case flvColAudioYear:
      text = audio ? std::string_view(audio->Year) : "";
      break;
    case flvColAudioGenre:
      text = audio ? std::string_view(audio->Genre) : "";
      break;
    case flvColAudioComment:
      text = audio ? std::string_view(audio->Comment) : "";
      break;
    case flvColDocumentAuthor:
      text = document ? std::string_view(document->Author) : "";
      break;
    case flvColDocumentTitle:
      text = document ? std::string_view(document->Title) : "";
      break;
    case flvColAttributeLink:
      if (const auto* attribute = RecordAt(infos.Attribute, item.AttributeInfoIndex)) text = attribute->Link;
      break;
    case flvColCustomStr:
      if (column.SubIndex >= 0 && static_cast<size_t>(column.SubIndex) < item.CustomStrColumns.size())
        text = item.CustomStrColumns[column.SubIndex];
      break;
    case flvColCustomDynamicContent:
      fetched = fetch ? fetch(index, column.SubIndex) : std::string("?");
      text = fetched;
      break;
    default:
      if (column.ColumnType >= flvColCheckSumMD5 && column.ColumnType <= flvColCheckSumSHA2_512) {
        if (const auto* sums = RecordAt(infos.CheckSum, item.CheckSumInfoIndex))
          text = sums->Digests[column.ColumnType - flvColCheckSumMD5];
      }
      break;
  }
  UpperCaseUtf8(text, key);
}

double FloatKey(const TFileListViewItem& item, TFileListViewColumnType type,
                const TFileListInfoArrays& infos) {
  const auto* image = RecordAt(infos.Image, item.ImageInfoIndex);
  const auto* audio = RecordAt(infos.Audio, item.AudioInfoIndex);
  const auto* video = RecordAt(infos.Video, item.VideoInfoIndex);
  switch (type) {
    case flvColDate:
      return item.FileDate;
    case flvColDateModified:
      return item.DateModified;
    case flvColDateAccessed:
      return item.DateAccessed;
    case flvColDateCreated:
      return item.DateCreated;
    case flvColAudioDuration:
      return audio ? audio->Duration : 0;
    case flvColVideoDuration:
      return video ? video->Duration : 0;
    case flvColCombinedDuration:
      return audio ? audio->Duration : video ? video->Duration : 0;
    case flvColImageAspectRatio:
      return image ? image->AspectRatio : 0;
    case flvColVideoAspectRatio:
      return video ? Ratio(video->Width, video->Height) : 0;
    case flvColCombinedAspectRatio:
      return image ? image->AspectRatio : video ? Ratio(video->Width, video->Height) : 0;
    case flvColVideoFPS:
      return video ? video->FPS : 0;
    default:
      return 0;
  }
}

int64_t IntKey(const TFileListViewItem& item, const TFileListViewColumnInfo& column,
               const TFileListInfoArrays& infos) {
  const TFileListViewColumnType type = column.ColumnType;
  if (type >= flvColTextEncoding && type <= flvColTextWordCount) {
    const auto* text = RecordAt(infos.Text, item.TextInfoIndex);
    if (text == nullptr) return -1;
    switch (type) {
      case flvColTextEncoding:
        return text->CodePage;
      case flvColTextBOM:
        return text->HasBOM ? 1 : 0;
      case flvColTextEncodingWithBOM:
        return int64_t{text->CodePage} * 10 + (text->HasBOM ? 1 : 0);
      case flvColTextLineBreakType:
        return text->LineBreak;
      case flvColTextLineCount:
        return text->LineCount;
      case flvColTextCharCount:
        return text->CharCount;
      default:
        return text->WordCount;
    }
  }
  const auto* folder = RecordAt(infos.Folder, item.FolderInfoIndex);
  const auto* image = RecordAt(infos.Image, item.ImageInfoIndex);
  const auto* audio = RecordAt(infos.Audio, item.AudioInfoIndex);
  const auto* video = RecordAt(infos.Video, item.VideoInfoIndex);
  const auto* document = RecordAt(infos.Document, item.DocumentInfoIndex);
  const auto* attribute = RecordAt(infos.Attribute, item.AttributeInfoIndex);
  switch (type) {
    case flvColType:
      return item.IsFolder ? 0 : item.Category;
    case flvColSize:
      return item.FileSize;
    case flvColFileCountDirect:
      return folder ? folder->FileCountDirect : 0;
    case flvColFolderCountDirect:
      return folder ? folder->FolderCountDirect : 0;
    case flvColFileCountAll:
      return folder ? folder->FileCountAll : 0;
    case flvColFolderCountAll:
      return folder ? folder->FolderCountAll : 0;
    case flvColFolderDeepness:
      return folder ? folder->Deepness : 0;
    case flvColPathLength:
      return item.PathLength;
    case flvColFolderLevel:
      return item.FolderLevel;
    case flvColImageWidth:
      return image ? image->Width : 0;
    case flvColImageHeight:
      return image ? image->Height : 0;
    case flvColImageColorDepth:
      return image ? image->ColorDepth : 0;
    case flvColImageResHoriz:
      return image ? image->ResolutionX : 0;
    case flvColImageResVert:
      return image ? image->ResolutionY : 0;
    case flvColImageImgCount:
      return image ? image->ImageCount : 0;
    case flvColAudioSampleRate:
      return audio ? audio->SampleRate : 0;
    case flvColAudioBitRate:
      return audio ? audio->BitRate : 0;
    case flvColAudioChannels:
      return audio ? audio->Channels : 0;
    case flvColVideoWidth:
      return video ? video->Width : 0;
    case flvColVideoHeight:
      return video ? video->Height : 0;
    case flvColDocumentPageCount:
      return document ? document->PageCount : 0;
    case flvColAttributeHidden:
      return item.Hidden ? 1 : 0;
    case flvColAttributeReadOnly:
      return item.ReadOnly ? 1 : 0;
    case flvColAttributeRating:
      return attribute ? attribute->Rating : 0;
    case flvColCombinedWidth:
      return image ? image->Width : video ? video->Width : 0;
    case flvColCombinedHeight:
      return image ? image->Height : video ? video->Height : 0;
    case flvColStatus:
      return item.Status;
    case flvColCustomInt:
      if (column.SubIndex >= 0 && static_cast<size_t>(column.SubIndex) < item.CustomIntColumns.size())
        return item.CustomIntColumns[column.SubIndex];
      return 0;
    default:
      return 0;  // the numbering column sorts by a constant key
  }
}

// Moves the items into the sorted order and stores each item's previous position.
void ApplyOrder(TFileListViewItems& items, const TIntArray& order) {
  TFileListViewItems sorted;
  sorted.reserve(items.size());
  for (const int32_t from : order) {
    sorted.push_back(std::move(items[from]));
    sorted.back().OriginalPosition = from;
  }
  items = std::move(sorted);
}

}  // namespace

TSortKeyKind SortKeyKind(TFileListViewColumnType type) {
  switch (type) {
    case flvColName:
    case flvColExt:
    case flvColPath:
    case flvColFolder:
    case flvColAudioArtist:
    case flvColAudioTitle:
    case flvColAudioAlbum:
    case flvColAudioTrack:
    case flvColAudioYear:
    case flvColAudioGenre:
    case flvColAudioComment:
    case flvColDocumentAuthor:
    case flvColDocumentTitle:
    case flvColAttributeLink:
    case flvColCustomStr:
    case flvColCustomDynamicContent:
      return TSortKeyKind::Text;
    case flvColDate:
    case flvColDateModified:
    case flvColDateAccessed:
    case flvColDateCreated:
    case flvColAudioDuration:
    case flvColVideoDuration:
    case flvColCombinedDuration:
    case flvColImageAspectRatio:
    case flvColVideoAspectRatio:
    case flvColCombinedAspectRatio:
    case flvColVideoFPS:
      return TSortKeyKind::Float;
    default:
      return type >= flvColCheckSumMD5 && type <= flvColCheckSumSHA2_512 ? TSortKeyKind::Text
                                                                         : TSortKeyKind::Int;
  }
}

TIntArray SortOrder(const std::vector<int64_t>& keys, bool ascending, bool stable) {
  return SortOrderOf(keys, ascending, stable);
}

void SortFileListItems(TFileListViewItems& items, const TFileListViewColumnInfo& column,
                       const TFileListInfoArrays& infos, bool ascending, bool stable,
                       const TDynamicTextFetch& fetch) {
  if (items.size() < 2) return;
  const int32_t count = static_cast<int32_t>(items.size());
  switch (SortKeyKind(column.ColumnType)) {
    case TSortKeyKind::Text: {
      std::vector<std::string> keys(items.size());
      for (int32_t i = 0; i < count; ++i) TextKey(items[i], i, column, infos, fetch, keys[i]);
      const TIntArray order = SortOrderOf(keys, ascending, stable);
      for (int32_t i = 0; i < count; ++i) items[i].SortStr = std::move(keys[i]);
      ApplyOrder(items, order);
      break;
    }
    case TSortKeyKind::Float: {
      std::vector<double> keys(items.size());
      for (int32_t i = 0; i < count; ++i)
        keys[i] = items[i].SortFloat = FloatKey(items[i], column.ColumnType, infos);
      ApplyOrder(items, SortOrderOf(keys, ascending, stable));
      break;
    }
    case TSortKeyKind::Int: {
      std::vector<int64_t> keys(items.size());
      for (int32_t i = 0; i < count; ++i) keys[i] = items[i].SortInt = IntKey(items[i], column, infos);
      ApplyOrder(items, SortOrderOf(keys, ascending, stable));
      break;
    }
  }
}

}  // namespace kalvora
