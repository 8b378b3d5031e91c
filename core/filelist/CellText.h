// The text of one cell of the file list: what a column shows for an item and its information
// records, by the column's descriptor (ColumnDescriptors.h). No file system access; the text is
// appended to the caller's string, so a cell costs no allocation beyond its own text. Any thread,
// as long as the item, records and format do not change meanwhile.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListItems.h"
#include "core/filelist/InfoRecords.h"
#include "core/filelist/ValueFormat.h"

namespace kalvora {

inline constexpr int32_t kStatusCodeCount = 10;
inline constexpr int32_t kCategoryCount = 12;

// The language-dependent words of the cells, English until a language is applied.
struct TCellTexts {
  std::array<std::string, kStatusCodeCount> Status = {"New",
                                                      "Modified",
                                                      "Not Modified",
                                                      "Error",
                                                      "Error - File not found",
                                                      "Error - Invalid Filename",
                                                      "Error - File already exists",
                                                      "Error - Loading Failed",
                                                      "Error - Processing Failed",
                                                      "Error - Saving Failed"};
  std::string Yes = "Yes";
  std::string No = "No";
  // Category names by id; id 0 is the folder.
  std::array<std::string, kCategoryCount> Categories = {"Folder", "Text",       "Image",       "Audio",
                                                        "Video",  "Document",   "Spreadsheet", "Web Page",
                                                        "Font",   "Executable", "Archive",     "Others"};
};

struct TCellFormat {
  TFileSizeFormat Size;
  TNumberFormat Number;
  std::string DateFormat = "dd.mm.yyyy hh:nn:ss";
  TCellTexts Texts;
};

// The owner's text of a dynamic cell (item index, fetch identifier).
using TDynamicTextFetch = std::function<std::string(int32_t itemIndex, int32_t fetchId)>;

// The status text of a code; "?" for a code outside 0 to 9.
const std::string& StatusText(const TCellTexts& texts, int32_t status);

// Appends the text of a column. A dynamic cell is fetch's text ("?" without one); nothing for a
// type the list does not offer.
void AppendCellText(std::string& out, const TFileListViewColumnInfo& column, const TFileListViewItem& item,
                    int32_t itemIndex, const TFileListInfoArrays& infos, const TCellFormat& format,
                    const TDynamicTextFetch* fetch = nullptr);

// The name of the folder that holds the path ("" for a path at the root).
std::string_view ContainingFolderName(std::string_view path);

}  // namespace kalvora
