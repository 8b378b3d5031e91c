#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <string>
#include <vector>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextCodecs.h"
#include "core/engine/TextInfo.h"
#include "tests/engine/RandomPieces.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

struct InfoCase {
  std::string bytes;
  bool isText;
  uint32_t codePage, lineBreak;
  int32_t lines, chars, words;
  bool bom;
};

const InfoCase kCases[] = {
    {"", true, 0, 0, 0, 0, 0, false},
    {"ab cd.", true, 0, 0, 1, 6, 2, false},
    {"ab cd", true, 0, 0, 1, 5, 1, false},   // the last word has no separator after it
    {"  . ab", true, 0, 0, 1, 6, 0, false},  // separators at the start end no word
    {"a!?. b\tc d", true, 0, 0, 1, 10, 2, false},
    {"one\r\ntwo\r\n", true, 0, 1310, 3, 10, 2, false},
    {"a\nb\r\nc", true, 0, 1310, 2, 6, 2, false},  // lines are counted by the detected type
    {"\xEF\xBB\xBFh\xC3\xA9llo\nw\n", true, 65002, 10, 3, 8, 2, true},
    {"\xC3\xA9 \xF0\x9F\x98\x80.", true, 65001, 0, 1, 4, 2, false},
    {"\xFF\xFE"
     "a\0\n\0b\0"s,
     true, 1200, 10, 2, 3, 1, true},
    {"a\x15"
     "b\x1A\x0B\x0C\t",
     true, 0, 21, 2, 7, 0, false},
    {"a\0b"s, false, 5, 5, 0, 0, 0, false},
    {"a\x1B", false, 5, 5, 0, 0, 0, false},
    {"a\0b\0"s, false, 5, 5, 0, 0, 0, false},         // UTF-16 without a mark stays bytes: binary
    {"\xFE\xFF\0\x01"s, false, 5, 5, 0, 0, 0, true},  // binary after decoding keeps its mark
};

void ExpectInfo(const TTextInfo& info, const InfoCase& c, bool got) {
  EXPECT_EQ(got, c.isText);
  EXPECT_EQ(info.CodePage, c.codePage);
  EXPECT_EQ(info.LineBreak, c.lineBreak);
  EXPECT_EQ(info.LineCount, c.lines);
  EXPECT_EQ(info.CharCount, c.chars);
  EXPECT_EQ(info.WordCount, c.words);
  EXPECT_EQ(info.HasBOM, c.bom);
}

TEST(TextInfo, ReadsEncodingLineBreakAndCounts) {
  test::TempDir dir;
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    TTextInfo info{.CodePage = 7,
                   .LineBreak = 7,
                   .LineCount = 7,
                   .CharCount = 7,
                   .WordCount = 7,
                   .HasBOM = true,
                   .Tag = 42};
    ExpectInfo(info, c, info.ReadInfoOfBytes(c.bytes));
    EXPECT_EQ(info.Tag, 42);

    test::WriteFile(dir / "file.txt", c.bytes);
    TTextInfo fromFile{.Tag = 43};
    ExpectInfo(fromFile, c, fromFile.ReadInfo(dir / "file.txt"));
    EXPECT_EQ(fromFile.Tag, 43);
  }
}

