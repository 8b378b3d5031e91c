/*
 * Builds the properties window's entries for one item by walking a fixed sequence of column types.
 * It keeps only the types the list has a column for and whose value is already known, and formats
 * each one with the same cell-text routine the list uses. Known decides, per type, whether the
 * item or its information record already holds a value. Dates count as known when non-zero; text
 * and check-sum values count only once their record is filled.
 */
#include "core/filelist/ItemProperties.h"

#include "core/filelist/CellText.h"
#include "core/filelist/FileList.h"

namespace kalvora {

namespace {

// Every type not tested below (name, path, size, attributes, status and the rest) returns true, so
// it shows whenever its column exists.
bool Known(const TFileList& list, const TFileListViewItem& item, TFileListViewColumnType type) {
  const TFileListInfoArrays& infos = list.Infos();
  switch (type) {
    case flvColDateModified:
      return item.DateModified != 0;
    case flvColDateAccessed:
      return item.DateAccessed != 0;
    case flvColDateCreated:
      return item.DateCreated != 0;
    default:
      break;
  }
  // A text record that exists but is not yet Done is left out, so half-delivered text statistics
  // never show.
  if (type >= flvColTextEncoding && type <= flvColTextWordCount)
    return item.TextInfoIndex >= 0 && infos.Text[item.TextInfoIndex].Done;
  // Folder counts and deepness count as known as soon as the item has a folder record; the
  // record's values are not inspected.
  if (type >= flvColFileCountDirect && type <= flvColFolderCountAll) return item.FolderInfoIndex >= 0;
  if (type == flvColFolderDeepness) return item.FolderInfoIndex >= 0;
  // The digest slot is the type's offset from flvColCheckSumMD5. An empty digest in that slot
  // means not computed, so that line stays out.
  if (type >= flvColCheckSumMD5 && type <= flvColCheckSumSHA2_512)
    return item.CheckSumInfoIndex >= 0 &&
           !infos.CheckSum[item.CheckSumInfoIndex].Digests[type - flvColCheckSumMD5].empty();
  return true;
}

}  // namespace

std::vector<TItemProperty> ItemProperties(const TFileList& list, int32_t itemIndex) {
  // This sets the order the properties appear in, independent of the list's column order; being
  // static, it is built once.
  static const TFileListViewColumnType kShown[] = {flvColName,
                                                   flvColPath,
                                                   flvColType,
                                                   flvColSize,
                                                   flvColDate,
                                                   flvColDateModified,
                                                   flvColDateAccessed,
                                                   flvColDateCreated,
                                                   flvColAttributeReadOnly,
                                                   flvColAttributeHidden,
                                                   flvColFileCountAll,
                                                   flvColFolderCountAll,
                                                   flvColFileCountDirect,
                                                   flvColFolderCountDirect,
                                                   flvColFolderDeepness,
                                                   flvColTextEncoding,
                                                   flvColTextBOM,
                                                   flvColTextLineBreakType,
                                                   flvColTextLineCount,
                                                   flvColTextCharCount,
                                                   flvColTextWordCount,
                                                   flvColCheckSumMD5,
                                                   flvColCheckSumCRC32,
                                                   flvColCheckSumCRC32B,
                                                   flvColCheckSumSHA1,
                                                   flvColCheckSumSHA2_224,
                                                   flvColCheckSumSHA2_256,
                                                   flvColCheckSumSHA2_384,
                                                   flvColCheckSumSHA2_512,
                                                   flvColStatus};
  std::vector<TItemProperty> properties;
  // An invalid index gives an empty vector, not an error.
  if (!list.IsValidIndex(itemIndex)) return properties;
  const TFileListViewItem& item = list.Items()[itemIndex];
  for (const TFileListViewColumnType type : kShown) {
    // Only sub-index 0 is looked up; a type with no column in this list is skipped even when the
    // item holds its value.
    const int column = list.Columns().Find(type, 0);
    if (column < 0 || !Known(list, item, type)) continue;
    const TFileListViewColumnInfo& info = list.ColumnInfos()[column];
    // The catalogue's caption: the owner may have renamed the column for its own purpose.
    TItemProperty property{LanguageCaption(type), {}};
    // Uses the column's own info and the list's cell format, so the text matches what the list's
    // cell shows for the same item.
    AppendCellText(property.Text, info, item, itemIndex, list.Infos(), list.CellFormat());
    properties.push_back(std::move(property));
  }
  return properties;
}

}  // namespace kalvora
