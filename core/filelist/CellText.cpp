/*
 * Finds status words and folder names, and appends one cell's text by calling the cell function of
 * the column type's descriptor. An information column whose cell function wrote nothing is padded
 * with one space.
 */
#include "core/filelist/CellText.h"

#include "core/filelist/ColumnDescriptors.h"

namespace kalvora {

const std::string& StatusText(const TCellTexts& texts, int32_t status) {
  static const std::string kUnknown = "?";
  // Codes outside 0 to kStatusCodeCount-1 get a function-local static "?", so the returned
  // reference outlives the call like the array entries do.
  return status >= 0 && status < kStatusCodeCount ? texts.Status[status] : kUnknown;
}

std::string_view ContainingFolderName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || slash == 0) return {};
  const std::string_view folder = path.substr(0, slash);
  // Without a further slash rfind gives npos, and npos + 1 wraps to 0, so "a/b" yields the whole
  // prefix "a".
  return folder.substr(folder.rfind('/') + 1);
}

void AppendCellText(std::string& out, const TFileListViewColumnInfo& column, const TFileListViewItem& item,
                    int32_t itemIndex, const TFileListInfoArrays& infos, const TCellFormat& format,
                    const TDynamicTextFetch* fetch) {
  const TColumnDescriptor& descriptor = ColumnDescriptor(column.ColumnType);
  if (descriptor.CellText == nullptr) return;
  // The length before the call is kept because out may already hold earlier cells' text.
  const size_t lengthBefore = out.size();
  descriptor.CellText(out, {item, itemIndex, infos, format, column, fetch});
  // An information column without its record shows a single space.
  if (out.size() == lengthBefore && descriptor.Needs != 0) out += ' ';
}

}  // namespace kalvora