TEST(TextInfo, CountsAgreeWithPlainReferencesOnLongTexts) {
  std::mt19937 rng(99);
  const std::vector<std::string_view> pieces = {"word",         " ", ".", "!?", "\r\n", "\n", "\xC3\xA9",
                                                "\xE4\xB8\xAD", "\t"};
  for (const size_t count : {size_t{0}, size_t{3}, size_t{50}, size_t{3000}, size_t{20000}}) {
    const std::string text = test::RandomPieces(rng, pieces, count);
    int32_t chars = 0, words = 0;
    const auto separator = [](char c) {
      return c == '\n' || c == '\r' || c == '.' || c == '?' || c == ' ' || c == '!';
    };
    for (size_t i = 0; i < text.size(); ++i) {
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
      if (i > 0 && separator(text[i]) && !separator(text[i - 1])) ++words;
    }
    TTextInfo info;
    ASSERT_TRUE(info.ReadInfoOfBytes(text));
    EXPECT_EQ(info.CharCount, chars) << count;
    EXPECT_EQ(info.WordCount, words) << count;
    EXPECT_EQ(info.LineCount, text.empty() ? 0 : CountLineBreaks(text, info.LineBreak) + 1) << count;
  }
  // A control character far inside still makes the text binary.
  std::string late = test::RandomPieces(rng, pieces, 20000) + "\x01" + "tail";
  TTextInfo info;
  EXPECT_FALSE(info.ReadInfoOfBytes(late));
  EXPECT_EQ(info.CodePage, 5u);
}

TEST(TextInfo, MissingFileLeavesFieldsAndUnreadableOneZeroesThem) {
  test::TempDir dir;
  const TTextInfo filled{.CodePage = 65001,
                         .LineBreak = 10,
                         .LineCount = 3,
                         .CharCount = 4,
                         .WordCount = 5,
                         .HasBOM = true,
                         .Tag = 9};
  TTextInfo info = filled;
  EXPECT_FALSE(info.ReadInfo(dir / "missing.txt"));
  EXPECT_EQ(info.CharCount, 4);
  EXPECT_EQ(info.CodePage, 65001u);

  info = filled;
  EXPECT_FALSE(info.ReadInfo(dir.Path()));  // a folder exists but cannot be read
  EXPECT_EQ(info.CodePage, 0u);
  EXPECT_EQ(info.LineBreak, 0u);
  EXPECT_EQ(info.LineCount + info.CharCount + info.WordCount, 0);
  EXPECT_FALSE(info.HasBOM);
  EXPECT_EQ(info.Tag, 9);

  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  test::WriteFile(dir / "secret.txt", "\xEF\xBB\xBFsecret words here");
  ASSERT_EQ(chmod((dir / "secret.txt").c_str(), 0), 0);
  const auto answer = test::RunAsNobody([&] {
    TTextInfo inner = filled;
    const bool got = inner.ReadInfo(dir / "secret.txt");
    return std::to_string(got) + " " + std::to_string(inner.CodePage) + " " + std::to_string(inner.HasBOM) +
           " " + std::to_string(inner.WordCount) + " " + std::to_string(inner.Tag);
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "0 0 0 0 9");
}

// A source decoded piece by piece counts as its whole UTF-8 text would: line-break types that
// appear only pieces later, words and characters at piece ends, binary text far inside.
TEST(TextInfo, DecodedSourcesCountLikeTheirText) {
  std::string lfThenCrLf, crThenLf;
  for (int i = 0; i < 60000; ++i) lfThenCrLf += "w\xC3\xA9rd one.\n";
  for (int i = 0; i < 60000; ++i) lfThenCrLf += "two\r\n";
  for (int i = 0; i < 90000; ++i) crThenLf += "caf\xC3\xA9 x\r";
  crThenLf += "end\n";
  for (const std::string& text : {lfThenCrLf, crThenLf, lfThenCrLf + "\x01"}) {
    TTextInfo utf8;
    const bool isText = utf8.ReadInfoOfBytes(text);
    for (const uint32_t codePage : {cpUTF16LE, cpUTF16BE, cpUTF32LE, cpWin1252}) {
      SCOPED_TRACE(codePage);
      std::string bytes;
      EncodeText(text, codePage, true, bytes);
      TTextInfo decoded;
      EXPECT_EQ(decoded.ReadInfoOfBytes(bytes), isText);
      EXPECT_EQ(decoded.LineBreak, utf8.LineBreak);
      EXPECT_EQ(decoded.LineCount, utf8.LineCount);
      EXPECT_EQ(decoded.CharCount, utf8.CharCount);
      EXPECT_EQ(decoded.WordCount, utf8.WordCount);
    }
  }
}

struct TLargeFile {
  const char* what;
  std::string bytes;
};

// Whatever the way a large file is read, its information must be that of its bytes as a whole.
void ExpectInfoOfTheBytes(const std::vector<TLargeFile>& files) {
  test::TempDir dir;
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    test::WriteFile(dir / "large.txt", bytes);
    TTextInfo whole, file;
    const bool isText = whole.ReadInfoOfBytes(bytes);
    ExpectInfo(file,
               {"", isText, whole.CodePage, whole.LineBreak, whole.LineCount, whole.CharCount,
                whole.WordCount, whole.HasBOM},
               file.ReadInfo(dir / "large.txt"));
  }
}

