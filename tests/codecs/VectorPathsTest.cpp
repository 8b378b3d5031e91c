// The block-wise paths against the character-by-character rules on long random texts that mix
// ASCII, 2-, 3- and 4-byte characters, surrogates in their 3-byte forms and bytes that are not
// UTF-8, so every block boundary meets every kind of character. The tests run once per vector
// level, so each level is compared with the same rules.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/CodecSupport.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/TextCodecs.h"
#include "tests/codecs/CodecTesting.h"

namespace kalvora {
namespace {

// With kinds, only the first pieces: ASCII and 2-byte characters (9), and 3-byte ones (14), as whole
// blocks of European text.
std::string RandomText(uint32_t seed, size_t size, size_t kinds = 0) {
  static const std::string pieces[] = {" ",
                                       "a",
                                       "word",
                                       "\n",
                                       "\xC3\xA9",
                                       "\xD0\xB6",
                                       "\xCE\xB1",
                                       "\xC2\x80",
                                       "\xDF\xBF",
                                       "\xE4\xB8\xAD",
                                       "\xE2\x80\x9C",
                                       "\xE2\x82\xAC",
                                       "\xEF\xBF\xBF",
                                       "\xE0\xA0\x80",
                                       "\xF0\x9F\x98\x80",
                                       "\xED\xA0\xBD",
                                       "\xED\xB8\x80",
                                       "\xC3",
                                       "\x80",
                                       "\xE0\x80\x80",
                                       "\xC0\xAF",
                                       "\xE4\xB8",
                                       "\xF4\x90\x80\x80",
                                       "\xFF"};
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < size) {
    // Runs of one piece, as text has runs of one script, and single pieces between them.
    const std::string& piece = pieces[random() % (kinds != 0 ? kinds : std::size(pieces))];
    for (unsigned n = random() % 4 == 0 ? 1 + random() % 24 : 1; n > 0; --n) text += piece;
  }
  return text;
}

std::string Unit(uint32_t value, size_t size, bool bigEndian) {
  std::string bytes(size, '\0');
  for (size_t k = 0; k < size; ++k) bytes[bigEndian ? size - 1 - k : k] = static_cast<char>(value >> (8 * k));
  return bytes;
}

// The UTF-16 or UTF-32 bytes of text read one character at a time.
std::string UnitsOneByOne(std::string_view text, size_t unitSize, bool bigEndian) {
  std::string bytes;
  const uint8_t* p = codec::Bytes(text);
  for (const uint8_t* end = p + text.size(); p < end;) {
    const codec::TChar c = codec::DecodeChar(p, end);
    p += c.Length;
    if (unitSize == 2 && c.CodePoint >= 0x10000) {
      bytes += Unit(0xD800 + ((c.CodePoint - 0x10000) >> 10), 2, bigEndian);
      bytes += Unit(0xDC00 + (c.CodePoint & 0x3FF), 2, bigEndian);
    } else {
      bytes += Unit(c.CodePoint, unitSize, bigEndian);
    }
  }
  return bytes;
}

const uint32_t kSingleByteCodePages[] = {cpASCII,   cpISO88591, cpISO88592, cpWin1250,
                                         cpWin1251, cpWin1252,  cpWin1253};

TEST(VectorPaths, UnicodeEncodingAgreesWithCharacterByCharacter) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    const std::string text = RandomText(seed, 3000);
    EXPECT_TRUE(test::SameBytes(test::Encode(text, cpUTF16LE), UnitsOneByOne(text, 2, false))) << seed;
    EXPECT_TRUE(test::SameBytes(test::Encode(text, cpUTF16BE), UnitsOneByOne(text, 2, true))) << seed;
    EXPECT_TRUE(test::SameBytes(test::Encode(text, cpUTF32LE), UnitsOneByOne(text, 4, false))) << seed;
    EXPECT_TRUE(test::SameBytes(test::Encode(text, cpUTF32BE), UnitsOneByOne(text, 4, true))) << seed;
  }
}

// The bytes of text in a single-byte code page, one character at a time, and how many were lost.
std::pair<std::string, size_t> EncodedOneByOne(std::string_view text, uint32_t codePage) {
  std::string bytes;
  size_t lost = 0;
  std::string one;
  const uint8_t* p = codec::Bytes(text);
  for (const uint8_t* end = p + text.size(); p < end;) {
    const uint32_t length = codec::DecodeChar(p, end).Length;
    lost += EncodeText({reinterpret_cast<const char*>(p), length}, codePage, false, one);
    bytes += one;
    p += length;
  }
  return {bytes, lost};
}

TEST(VectorPaths, SingleByteCodePagesAgreeWithCharacterByCharacter) {
  for (uint32_t seed = 1; seed <= 90; ++seed) {
    // Mixed; only ASCII and 2-byte characters; those and 3-byte ones, a few led by E0.
    const std::string text =
        seed <= 30 ? RandomText(seed, 3000) : RandomText(seed, 3000, seed <= 60 ? 9 : 14);
    for (const uint32_t codePage : kSingleByteCodePages) {
      const auto [expected, expectedLost] = EncodedOneByOne(text, codePage);
      std::string bytes;
      EXPECT_EQ(EncodeText(text, codePage, false, bytes), expectedLost) << codePage << " seed " << seed;
      EXPECT_TRUE(test::SameBytes(bytes, expected)) << codePage << " seed " << seed;

      // Reading: the text's bytes as if they were the page's, byte by byte.
      std::string read;
      for (const char byte : text) read += test::Decode(std::string_view(&byte, 1), codePage);
      EXPECT_TRUE(test::SameBytes(test::Decode(text, codePage), read)) << codePage << " seed " << seed;
    }
  }
}

