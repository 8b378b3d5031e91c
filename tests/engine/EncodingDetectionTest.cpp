/*
 * Checks encoding detection on byte strings, on files, and against a plain reference scan. A table
 * of byte strings, each with its expected code page and signature flag, drives the byte-level
 * entry points. ReferenceClassify restates the lead-byte scan, so texts with sequences at swept
 * positions and random texts can compare the real detector and the piece-fed TTextClassifier
 * against it. Other tests cover the binary-text check for every byte value. The file entry points
 * are tested on normal, large, missing, directory and permission-denied paths; when a file cannot
 * be read, the result is code page 0 with no mark, plus a report of the access kind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/TextClassifier.h"
#include "tests/engine/RandomPieces.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

// One row of the detection table: the input bytes, the code page expected before any signature
// bonus, and whether a leading signature should be reported.
struct DetectCase {
  std::string bytes;
  uint32_t codePage;
  bool signature;
};

// Rows whose signature is true expect codePage + 100000 when the mark is asked for, so the
// three-byte signature row gives 65002 plain and 165002 marked. Rows one byte short of a signature
// fall through to the content scan.
const DetectCase kDetectCases[] = {
    {"", 0, false},
    {"\xC3", 0, false},  // 0 or 1 byte is always ASCII
    {"\xFF\xFE", 1200, true},
    {"\xFF\xFE\0"s, 1200, true},  // too short for the UTF-32 mark
    {"\xFF\xFE\0\0"s, 12000, true},
    {"\xFF\xFE\0\0A"s, 12000, true},
    {"\xFF\xFE\0\0\xFF"s, 12000, true},
    {"\0\0\xFE\xFF"s, 12001, true},
    {"\0\0\xFE"s, 1, false},
    {"\xFE\xFF", 1201, true},
    {"+/v8-Hello", 65000, true},
    {"+/v9", 65000, true},
    {"+/v+", 65000, true},
    {"+/v/", 65000, true},
    {"+/v7", 0, false},
    {"+/v", 0, false},
    {"\xEF\xBB\xBF", 65002, true},
    {"\xEF\xBB\xBF\xE9", 65002, true},  // the signature decides, whatever follows
    {"\xEF\xBB", 1, false},
    {"\xF7\x64\x4C", 100, true},
    {"\x0E\xFE\xFF", 101, true},
    {"\xFB\xEE\x28", 102, true},
    {"\xDD\x73\x66\x73", 103, true},
    {"\x84\x31\x95\x33", 54936, true},
    {"\x84\x31\x95", 1, false},
    {"abc", 0, false},
    {"a\0b\0c\0"s, 0, false},  // UTF-16 without a mark has no heuristic
    {"abc\xC3\xA9", 65001, false},
    {"abc\xE9", 1, false},
    {"abc\xC3", 1, false},
    {"abc\xE9"
     "def",
     1, false},
    {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 65001, false},
    {"\xC0\x80\xC1\xBF", 65001, false},                  // overlong forms pass the pattern
    {"\xED\xA0\x80", 65001, false},                      // so do encoded surrogates
    {"\xF4\x90\x80\x80\xF7\xBF\xBF\xBF", 65001, false},  // and values above U+10FFFF
    {"\xF8\x88\x80\x80\x80", 1, false},
    {"ab\x80", 1, false},
    {"\xE2\x82"
     "a",
     1, false},
    {"\xF0\x9F\x98"
     "a",
     1, false},
    {"\xF0\x9F\x98", 1, false},
    {"\xE2\x82\xAC\x80", 1, false},
    {"\xFF\xFF", 1, false},
    {"a\0\xC3\xA9"s, 65001, false},
};

// Each row goes through all three byte-level entry points, so the plain result, the marked result
// and the split CodePage/HasBOM pair must all agree.
TEST(EncodingDetection, DetectsFromSignatureOrWholeContent) {
  for (const auto& c : kDetectCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(DetectCodePageOfBytes(c.bytes, false), c.codePage);
    // Only a detected signature adds 100000; results from content alone come back the same with
    // either flag.
    EXPECT_EQ(DetectCodePageOfBytes(c.bytes, true), c.codePage + (c.signature ? 100000 : 0));
    const TCodePageAndBOM both = DetectCodePageAndBOMOfBytes(c.bytes);
    EXPECT_EQ(both.CodePage, c.codePage);
    EXPECT_EQ(both.HasBOM, c.signature);
  }
}

// The scan exactly as described: lead by lead, from the start.
uint32_t ReferenceClassify(std::string_view bytes) {
  // Set by any byte at or above 0x80, so that pure ASCII gives 0 rather than 65001.
  bool high = false;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    high = true;
    // The lead byte fixes the sequence length. Continuation bytes 0x80-0xBF and leads 0xF8-0xFF
    // get 0. Leads 0xC0, 0xC1 and 0xF4-0xF7 are accepted, so overlong forms and values above
    // U+10FFFF pass, as the table expects.
    const size_t length = b >= 0xC0 && b <= 0xDF   ? 2
                          : b >= 0xE0 && b <= 0xEF ? 3
                          : b >= 0xF0 && b <= 0xF7 ? 4
                                                   : 0;
    // A bad lead, or a sequence cut off by the end, returns 1 at once. For example, "abc\xC3" has
    // i = 3 and length 2, and 3 + 2 > 4, so the result is 1.
    if (length == 0 || i + length > bytes.size()) return 1;
    for (size_t k = 1; k < length; ++k) {
      // Every following byte of the sequence must have 10 as its top two bits.
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return 1;
    }
    i += length;
  }
  return high ? 65001 : 0;
}

TEST(EncodingDetection, ScanAgreesWithLeadByLeadReferenceAtEveryPosition) {
  // One sequence at every offset of an ASCII text longer than several 64-byte steps.
  const std::string sequences[] = {
      "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\x80", "\xF8"};
  for (const auto& sequence : sequences) {
    for (size_t at = 0; at <= 200; ++at) {
      // Each sequence is tried both as the very end of the text and followed by filler up to 210
      // bytes, so cut-off and mid-text cases land on both sides of each step boundary.
      for (const size_t length : {at + sequence.size(), size_t{210}}) {
        std::string text(length, 'x');
        text.replace(at, sequence.size(), sequence);
        SCOPED_TRACE(::testing::PrintToString(sequence) + " at " + std::to_string(at) + " of " +
                     std::to_string(length));
        // The leading "x" keeps every text above the 0-or-1-byte rule, which would otherwise call
        // a lone "\x80" ASCII.
        ASSERT_EQ(DetectCodePageOfBytes("x" + text, false), ReferenceClassify("x" + text));
      }
    }
  }
  // A fixed seed makes a failing text reproducible from the printed bytes.
  std::mt19937 rng(7);
  const std::vector<std::string_view> pieces = {"a",
                                                "bcdefghijklmnopqrstuvwxyz0123456789",
                                                "\xC3\xA9",
                                                "\xE2\x82\xAC",
                                                "\xF0\x9F\x98\x80",
                                                "\xD0\x96",
                                                "\xC3",
                                                "\xBF",
                                                "\xE4\xB8",
                                                "\xF7\xBF\xBF\xBF"};
  for (int round = 0; round < 3000; ++round) {
    // Few pieces of the broken kinds, so valid texts are common too.
    const size_t kinds = round % 3 == 0 ? pieces.size() : 6;
    const std::vector<std::string_view> chosen(pieces.begin(), pieces.begin() + static_cast<long>(kinds));
    const std::string text = "x" + test::RandomPieces(rng, chosen, static_cast<size_t>(round % 150));
    ASSERT_EQ(DetectCodePageOfBytes(text, false), ReferenceClassify(text)) << ::testing::PrintToString(text);
    // Fed in pieces of any size, as a conversion reads it, it classifies the same.
    TTextClassifier classifier;
    for (size_t at = 0; at < text.size();) {
      // Sizes from 0 to 70 include empty feeds and cuts inside a sequence, so the classifier must
      // carry an unfinished sequence across Feed calls. substr shortens the last piece to what
      // remains.
      const size_t size = std::uniform_int_distribution<size_t>(0, 70)(rng);
      classifier.Feed(std::string_view(text).substr(at, size));
      at += size;
    }
    // Finish delivers the verdict for everything fed, which must match the one-shot scan.
    ASSERT_EQ(classifier.Finish(), ReferenceClassify(text)) << ::testing::PrintToString(text);
  }
}

TEST(EncodingDetection, TheClassifiersPassFindsBinaryContentInThePieceThatHoldsIt) {
  std::mt19937 rng(11);
  const std::vector<std::string_view> pieces = {
      "bcdefghijklmnopqrstuvwxyz0123456789 bcdefghijklmnopqrstuvwxyz",
      "\xD0\x96\xD0\xB8",
      "\xE2\x82\xAC",
      "\r\n\t",
      "\xC3",
      "\xBF"};
  for (int round = 0; round < 2000; ++round) {
    // Mostly valid UTF-8, so that the vector steps run; a third of the texts break the pattern.
    const size_t kinds = round % 3 == 0 ? pieces.size() : 4;
    const std::vector<std::string_view> chosen(pieces.begin(), pieces.begin() + static_cast<long>(kinds));
    std::string text = test::RandomPieces(rng, chosen, static_cast<size_t>(round % 400));
    size_t control = std::string::npos;
    // Three rounds in four plant a single control byte: NUL when the round is 2 mod 4, and 0x1F on
    // odd rounds. Neither byte is in the allowed set, so the text becomes binary.
    if (round % 4 != 0 && !text.empty()) {
      control = std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng);
      text[control] = round % 2 == 0 ? '\0' : '\x1F';
    }
    SCOPED_TRACE(::testing::PrintToString(text));
    TTextClassifier classifier;
    size_t at = 0;
    bool found = false;
    // Feeding stops at the first true, so each call before it saw only pieces lying before the
    // control byte.
    while (at < text.size() && !found) {
      const size_t size = std::uniform_int_distribution<size_t>(0, 300)(rng);
      found = classifier.FeedFindingBinary(std::string_view(text).substr(at, size));
      // True exactly on the piece that holds the control byte. An empty piece (size 0) can never
      // report it.
      ASSERT_EQ(found, control != std::string::npos && control < at + size) << "piece at " << at;
      at += size;
    }
    // Only texts without a control byte are fed to the end, so only they have a full verdict to
    // compare.
    if (control == std::string::npos) {
      ASSERT_EQ(classifier.Finish(), ReferenceClassify(text));
    }
  }
}

TEST(EncodingDetection, BinaryTextHasOtherControlCharacters) {
  EXPECT_FALSE(IsBinaryText(""));
  EXPECT_FALSE(IsBinaryText("\t\n\x0B\x0C\r\x15\x1A"));
  const std::string allowed = "\t\n\x0B\x0C\r\x15\x1A";
  for (int byte = 0; byte < 256; ++byte) {
    // Binary exactly when the byte is below 0x20 and is not one of the seven allowed; bytes 0x20
    // and up never count.
    const bool binary = byte < 0x20 && allowed.find(static_cast<char>(byte)) == std::string::npos;
    // Short and long texts, the byte first, inside and last.
    for (const size_t length :
         {size_t{1}, size_t{15}, size_t{16}, size_t{63}, size_t{64}, size_t{100}, size_t{5000}}) {
      // For length 1, all three positions are index 0. Lengths of 15/16 and 63/64 sit on either
      // side of those sizes.
      for (const size_t at : {size_t{0}, length / 2, length - 1}) {
        std::string text(length, 'a');
        text[at] = static_cast<char>(byte);
        ASSERT_EQ(IsBinaryText(text), binary) << "byte " << byte << " at " << at << " of " << length;
      }
    }
  }
}

TEST(EncodingDetection, FilesAreDetectedFromTheirWholeContent) {
  test::TempDir dir;
  const struct {
    std::string name;
    std::string bytes;
    // Expected result with the mark asked for. The value % 100000 is the plain code page, and a
    // value above 100000 means a signature, so 101201 gives 1201 with HasBOM set.
    uint32_t marked;
  } cases[] = {
      {"one-byte.txt", "\xC3", 0},
      {"utf16be.txt", "\xFE\xFF\0A"s, 101201},
      {"bom.txt", "\xEF\xBB\xBFhi", 165002},
      {"utf8.txt", "caf\xC3\xA9", 65001},
      // Past the size at which files are mapped rather than read, broken only in its last byte.
      {"large-ansi.txt", std::string(3 << 20, 'a') + "\xC3", 1},
      {"large-utf8.txt", std::string(3 << 20, 'a') + "\xC3\xA9", 65001},
      // A name that is not UTF-8 is a path like any other.
      {"caf\xE9\xFF.txt", "\xC3\xA9", 65001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::WriteFile(dir / c.name, c.bytes);
    EXPECT_EQ(DetectCodePage(dir / c.name, true), c.marked);
    EXPECT_EQ(DetectCodePage(dir / c.name, false), c.marked % 100000);
    // Starts as Missing, so only the detector writing Ok can pass.
    TFileAccess access = TFileAccess::Missing;
    const TCodePageAndBOM both = DetectCodePageAndBOM(dir / c.name, access);
    EXPECT_EQ(access, TFileAccess::Ok);
    EXPECT_EQ(both.CodePage, c.marked % 100000);
    EXPECT_EQ(both.HasBOM, c.marked > 100000);
  }
}

TEST(EncodingDetection, MissingAndUnreadableFilesGiveAsciiWithoutMark) {
  test::TempDir dir;
  // The file starts with signature bytes, so a read that wrongly succeeded would give a non-zero
  // answer. The ".../below" case uses this file as a directory component.
  test::WriteFile(dir / "sub/utf16.txt", "\xFF\xFEx\0"s);
  const struct {
    std::string path;
    TFileAccess access;
  } cases[] = {
      {dir / "missing.txt", TFileAccess::Missing},
      {dir / "sub/utf16.txt/below", TFileAccess::Missing},
      {dir / "sub", TFileAccess::Unreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DetectCodePage(c.path, true), 0u);
    // Starts as Ok, so the failure kind must actually be written.
    TFileAccess access = TFileAccess::Ok;
    const TCodePageAndBOM both = DetectCodePageAndBOM(c.path, access);
    EXPECT_EQ(access, c.access);
    EXPECT_EQ(both.CodePage, 0u);
    EXPECT_FALSE(both.HasBOM);
  }
}

TEST(EncodingDetection, FileWithoutReadPermissionIsUnreadable) {
  test::TempDir dir;
  // The directory must be traversable by the other user, so that only the file's mode 0 stands in
  // the way.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  const std::string path = dir / "secret.txt";
  test::WriteFile(path, "\xFF\xFEx\0"s);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  // The four results are joined into one string to come back from RunAsNobody as a single value.
  const auto answer = test::RunAsNobody([&] {
    TFileAccess access = TFileAccess::Ok;
    const TCodePageAndBOM both = DetectCodePageAndBOM(path, access);
    return std::to_string(DetectCodePage(path, true)) + " " + std::to_string(both.CodePage) + " " +
           std::to_string(both.HasBOM) + " " + std::to_string(static_cast<int>(access));
  });
  ASSERT_TRUE(answer.has_value());
  // Both entry points give 0 with no mark, and the access is reported as Unreadable.
  EXPECT_EQ(*answer, "0 0 0 " + std::to_string(static_cast<int>(TFileAccess::Unreadable)));
}

}  // namespace
}  // namespace kalvora
