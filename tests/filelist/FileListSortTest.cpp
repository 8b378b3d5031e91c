/*
 * Checks the sorting helpers of the file list. SortOrder turns a vector of integer keys into an
 * index order. PermuteItems rearranges items into a given order in place. SortKeyKind maps a
 * column type to the kind of key it sorts by. SortFileListItems applies these to real items and
 * records each item's key and former position. Stability is the central rule: equal keys keep
 * their earlier relative order in both directions.
 */
#include <gtest/gtest.h>

#include "core/filelist/FileListSort.h"

namespace kalvora {
namespace {

TEST(FileListSort, OrderByKeys) {
  struct Case {
    std::vector<int64_t> keys;
    bool ascending;
    TIntArray order;
  } cases[] = {
      {{2, 1, 2, 1, 3}, true, {1, 3, 0, 2, 4}},
      {{2, 1, 2, 1, 3}, false, {4, 0, 2, 1, 3}},  // equal keys keep their order in both directions
      {{5, 5}, true, {0, 1}},
      {{5, 5}, false, {0, 1}},
      {{7}, false, {0}},
      {{}, true, {}},
      {{3, 2, 1, 0, -1}, true, {4, 3, 2, 1, 0}},
  };
  // Trace of the first case: key 1 sits at indices 1 and 3, key 2 at 0 and 2, and key 3 at 4,
  // which gives 1 3 0 2 4. Descending puts 4 first but still keeps 0 before 2 and 1 before 3.
  for (const Case& c : cases) EXPECT_EQ(SortOrder(c.keys, c.ascending, true), c.order);

  // Many equal keys: the quicksort alone may mix them; the stable pass restores their order.
  std::vector<int64_t> keys;
  // Keys cycle through 0, 1 and 2, so each value appears over 300 times.
  for (int i = 0; i < 1000; ++i) keys.push_back(i % 3);
  const TIntArray order = SortOrder(keys, true, true);
  for (size_t i = 1; i < order.size(); ++i) {
    ASSERT_LE(keys[order[i - 1]], keys[order[i]]);
    if (keys[order[i - 1]] == keys[order[i]]) {
      ASSERT_LT(order[i - 1], order[i]);
    }
  }
  // Without the stable pass, only the key order is checked, not the order of ties.
  TIntArray unstable = SortOrder(keys, true, false);
  for (size_t i = 1; i < unstable.size(); ++i) ASSERT_LE(keys[unstable[i - 1]], keys[unstable[i]]);
}

TEST(FileListSort, PermuteItemsInPlace) {
  const TIntArray cases[] = {{}, {0}, {0, 1, 2, 3}, {3, 2, 1, 0}, {1, 2, 3, 0}, {2, 0, 1, 3}, {1, 0, 3, 2}};
  for (const TIntArray& order : cases) {
    TFileListViewItems items(order.size());
    for (size_t i = 0; i < order.size(); ++i) items[i].FileName = std::string(1, static_cast<char>('a' + i));
    // order[i] is the old index that ends up at position i, so item i must carry the letter 'a' +
    // order[i]. The cases include a reversal, a rotation, a 3-cycle and two swapped pairs.
    PermuteItems(items, order);
    std::string expected, got;
    for (size_t i = 0; i < order.size(); ++i) {
      expected += static_cast<char>('a' + order[i]);
      got += items[i].FileName;
    }
    EXPECT_EQ(got, expected);
  }
}

TEST(FileListSort, KeyKindsPerColumn) {
  struct Case {
    TFileListViewColumnType type;
    TSortKeyKind kind;
  } cases[] = {
      {flvColName, TSortKeyKind::Text},
      {flvColExt, TSortKeyKind::Text},
      {flvColType, TSortKeyKind::Int},
      {flvColSize, TSortKeyKind::Int},
      {flvColDate, TSortKeyKind::Float},
      {flvColDateCreated, TSortKeyKind::Float},
      {flvColTextEncoding, TSortKeyKind::Int},
      {flvColDateModified, TSortKeyKind::Float},
      {flvColAttributeLink, TSortKeyKind::Text},
      {flvColAttributeRating, TSortKeyKind::Int},
      {flvColCheckSumSHA2_512, TSortKeyKind::Text},
      {flvColStatus, TSortKeyKind::Int},
      {flvColCustomDynamicContent, TSortKeyKind::Text},
      {flvColNumbering, TSortKeyKind::Int},
  };
  for (const Case& c : cases) EXPECT_EQ(SortKeyKind(c.type), c.kind) << c.type;
}

TEST(FileListSort, ItemsByTextAndInformationKeys) {
  TFileListViewItems items(4);
  const char* names[] = {"b", "\xC3\xA9", "A", "c"};  // upper-cased keys: B, E-acute, A, C
  for (int i = 0; i < 4; ++i) {
    items[i].FileName = names[i];
    // Item 3 has no text record. The others point at records 0 to 2.
    items[i].TextInfoIndex = i == 3 ? infoNotApplicable : i;
  }
  TFileListInfoArrays infos;
  infos.Text.resize(3);
  infos.Text[0].CodePage = 65001;
  infos.Text[1].CodePage = 1252;
  infos.Text[2].CodePage = 65001;

  TFileListViewColumnInfo column;
  column.ColumnType = flvColName;
  SortFileListItems(items, column, infos, true, true, nullptr);
  // Sorting by name compares upper-cased keys, so A comes before b and c, and the non-ASCII name
  // comes last. Its upper-cased key is kept in SortStr.
  EXPECT_EQ(items[0].FileName + items[1].FileName + items[2].FileName + items[3].FileName, "Abc\xC3\xA9");
  EXPECT_EQ(items[3].SortStr, "\xC3\x89");

  // No text record sorts first (-1); equal encodings keep their order.
  column.ColumnType = flvColTextEncoding;
  // Each key is the code page of the item's text record. c has no record. A and b share a code
  // page, so they keep their order from the name sort.
  SortFileListItems(items, column, infos, true, true, nullptr);
  EXPECT_EQ(items[0].FileName + items[1].FileName + items[2].FileName + items[3].FileName,
            "c\xC3\xA9"
            "Ab");
  EXPECT_EQ(items[0].SortInt, -1);
  EXPECT_EQ(items[2].OriginalPosition, 0);  // where "A" stood before

  column.ColumnType = flvColCustomDynamicContent;
  // Descending, with a callback whose key is 'a' plus the index it is given.
  SortFileListItems(items, column, infos, false, true,
                    [](int32_t index, int32_t) { return std::string(1, static_cast<char>('a' + index)); });
  EXPECT_EQ(items[0].FileName, "b");  // the item that stood last got the largest key

  // A type the list does not offer leaves the order alone.
  const std::string before = items[0].FileName + items[1].FileName + items[2].FileName + items[3].FileName;
  column.ColumnType = flvColAudioTitle;
  SortFileListItems(items, column, infos, true, true, nullptr);
  EXPECT_EQ(items[0].FileName + items[1].FileName + items[2].FileName + items[3].FileName, before);
}

}  // namespace
}  // namespace kalvora