std::string Repeated(std::string_view line, size_t size) {
  std::string text;
  while (text.size() < size) text += line;
  return text;
}

// A large file is read in pieces copied out of it and classified while it is counted; whatever a
// later piece shows, the answer must be that of its bytes as a whole.
TEST(TextInfo, ALargeFileReadInPiecesGivesWhatItsBytesGive) {
  const std::string utf8 = Repeated("w\xC3\xA9rd one. two\n", size_t{3} << 19);
  std::string utf16;
  EncodeText(utf8, cpUTF16LE, true, utf16);
  std::string cp1252;
  EncodeText(utf8, cpWin1252, false, cp1252);
  ExpectInfoOfTheBytes({
      {"ASCII", Repeated("plain words.\r\n", size_t{3} << 19)},
      {"UTF-8", utf8},
      {"UTF-8, then a byte UTF-8 cannot have", utf8 + "caf\xE9\n"},
      {"UTF-8 cut inside its last character", utf8 + "\xE2\x82"},
      {"not UTF-8 at once", cp1252},
      {"control character late", utf8 + "\x01"},
      {"UTF-8 with signature", "\xEF\xBB\xBF" + utf8},
      {"UTF-16 with signature", utf16},
      {"LF, then one CR LF late", utf8 + "crlf\r\n"},
  });
}

// Larger files are counted in two halves side by side, split after a line break near the middle;
// what either half holds must decide as it does for the bytes as a whole.
TEST(TextInfo, ATextCountedInHalvesGivesWhatItsBytesGive) {
  constexpr size_t kHalf = size_t{5} << 19;
  const std::string ascii = Repeated("plain words. more\n", kHalf);
  const std::string utf8 = Repeated("w\xC3\xA9rd one. two\n", kHalf);
  const std::string crlf = Repeated("plain words.\r\n", kHalf);
  ExpectInfoOfTheBytes({
      {"UTF-8 in both", utf8 + utf8},
      {"ASCII, then UTF-8", ascii + utf8},
      {"UTF-8, then ASCII", utf8 + ascii},
      {"CR LF in both", crlf + crlf},
      {"LF, then CR LF", ascii + crlf},
      {"CR LF, then LF", crlf + ascii},
      // Three quarters of the way: in the second half.
      {"a byte UTF-8 cannot have in the second half", utf8 + utf8 + "caf\xE9\n" + utf8},
      {"a byte UTF-8 cannot have in the first half, a control in the second",
       "caf\xE9\n" + utf8 + utf8 + "\x01" + utf8},
      {"a control in the first half, a byte UTF-8 cannot have in the second",
       "\x01" + utf8 + utf8 + "caf\xE9\n" + utf8},
      {"a control in the second half", utf8 + utf8 + "\x02\n" + utf8},
      {"a lead byte right before the split", utf8 + "\xC3\n" + utf8},
      {"no line break after the middle", utf8 + std::string(kHalf, 'x')},
      {"CR alone", Repeated("old mac\r", 2 * kHalf)},
  });
}

}  // namespace
}  // namespace kalvora
