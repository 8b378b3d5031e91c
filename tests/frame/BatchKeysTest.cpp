/*
 * Checks the table of command-line keys against the README, the validity rule for each key's
 * values, and the translation of conversion keys into a typed options record. BatchKeys supplies
 * the table the README test walks. FindBatchKey looks a key up by name, and BatchValueProblem
 * returns a message only for values a run cannot use. ConversionOptionsOfKeys reads the encoding,
 * byte-order-mark and line-break keys of a key-value set into TConversionOptions.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/frame/BatchKeys.h"

namespace kalvora {
namespace {

// The README's key table is written for users; it must say what the program does.
TEST(BatchKeysTest, TheReadmeListsEveryKeyWithItsDefaultAndHelp) {
  // The README is found two folders above the folder named by KALVORA_TEST_DATA.
  std::ifstream file(std::string(std::getenv("KALVORA_TEST_DATA")) + "/../../README.md");
  ASSERT_TRUE(file.good());
  std::stringstream readme;
  readme << file.rdbuf();
  for (const TBatchKey& key : BatchKeys()) {
    // Each table row must match character for character: an empty default is written as the word
    // empty, and any other default in backticks.
    const std::string defaultText = key.Default.empty() ? "empty" : "`" + std::string(key.Default) + "`";
    const std::string row =
        "| `" + std::string(key.Name) + "` | " + defaultText + " | " + std::string(key.Help) + " |";
    EXPECT_NE(readme.str().find(row), std::string::npos) << row;
  }
}

TEST(BatchKeysTest, ValuesTheRunCannotUseAreNamed) {
  struct Case {
    const char* key;
    const char* value;
    bool problem;
  };
  // As the rows show, delfile takes "1" but not "yes", and verbose refuses an empty value. bom
  // refuses "0" yet accepts "No" and "2". Encoding names tolerate dashes and spaces and take known
  // code page numbers, but refuse 437. jobs takes "auto" in any case or 1 to 64, and refuses
  // trailing text.
  for (const Case& c :
       {Case{"delfile", "1", false},    Case{"delfile", "yes", true},    Case{"verbose", "", true},
        Case{"bom", "No", false},       Case{"bom", "2", false},         Case{"bom", "0", true},
        Case{"enc", "utf8", false},     Case{"enc", "u-t-f 8", false},   Case{"enc", "1252", false},
        Case{"enc", "cp1252", false},   Case{"enc-read", "auto", false}, Case{"enc", "keep", false},
        Case{"enc", "klingon", true},   Case{"enc", "437", true},        Case{"enc-read", "", true},
        Case{"lb", "lf", false},        Case{"lb", "10", false},         Case{"lb", "newline", true},
        Case{"lb-read", "4711", true},  Case{"save", "anything", false}, Case{"on-loss", "write", false},
        Case{"on-loss", "Skip", false}, Case{"on-loss", "drop", true},   Case{"on-loss", "", true},
        Case{"jobs", "auto", false},    Case{"jobs", "AUTO", false},     Case{"jobs", "1", false},
        Case{"jobs", "64", false},      Case{"jobs", "0", true},         Case{"jobs", "65", true},
        Case{"jobs", "-2", true},       Case{"jobs", "", true},          Case{"jobs", "two", true},
        Case{"jobs", "4x", true}}) {
    const TBatchKey* key = FindBatchKey(c.key);
    ASSERT_NE(key, nullptr) << c.key;
    EXPECT_EQ(BatchValueProblem(*key, c.value).has_value(), c.problem) << c.key << "=" << c.value;
  }
  // Lookup needs the full name; a near miss gives null.
  EXPECT_EQ(FindBatchKey("sav-folder"), nullptr);
}

TEST(BatchKeysTest, TheConversionKeysMakeTheTypedRequest) {
  // With no keys, every option keeps its default.
  EXPECT_EQ(ConversionOptionsOfKeys({}), TConversionOptions{});
  TKeyValueArrayObj keys;
  keys.Set("enc-read", "win-1251");
  // A code page number selects the same encoding as its name.
  keys.Set("enc", "65001");
  keys.Set("bom", "YES");
  keys.Set("lb-read", "crlf");
  keys.Set("lb", "lf");
  const TConversionOptions options = ConversionOptionsOfKeys(keys);
  EXPECT_EQ(options.ReadEncoding, TEncoding{1251});
  EXPECT_EQ(options.WriteEncoding, TEncoding{cpUTF8});
  // The bom value is read regardless of case.
  EXPECT_EQ(options.Bom, TBomPolicy::Write);
  EXPECT_EQ(options.ReadLineBreak, TLineBreak{GetLineBreakFromName("crlf")});
  EXPECT_EQ(options.WriteLineBreak, TLineBreak{GetLineBreakFromName("lf")});
  keys.Set("bom", "maybe");  // reported elsewhere; the mark is kept
  EXPECT_EQ(ConversionOptionsOfKeys(keys).Bom, TBomPolicy::Keep);
}

TEST(BatchKeysTest, AnEncodingNamedWithItsMarkWritesTheMarkUnlessTheBomKeySaysOtherwise) {
  TKeyValueArrayObj keys;
  keys.Set("enc", "utf-16");
  // "utf-16" without a byte order means little-endian and writes the mark. The bom key can still
  // turn the mark off, and with "utf-16le" the mark follows the bom key alone.
  EXPECT_EQ(ConversionOptionsOfKeys(keys).WriteEncoding, TEncoding{cpUTF16LE});
  EXPECT_EQ(ConversionOptionsOfKeys(keys).Bom, TBomPolicy::Write);
  keys.Set("bom", "no");
  EXPECT_EQ(ConversionOptionsOfKeys(keys).Bom, TBomPolicy::Omit);
  keys.Set("enc", "utf-16le");
  keys.Set("bom", "keep");
  EXPECT_EQ(ConversionOptionsOfKeys(keys).Bom, TBomPolicy::Keep);
}

}  // namespace
}  // namespace kalvora
