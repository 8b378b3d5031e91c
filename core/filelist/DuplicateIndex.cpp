/*
 * Answers whether an exact path is already an item of the list, and grows its structures as items
 * are added. Contains checks a Bloom filter first and probes the open-addressed table only on a
 * hit, comparing the real item path. Insert feeds both structures. GrowFilter enlarges the filter
 * and refills it from every item. RebuildTable runs lazily on the next lookup after ItemsChanged,
 * because stored item indexes no longer hold once items move. All hashing uses MurmurHash2 with
 * kHashSeed, so filter bits and table slots agree.
 */
#include "core/filelist/DuplicateIndex.h"

#include <cstring>

namespace kalvora {

uint32_t MurmurHash2(std::string_view data, uint32_t seed) {
  constexpr uint32_t m = 0x5bd1e995;
  constexpr int r = 24;
  size_t len = data.size();
  uint32_t h = seed ^ static_cast<uint32_t>(len);
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  // Consumes the input four bytes at a time, assembled little-endian, so the result is the same on
  // any host byte order.
  while (len >= 4) {
    uint32_t k = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                 static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    k *= m;
    k ^= k >> r;
    k *= m;
    h *= m;
    h ^= k;
    p += 4;
    len -= 4;
  }
  // Folds the one to three leftover bytes; the cases fall through so that three leftovers mix all
  // of p[2], p[1] and p[0].
  switch (len) {
    case 3:
      h ^= static_cast<uint32_t>(p[2]) << 16;
      [[fallthrough]];
    case 2:
      h ^= static_cast<uint32_t>(p[1]) << 8;
      [[fallthrough]];
    case 1:
      h ^= p[0];
      h *= m;
  }
  // The final avalanche spreads the high bits into the low ones, which both the filter's modulo
  // and the table's mask use.
  h ^= h >> 13;
  h *= m;
  h ^= h >> 15;
  return h;
}

TBloomFilter::TBloomFilter(uint32_t bits) {
  Reset(bits);
}

void TBloomFilter::Reset(uint32_t bits) {
  bitCount_ = bits;
  // Rounds up to whole 64-bit words: 4027 bits take 63 words.
  words_.assign((bits + 63) / 64, 0);
}

void TBloomFilter::Insert(uint32_t hash) {
  const uint32_t bit = hash % bitCount_;
  words_[bit / 64] |= uint64_t{1} << (bit % 64);
}

bool TBloomFilter::MayContain(uint32_t hash) const {
  const uint32_t bit = hash % bitCount_;
  return (words_[bit / 64] >> (bit % 64)) & 1;
}

TDuplicateIndex::TDuplicateIndex() : filter_(kInitialBits) {}

bool TDuplicateIndex::Contains(std::string_view path, const TFileListViewItems& items) {
  const uint32_t hash = MurmurHash2(path, kHashSeed);
  // A clear bit proves absence, so most new paths cost one hash and no string comparison.
  if (!filter_.MayContain(hash)) return false;
  if (tableStale_) RebuildTable(items);
  // The table size is a power of two, so the mask wraps probes; a filter hit implies at least one
  // insertion, so the table is not empty here.
  const uint32_t mask = static_cast<uint32_t>(slotIndex_.size()) - 1;
  // Probing stops at the first free slot; this is correct only because entries are never deleted,
  // only rebuilt.
  for (uint32_t slot = hash & mask; slotIndex_[slot] != 0; slot = (slot + 1) & mask) {
    // Equal hashes can still be different paths, so the stored item's path is compared byte for
    // byte.
    if (slotHash_[slot] == hash && items[slotIndex_[slot] - 1].FilePath == path) return true;
  }
  return false;
}

void TDuplicateIndex::Insert(uint32_t index, const TFileListViewItems& items) {
  const uint32_t hash = MurmurHash2(items[index].FilePath, kHashSeed);
  filter_.Insert(hash);
  // While the table is stale, the new item is left to RebuildTable, which walks all items
  // including this one.
  if (!tableStale_) TableInsert(hash, index);
  if (++insertions_ > threshold_) GrowFilter(items);
}

void TDuplicateIndex::Clear() {
  filter_.Reset(kInitialBits);
  threshold_ = kInitialThreshold;
  insertions_ = 0;
  slotIndex_.clear();
  slotHash_.clear();
  tableCount_ = 0;
  tableStale_ = false;
}

void TDuplicateIndex::GrowFilter(const TFileListViewItems& items) {
  const uint32_t bits = filter_.BitCount();
  // From the initial 4027 bits the filter jumps to 64937; from 64937 it becomes 3 * 64937 + 13 =
  // 194824.
  filter_.Reset(bits >= 5000 ? 3 * bits + 13 : 64937);
  for (const TFileListViewItem& item : items) filter_.Insert(MurmurHash2(item.FilePath, kHashSeed));
  // Every current item was just re-inserted, so the count restarts at the item count.
  insertions_ = static_cast<uint32_t>(items.size());
  // The next growth comes at 80% of the new size: for 64937 bits that is 51949 insertions.
  threshold_ = static_cast<uint32_t>(0.8 * filter_.BitCount());
}

void TDuplicateIndex::RebuildTable(const TFileListViewItems& items) {
  slotIndex_.clear();
  slotHash_.clear();
  tableCount_ = 0;
  tableStale_ = false;
  for (uint32_t i = 0; i < items.size(); ++i) TableInsert(MurmurHash2(items[i].FilePath, kHashSeed), i);
}

void TDuplicateIndex::TableInsert(uint32_t hash, uint32_t index) {
  // Doubles the table (first size 1024) before it would pass half full, which keeps probe runs
  // short.
  if (2 * (tableCount_ + 1) > slotIndex_.size()) {
    const size_t size = slotIndex_.empty() ? 1024 : 2 * slotIndex_.size();
    // The new zeroed vectors are swapped into the members, so the old contents end up in oldIndex
    // and oldHash for rehashing.
    std::vector<uint32_t> oldIndex(size, 0), oldHash(size, 0);
    oldIndex.swap(slotIndex_);
    oldHash.swap(slotHash_);
    const uint32_t mask = static_cast<uint32_t>(size) - 1;
    for (size_t i = 0; i < oldIndex.size(); ++i) {
      if (oldIndex[i] == 0) continue;
      uint32_t slot = oldHash[i] & mask;
      while (slotIndex_[slot] != 0) slot = (slot + 1) & mask;
      slotIndex_[slot] = oldIndex[i];
      slotHash_[slot] = oldHash[i];
    }
  }
  const uint32_t mask = static_cast<uint32_t>(slotIndex_.size()) - 1;
  uint32_t slot = hash & mask;
  while (slotIndex_[slot] != 0) slot = (slot + 1) & mask;
  // Index + 1 is stored so that 0 can mark a free slot.
  slotIndex_[slot] = index + 1;
  slotHash_[slot] = hash;
  ++tableCount_;
}

}  // namespace kalvora
