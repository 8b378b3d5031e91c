/*
 * Checks a key-value list that keeps insertion order and matches keys by exact case, where Set
 * replaces an existing key's value in place and adds a new key otherwise, and SplitText, which
 * keeps empty pieces, so in these cases n separators give n+1 pieces.
 */
#include <gtest/gtest.h>

#include "core/common/KeyValueArray.h"
#include "core/common/TextSplit.h"

namespace kalvora {
namespace {

TEST(KeyValueArray, SetReplacesByExactCaseAndKeepsOrder) {
  TKeyValueArrayObj list;
  list.Add("enc", "utf-8");
  list.Set("ENC", "utf-16le");  // another key: case matters
  list.Set("enc", "win-1252");
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.KeyAt(0), "enc");
  EXPECT_EQ(list.ValueAt(0), "win-1252");
  EXPECT_EQ(list.IndexOfKey("ENC"), 1);
  EXPECT_EQ(list.IndexOfKey("lb"), -1);
  EXPECT_EQ(list.Get("lb", "keep"), "keep");

  TKeyValueArrayObj more;
  more.Add("enc", "x");  // append-all keeps duplicates; Get finds the first
  list.AppendAll(more);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Get("enc"), "win-1252");
}

TEST(SplitText, PiecesIncludeEmptyOnes) {
  struct Case {
    const char* text;
    const char* separator;
    TStrArray pieces;
  } cases[] = {
      {"", ",", {""}},
      {"a", ",", {"a"}},
      {"a,b", ",", {"a", "b"}},
      {"a,", ",", {"a", ""}},
      {",,", ",", {"", "", ""}},
      {"a\r\nb\r\n", "\r\n", {"a", "b", ""}},
      {"a\r\r\nb", "\r\n", {"a\r", "b"}},
  };
  // Only the full separator splits: in "a\r\r\nb" the first '\r' stays in the piece "a\r".
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text, c.separator), c.pieces) << "text: " << c.text;
}

}  // namespace
}  // namespace kalvora
