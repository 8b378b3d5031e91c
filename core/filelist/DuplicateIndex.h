// The duplicate index of the file list: answers "is this exact path (byte-wise, case-sensitive)
// already an item?" quickly for tens of thousands of items. A one-hash Bloom filter decides first;
// only when its bit is set are item paths compared, and then only those with the same hash, through
// a small hash table of item indexes that is rebuilt lazily after the items were reordered or
// removed. Removals never touch the filter (stale bits only cost a comparison). The index does not
// own the items: every call gets the current item array. User-interface thread only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/filelist/FileListItems.h"

namespace kalvora {

// 32-bit MurmurHash2 (the original little-endian variant).
uint32_t MurmurHash2(std::string_view data, uint32_t seed);

class TBloomFilter {
 public:
  explicit TBloomFilter(uint32_t bits);
  // Empties the filter and gives it a new size.
  void Reset(uint32_t bits);
  void Insert(uint32_t hash);
  [[nodiscard]] bool MayContain(uint32_t hash) const;
  [[nodiscard]] uint32_t BitCount() const { return bitCount_; }

 private:
  uint32_t bitCount_;
  std::vector<uint64_t> words_;
};

class TDuplicateIndex {
 public:
  static constexpr uint32_t kHashSeed = 0x9747B28C;
  static constexpr uint32_t kInitialBits = 4027;
  static constexpr uint32_t kInitialThreshold = 3500;

  TDuplicateIndex();

  [[nodiscard]] bool Contains(std::string_view path, const TFileListViewItems& items);
  // Registers items[index], just appended, under its path; grows the filter past the threshold.
  void Insert(uint32_t index, const TFileListViewItems& items);
  // The items were reordered or some removed: item indexes held by the table are stale.
  void ItemsChanged() { tableStale_ = true; }
  // The list became empty.
  void Clear();

  [[nodiscard]] uint32_t FilterBits() const { return filter_.BitCount(); }
  [[nodiscard]] uint32_t Threshold() const { return threshold_; }

 private:
  void GrowFilter(const TFileListViewItems& items);
  void RebuildTable(const TFileListViewItems& items);
  void TableInsert(uint32_t hash, uint32_t index);

  TBloomFilter filter_;
  uint32_t threshold_ = kInitialThreshold;
  uint32_t insertions_ = 0;
  // Open addressing, power-of-two size, at most half full: index + 1 per slot (0 = free) and the
  // hash of that item's path.
  std::vector<uint32_t> slotIndex_;
  std::vector<uint32_t> slotHash_;
  uint32_t tableCount_ = 0;
  bool tableStale_ = false;
};

}  // namespace kalvora
