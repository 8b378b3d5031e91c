// The block-wise paths against the character-by-character rules on long random texts that mix
// ASCII, 2-, 3- and 4-byte characters, surrogates in their 3-byte forms and bytes that are not
// UTF-8, so every block boundary meets every kind of character. The tests run once per vector
// level, so each level is compared with the same rules.
#include <gtest/gtest.h>

#include <random>
#include <string>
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

TEST(VectorPaths, SingleByteCodePagesAgreeWithCharacterByCharacter) {
  for (uint32_t seed = 1; seed <= 90; ++seed) {
    // Mixed; only ASCII and 2-byte characters; those and 3-byte ones, a few led by E0.
    const std::string text =
        seed <= 30 ? RandomText(seed, 3000) : RandomText(seed, 3000, seed <= 60 ? 9 : 14);
    for (const uint32_t codePage : kSingleByteCodePages) {
      std::string expected;
      size_t expectedLost = 0;
      std::string one;
      const uint8_t* p = codec::Bytes(text);
      for (const uint8_t* end = p + text.size(); p < end;) {
        const uint32_t length = codec::DecodeChar(p, end).Length;
        expectedLost += EncodeText({reinterpret_cast<const char*>(p), length}, codePage, false, one);
        expected += one;
        p += length;
      }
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
