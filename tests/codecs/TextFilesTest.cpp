/*
 * Tests the file-level entry points of the codecs. Loading reports through TFileAccess whether a
 * file was missing or unreadable. Loading with detection chooses a decoding from the signature,
 * then UTF-8, then the system ANSI page. IsBinaryFile looks for control characters in the decoded
 * text. Saving writes the exact encoded bytes and creates parent folders. Each test works in its
 * own TempDir.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/common/SystemCodePage.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/TextCodecs.h"
#include "tests/codecs/CodecTesting.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

TEST(TextFiles, LoadingTellsMissingAndUnreadableFilesApart) {
  test::TempDir dir;
  TFileAccess access = TFileAccess::Ok;
  EXPECT_EQ(LoadTextFromFile(dir / "missing.txt", cpUTF8, access), "");
  EXPECT_EQ(access, TFileAccess::Missing);
  // Opening a directory as a file counts as Unreadable, not Missing.
  EXPECT_EQ(LoadTextFromFile(dir.Path(), cpUTF8, access), "");
  EXPECT_EQ(access, TFileAccess::Unreadable);
  test::WriteFile(dir / "a.txt",
                  "\xFF\xFE"
                  "A\0\xE9\0"s);
  EXPECT_EQ(LoadTextFromFile(dir / "a.txt", cpUTF16LE, access), "A\xC3\xA9");
  EXPECT_EQ(access, TFileAccess::Ok);
  // cpKeep returns the file's bytes untouched, signature and zeros included.
  EXPECT_EQ(LoadTextFromFile(dir / "a.txt", cpKeep),
            "\xFF\xFE"
            "A\0\xE9\0"s);
  EXPECT_EQ(LoadTextFromFileAutoDetect(dir / "missing.txt"), "");
}

TEST(TextFiles, LoadingWithDetectionAndTheBinaryTest) {
  struct Case {
    std::string bytes;
    std::string text;
    bool binary;
  } cases[] = {
      {"\xFF\xFE"
       "A\0B\0"s,
       "AB", false},
      {"A\0B\0"s, "A\0B\0"s, true},  // no signature: read as ASCII, the zeros stay
      {"\xEF\xBB\xBF"
       "a\tb\r\n\x0B\x0C\x15\x1A",
       "a\tb\r\n\x0B\x0C\x15\x1A", false},
      {"+/v8-Hi", "Hi", false},
      {"\x00\x00\xFE\xFF\x00\x00\x00\x41"s, "A", false},
      {"abc\xC3\xA9", "abc\xC3\xA9", false},
      {"a\x01", "a\x01", true},
      {"\xEF\xBB\xBF"
       "a\x01",
       "a\x01", true},
      {"+/v8-+AAE-", "\x01", true},  // a control character only the decoding shows
      {"\xFF\xFE\x01\x00"s, "\x01", true},
      {"", "", false},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    test::WriteFile(dir / "f.txt", c.bytes);
    // The bytes go in the message because the cases differ mostly in unprintable bytes.
    EXPECT_EQ(LoadTextFromFileAutoDetect(dir / "f.txt"), c.text) << c.bytes;
    EXPECT_EQ(IsBinaryFile(dir / "f.txt"), c.binary) << c.bytes;
  }
  // Without a signature and not UTF-8: the system ANSI code page.
  test::WriteFile(dir / "ansi.txt", "abc\xE9");
  // The expected text is decoded with this machine's ANSI page, so the test holds under any
  // locale.
  EXPECT_EQ(LoadTextFromFileAutoDetect(dir / "ansi.txt"), test::Decode("abc\xE9", SystemAnsiCodePage()));
  // A missing file reads as not binary.
  EXPECT_FALSE(IsBinaryFile(dir / "missing.txt"));
}

TEST(TextFiles, SavingWritesExactBytesAndCreatesFolders) {
  test::TempDir dir;
  const std::string nested = dir / "one/two/out.txt";
  ASSERT_TRUE(SaveTextToFile("A\xE2\x82\xAC", nested, cpUTF16BE, true));
  // The FE FF signature, then U+0041 as 00 41 and U+20AC as 20 AC, big-endian.
  EXPECT_EQ(test::ReadFile(nested), "\xFE\xFF\0A\x20\xAC"s);
  // Empty text without a signature still leaves a zero-length file behind.
  ASSERT_TRUE(SaveTextToFile("", nested, cpUTF8, false));  // replaces the file
  EXPECT_TRUE(test::FileExists(nested));
  EXPECT_EQ(test::ReadFile(nested), "");
  ASSERT_TRUE(SaveTextToFile("", nested, cpUTF32LE, true));
  // Empty text with a signature gives just the four UTF-32LE signature bytes.
  EXPECT_EQ(test::ReadFile(nested), "\xFF\xFE\0\0"s);
  // A folder in the way: no file can be written there.
  EXPECT_FALSE(SaveTextToFile("x", dir / "one", cpUTF8, false));
}

}  // namespace
}  // namespace kalvora
