/*
 * Sorts by one column: one key per item comes from the column's descriptor, and an index quicksort
 * computes an order from those keys. PermuteItems then moves the items into that order in place,
 * and each item records its previous position. The keys never move and only the order array is
 * swapped. Because of that, the stable pass can break ties by sorting the indexes themselves.
 * SortOrder runs the same order computation on plain integer keys.
 */
#include "core/filelist/FileListSort.h"

#include <algorithm>
#include <numeric>

#include "core/search/FileFilterObjects.h"

namespace kalvora {

namespace {

template <typename Key>
int Compare(const Key& a, const Key& b) {
  if (a < b) return -1;
  // Only operator< is used, so strings, doubles and integers share the same code.
  return b < a ? 1 : 0;
}

// Middle-pivot quicksort of the order array; keys are looked up by the entries, which are the
// items' previous positions.
template <typename Key>
void QuickSort(TIntArray& order, const std::vector<Key>& keys, int32_t left, int32_t right, int sign) {
  do {
    int32_t i = left;
    int32_t j = right;
    // The pivot refers to a key, not to a slot in order, so swapping order entries cannot change
    // it during the partition.
    const Key& pivot = keys[order[left + (right - left) / 2]];
    do {
      while (sign * Compare(keys[order[i]], pivot) < 0) ++i;
      while (sign * Compare(keys[order[j]], pivot) > 0) --j;
      // sign is -1 for descending, which flips both comparisons, so larger keys gather on the
      // left.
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
    // Quicksort leaves equal keys adjacent but in arbitrary order. Keys [5,3,5] ascending come out
    // as order [1,2,0], and sorting the run {2,0} gives [1,0,2].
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

// Moves the items into the sorted order and stores each item's previous position.
void ApplyOrder(TFileListViewItems& items, const TIntArray& order) {
  PermuteItems(items, order);
  // order[i] is the item's position before this sort, so OriginalPosition holds where the item
  // was.
  for (size_t i = 0; i < order.size(); ++i) items[i].OriginalPosition = order[i];
}

}  // namespace

void PermuteItems(TFileListViewItems& items, const TIntArray& order) {
  std::vector<char> placed(order.size(), 0);
  for (size_t start = 0; start < order.size(); ++start) {
    // Fixed points and positions already filled by an earlier cycle are skipped, so each item
    // moves once.
    if (placed[start] != 0 || static_cast<size_t>(order[start]) == start) continue;
    // Follow the cycle: each position takes the item from where order says, the first last.
    TFileListViewItem first = std::move(items[start]);
    size_t to = start;
    for (auto from = static_cast<size_t>(order[to]); from != start; from = static_cast<size_t>(order[to])) {
      items[to] = std::move(items[from]);
      placed[to] = 1;
      to = from;
    }
    items[to] = std::move(first);
    placed[to] = 1;
  }
}

TSortKeyKind SortKeyKind(TFileListViewColumnType type) {
  return ColumnDescriptor(type).SortKind;
}

TIntArray SortOrder(const std::vector<int64_t>& keys, bool ascending, bool stable) {
  return SortOrderOf(keys, ascending, stable);
}

void SortFileListItems(TFileListViewItems& items, const TFileListViewColumnInfo& column,
                       const TFileListInfoArrays& infos, bool ascending, bool stable,
                       const TDynamicTextFetch& fetch) {
  const TColumnDescriptor& descriptor = ColumnDescriptor(column.ColumnType);
  // With fewer than two items, or a type that is not offered, neither the order nor the scratch
  // keys change.
  if (items.size() < 2 || descriptor.CellText == nullptr) return;
  // A single shared format is built once for all sorts.
  static const TCellFormat kNoFormat;  // keys need no formatting
  const int32_t count = static_cast<int32_t>(items.size());
  const auto cell = [&](int32_t i) { return TCellContext{items[i], i, infos, kNoFormat, column, &fetch}; };
  switch (descriptor.SortKind) {
    case TSortKeyKind::Text: {
      std::vector<std::string> keys(items.size());
      std::string scratch;
      // The scratch buffer is reused for every item's raw text before it is upper-cased into that
      // item's key.
      for (int32_t i = 0; i < count; ++i) UpperCaseUtf8(descriptor.TextKey(cell(i), scratch), keys[i]);
      const TIntArray order = SortOrderOf(keys, ascending, stable);
      // The keys are moved into SortStr only after the order is computed. Each key sits on its
      // pre-sort item and travels with it through ApplyOrder.
      for (int32_t i = 0; i < count; ++i) items[i].SortStr = std::move(keys[i]);
      ApplyOrder(items, order);
      break;
    }
    case TSortKeyKind::Float: {
      std::vector<double> keys(items.size());
      // The chained assignment also keeps the key on the item in SortFloat.
      for (int32_t i = 0; i < count; ++i) keys[i] = items[i].SortFloat = descriptor.FloatKey(cell(i));
      ApplyOrder(items, SortOrderOf(keys, ascending, stable));
      break;
    }
    case TSortKeyKind::Int: {
      std::vector<int64_t> keys(items.size());
      for (int32_t i = 0; i < count; ++i) keys[i] = items[i].SortInt = descriptor.IntKey(cell(i));
      ApplyOrder(items, SortOrderOf(keys, ascending, stable));
      break;
    }
  }
}

}  // namespace kalvora
