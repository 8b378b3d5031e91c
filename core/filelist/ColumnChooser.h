// The rules of the column chooser: its entries (the customizable columns with caption, category
// and visibility), the default entries of its Reset, sorting them by a header and applying them to
// the list. The chooser dialog only shows and reorders these entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/filelist/FileListColumns.h"

namespace kalvora {

class TFileList;

struct TColumnChooserEntry {
  int32_t ColumnIndex = 0;  // into the list's ColumnInfos
  TFileListViewColumnType ColumnType = flvColNone;
  std::string Category;
  std::string Caption;
  bool Visible = false;
};
using TColumnChooserEntries = std::vector<TColumnChooserEntry>;

// The category a column type belongs to, in the loaded language ("Unknown" for others).
std::string ColumnCategory(TFileListViewColumnType type);

// The customizable columns in their chooser order with their current visibility.
TColumnChooserEntries CurrentChooserEntries(const TFileListColumns& columns);
// The same columns in their default order with their default visibility.
TColumnChooserEntries DefaultChooserEntries(const TFileListColumns& columns);

enum class TChooserSortKey { Caption, Category };
// Stable, by the upper-cased text, so entries of equal text keep their order.
void SortChooserEntries(TColumnChooserEntries& entries, TChooserSortKey key, bool ascending);

// The entries' order becomes the chooser order and their check marks the visibility; the columns
// are rebuilt and the readers follow the visible columns.
void ApplyChooserEntries(TFileList& list, const TColumnChooserEntries& entries);

}  // namespace kalvora
