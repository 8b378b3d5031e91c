// Sorting the file list by one column: every item gets the key its column's descriptor gives
// (ColumnDescriptors.h) in one of its scratch fields (text keys upper-cased, dates as floating keys,
// everything else as integers), a quicksort with the middle element as pivot orders the items, and with the
// stable flag every run of equal keys is put back into its previous order. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/filelist/CellText.h"
#include "core/filelist/ColumnDescriptors.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListItems.h"
#include "core/filelist/InfoRecords.h"

namespace kalvora {

TSortKeyKind SortKeyKind(TFileListViewColumnType type);

// Sorts all items. Without a fetch function dynamic cells sort as "?"; a type that is not offered
// leaves the order as it is.
void SortFileListItems(TFileListViewItems& items, const TFileListViewColumnInfo& column,
                       const TFileListInfoArrays& infos, bool ascending, bool stable,
                       const TDynamicTextFetch& fetch);

// Puts the items in this order in place (position i takes the item that was at order[i]); order
// is a permutation of the positions. No item array is allocated, so no fresh memory is touched.
void PermuteItems(TFileListViewItems& items, const TIntArray& order);

// The order a sort by these keys gives: position i of the result holds the index of the key that
// goes there. Exposed so the order rules can be checked on plain keys.
TIntArray SortOrder(const std::vector<int64_t>& keys, bool ascending, bool stable);

}  // namespace kalvora
