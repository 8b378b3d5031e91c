/*
 * Checks MurmurHash2 against fixed values and the TDuplicateIndex that uses it to find paths
 * already in a list. The index stores item positions and keeps a bit filter whose size and growth
 * threshold change as items are inserted; Contains compares the path with the items it is handed,
 * so it needs the same items vector the positions refer to. After items are swapped or removed,
 * ItemsChanged must be called before asking again.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/filelist/DuplicateIndex.h"

namespace kalvora {
namespace {

TEST(MurmurHash2, KnownValues) {
  struct Case {
    const char* text;
    uint32_t seed;
    uint32_t hash;
  } cases[] = {
      {"", 0, 0x0},
      {"a", 0, 0x92685f5e},
      {"abcd", 0, 0x26873021},
      {"", 0x9747B28C, 0x106e08d9},
      {"ab", 0x9747B28C, 0x12d8262a},
      {"abc", 0x9747B28C, 0x1c94221b},
      {"/home/ann/a.txt", 0x9747B28C, 0xa69f801a},
  };
  // With seed 0 the empty text hashes to 0; the same text with the other seed does not.
  for (const Case& c : cases) EXPECT_EQ(MurmurHash2(c.text, c.seed), c.hash) << c.text;
}

// Appends an item as the list does and registers it.
void Add(TFileListViewItems& items, TDuplicateIndex& index, const std::string& path) {
  // The new item's position is size minus one, which is what Insert records.
  items.emplace_back().FilePath = path;
  index.Insert(static_cast<uint32_t>(items.size() - 1), items);
}

TEST(DuplicateIndex, GrowsByTheFixedRule) {
  struct Step {
    int insertions;
    uint32_t bits;
    uint32_t threshold;
  } steps[] = {
      {3500, 4027, 3500},
      {3501, 64937, 51949},
      {51949, 64937, 51949},
      {51950, 194824, 155859},
  };
  TFileListViewItems items;
  TDuplicateIndex index;
  // A new index starts at these sizes before anything is inserted.
  EXPECT_EQ(index.FilterBits(), 4027u);
  int done = 0;
  for (const Step& step : steps) {
    // done carries over between steps, so each step inserts only the difference.
    for (; done < step.insertions; ++done) Add(items, index, "/f/" + std::to_string(done));
    // Reaching 3500 insertions does not grow the filter; the 3501st does, so growth comes only
    // when the threshold is passed.
    EXPECT_EQ(index.FilterBits(), step.bits) << step.insertions;
    EXPECT_EQ(index.Threshold(), step.threshold) << step.insertions;
  }
  // Checks every 997th of the 51950 paths, 53 in all, and then one path never inserted.
  for (int i = 0; i < done; i += 997) EXPECT_TRUE(index.Contains("/f/" + std::to_string(i), items)) << i;
  EXPECT_FALSE(index.Contains("/f/" + std::to_string(done), items));

  // Clear returns to the starting sizes and forgets every path.
  index.Clear();
  items.clear();
  EXPECT_EQ(index.FilterBits(), 4027u);
  EXPECT_EQ(index.Threshold(), 3500u);
  EXPECT_FALSE(index.Contains("/f/1", items));
}

TEST(DuplicateIndex, ExactPathsAfterItemsMovedOrWentAway) {
  TFileListViewItems items;
  TDuplicateIndex index;
  for (const char* path : {"/a/One.txt", "/a/two.txt", "/a/three.txt"}) Add(items, index, path);
  EXPECT_TRUE(index.Contains("/a/One.txt", items));
  EXPECT_FALSE(index.Contains("/a/one.txt", items));   // letter case counts
  EXPECT_FALSE(index.Contains("/a/One.txt ", items));  // so does every byte

  // Removing and reordering leave stale bits in the filter; the answers stay exact.
  std::swap(items[0], items[2]);
  items.pop_back();  // "/a/One.txt" is gone
  // After the swap and the removal the stored positions no longer match the items; this call must
  // come before the next Contains.
  index.ItemsChanged();
  EXPECT_FALSE(index.Contains("/a/One.txt", items));
  EXPECT_TRUE(index.Contains("/a/three.txt", items));
  EXPECT_TRUE(index.Contains("/a/two.txt", items));
  Add(items, index, "/a/One.txt");
  EXPECT_TRUE(index.Contains("/a/One.txt", items));
}

}  // namespace
}  // namespace kalvora