// Characters a block of 64 bytes looks up together: those of several lead bytes of 2- and 3-byte
// characters, one the page cannot hold among ones it can, lead bytes whose characters the page holds
// only in part; at every place around the end of a block and of the input.
TEST(VectorPaths, SingleByteBlocksAgreeWithCharacterByCharacter) {
  const struct {
    uint32_t codePage;
    std::string filler;  // text of the page around the characters
    std::string inner;
  } cases[] = {
      // « Ё ё Ґ — № € »
      {cpWin1251, "\xD0\xB6\xD1\x8F ",
       "\xC2\xAB\xD0\x81\xD1\x91\xD2\x90\xE2\x80\x94\xE2\x84\x96\xE2\x82\xAC\xC2\xBB"},
      {cpWin1251, "\xD0\xB6\xD1\x8F ", "\xCE\xA9"},                   // Greek: left out
      {cpANSI, "\xD0\xB6\xD1\x8F ", "\xD0\x96\xD4\x80\xE2\x80\x94"},  // "?" where the page has none
      {cpWin1252, "\xC3\xA9t ", "\xC5\x92\xCB\x86\xC6\x92\xE2\x80\x9C\xE2\x84\xA2\xC5\xA0\xC3\x9F"},
      {cpWin1250, "\xC4\x85\xC5\x82 ", "\xC4\x80\xC4\x84\xCB\x87\xC3\xA4"},  // U+0100 no, U+0104 yes
      {cpWin1253, "\xCE\xB1\xCF\x89 ", "\xCE\x86\xC2\xA3\xE2\x80\x95\xCE\xA2"},
      {cpISO88591, "\xC3\xA9t ", "\xC4\x80\xE2\x82\xAC\xC2\x80"},
      {cpISO88592, "\xC4\x85 ", "\xCB\x98\xC4\x83\xE2\x82\xAC"},
      {cpASCII, "abc ", "\xC3\xA9\xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    for (size_t before = 0; before < 140; ++before) {
      std::string text;
      while (text.size() + c.filler.size() <= before) text += c.filler;
      text.resize(before, ' ');
      text += c.inner;
      for (const std::string& whole : {text, text + c.filler + c.filler + std::string(70, 'x')}) {
        const auto [expected, expectedLost] = EncodedOneByOne(whole, c.codePage);
        std::string bytes;
        EXPECT_EQ(EncodeText(whole, c.codePage, false, bytes), expectedLost)
            << c.codePage << " at " << before;
        EXPECT_TRUE(test::SameBytes(bytes, expected)) << c.codePage << " at " << before;
      }
    }
  }
}

// Blocks whose letters take 2 bytes of UTF-8 each, NUL bytes among them, and one letter of 3 bytes
// (in the Windows pages) at every place around the end of a block and of the input.
TEST(VectorPaths, SingleByteReadingAgreesWithByteByByteAroundBlocks) {
  using namespace std::string_literals;
  const std::string filler = "\xE9t\0\xFC "s;
  for (const uint32_t codePage : kSingleByteCodePages) {
    for (size_t before = 0; before < 140; ++before) {
      std::string text;
      while (text.size() + filler.size() <= before) text += filler;
      text.resize(before, '\0');
      text += "\x80\xE9";
      for (const std::string& whole : {text, text + filler + std::string(70, '\xF6')}) {
        std::string read;
        for (const char byte : whole) read += test::Decode(std::string_view(&byte, 1), codePage);
        EXPECT_TRUE(test::SameBytes(test::Decode(whole, codePage), read)) << codePage << " at " << before;
      }
    }
  }
}

TEST(VectorPaths, Utf16ReadingAgreesWithUnitByUnit) {
  const uint32_t kinds[][2] = {{0x20, 0x7F},     {0x80, 0x7FF},    {0x800, 0xD7FF},
                               {0xD800, 0xDBFF}, {0xDC00, 0xDFFF}, {0xE000, 0xFFFF}};
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 random(seed);
    std::vector<uint32_t> units;
    while (units.size() < 1500) {
      const auto& kind = kinds[random() % std::size(kinds)];
      for (unsigned n = random() % 4 == 0 ? 1 + random() % 40 : 1; n > 0; --n) {
        units.push_back(kind[0] + random() % (kind[1] - kind[0] + 1));
      }
    }
    std::string expected;
    std::string littleEndian;
    std::string bigEndian;
    for (size_t i = 0; i < units.size(); ++i) {
      littleEndian += Unit(units[i], 2, false);
      bigEndian += Unit(units[i], 2, true);
      uint32_t cp = units[i];
      if ((cp & 0xFC00) == 0xD800 && i + 1 < units.size() && (units[i + 1] & 0xFC00) == 0xDC00) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        ++i;
        littleEndian += Unit(units[i], 2, false);
        bigEndian += Unit(units[i], 2, true);
      }
      uint8_t utf8[4];
      expected.append(reinterpret_cast<const char*>(utf8), codec::PutUtf8(utf8, cp) - utf8);
    }
    EXPECT_TRUE(test::SameBytes(test::Decode(littleEndian, cpUTF16LE), expected)) << seed;
    EXPECT_TRUE(test::SameBytes(test::Decode(bigEndian, cpUTF16BE), expected)) << seed;
  }
}

}  // namespace
}  // namespace kalvora
