/*
 * Builds the column chooser's entries from TFileListColumns, sorts them by caption or category,
 * and hands their order and check marks to TFileList::ApplyColumnChoice. Each entry keeps its
 * index into ColumnInfos, so sorting and user reordering move whole entries without losing their
 * column. A category comes from the column type, either a fixed group or a contiguous range of the
 * type enumeration, and is translated through Txt.
 */
#include "core/filelist/ColumnChooser.h"

#include <algorithm>

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/filelist/FileList.h"
#include "core/search/FileFilterObjects.h"

namespace kalvora {

namespace {

std::string WithProperty(int32_t text) {
  // E.g. kTxtImage gives the image word followed by a space and the translated property word.
  return Txt(text) + " " + Txt(kTxtProperty);
}

// The index must be valid in ColumnInfos; the caller's visibility flag is taken as given.
TColumnChooserEntry EntryOf(const TFileListColumns& columns, int index, bool visible) {
  const TFileListViewColumnInfo& info = columns.ColumnInfos()[index];
  return {index, info.ColumnType, ColumnCategory(info.ColumnType), info.Caption, visible};
}

}  // namespace

std::string ColumnCategory(TFileListViewColumnType type) {
  switch (type) {
    case flvColName:
    case flvColExt:
    case flvColPath:
    case flvColPathLength:
      return Txt(kTxtFileName);
    case flvColType:
    case flvColSize:
      return Txt(kTxtFileProperty);
    case flvColDate:
    case flvColDateModified:
    case flvColDateAccessed:
    case flvColDateCreated:
      return Txt(kTxtFileDate);
    case flvColFolder:
    case flvColFileCountDirect:
    case flvColFolderCountDirect:
    case flvColFileCountAll:
    case flvColFolderCountAll:
    case flvColFolderLevel:
    case flvColFolderDeepness:
      return Txt(kTxtFolder);
    case flvColNumbering:
      return Txt(kTxtGeneral);
    case flvColStatus:
      return Txt(kTxtStatus);
    case flvColCustomStr:
    case flvColCustomInt:
    case flvColCustomDynamicContent:
      return Txt(kTxtDynamic);
    default:
      break;
  }
  // These ranges rely on the enumeration keeping each family contiguous; a type added between two
  // bounds joins that family's category.
  if (type >= flvColTextEncoding && type <= flvColTextWordCount) return WithProperty(kTxtTextFile);
  if (type >= flvColImageWidth && type <= flvColImageImgCount) return WithProperty(kTxtImage);
  if (type >= flvColAudioArtist && type <= flvColAudioChannels) return WithProperty(kTxtAudioFile);
  if (type >= flvColVideoWidth && type <= flvColVideoFPS) return WithProperty(kTxtVideo);
  if (type >= flvColDocumentAuthor && type <= flvColDocumentPageCount) return WithProperty(kTxtDocument);
  if (type >= flvColAttributeHidden && type <= flvColAttributeLink) return Txt(kTxtFileAttribute);
  if (type >= flvColCheckSumMD5 && type <= flvColCheckSumSHA2_512) return Txt(kTxtCheckSum);
  // Reached by types outside every group and range, such as flvColNone and flvColMax.
  return Txt(kTxtUnknown);
}

TColumnChooserEntries CurrentChooserEntries(const TFileListColumns& columns) {
  const TIntArray& visible = columns.VisibleList();
  TColumnChooserEntries entries;
  // Visibility comes from a linear search of VisibleList for each chooser index, so the work is
  // quadratic in the column count.
  for (const int index : columns.ChooserList())
    entries.push_back(
        EntryOf(columns, index, std::find(visible.begin(), visible.end(), index) != visible.end()));
  return entries;
}

TColumnChooserEntries DefaultChooserEntries(const TFileListColumns& columns) {
  TIntArray order = columns.ChooserList();
  const TFileListViewColumnInfos& infos = columns.ColumnInfos();
  // Stable, so columns with equal DefaultPosition keep their chooser order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return infos[a].DefaultPosition < infos[b].DefaultPosition; });
  TColumnChooserEntries entries;
  for (const int index : order) entries.push_back(EntryOf(columns, index, infos[index].DefaultVisible));
  return entries;
}

void SortChooserEntries(TColumnChooserEntries& entries, TChooserSortKey key, bool ascending) {
  std::vector<std::pair<std::string, TColumnChooserEntry>> keyed;
  for (TColumnChooserEntry& entry : entries)
    keyed.emplace_back(UpperCaseUtf8(key == TChooserSortKey::Caption ? entry.Caption : entry.Category),
                       std::move(entry));
  std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
    // Descending order swaps the operands instead of negating the test, so equal keys stay in
    // their old order in both directions.
    return ascending ? a.first < b.first : b.first < a.first;
  });
  // keyed has exactly one pair per entry, so every slot of entries is overwritten with a moved
  // entry.
  for (size_t i = 0; i < keyed.size(); ++i) entries[i] = std::move(keyed[i].second);
}

void ApplyChooserEntries(TFileList& list, const TColumnChooserEntries& entries) {
  TIntArray order;
  std::vector<bool> visible;
  // order and visible are parallel: position i of both describes the same entry.
  for (const TColumnChooserEntry& entry : entries) {
    order.push_back(entry.ColumnIndex);
    visible.push_back(entry.Visible);
  }
  list.ApplyColumnChoice(order, visible);
}

}  // namespace kalvora
