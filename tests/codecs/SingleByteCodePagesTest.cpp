#include <gtest/gtest.h>

#include <string>

#include "core/common/SystemCodePage.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/SingleByteCodePages.h"
#include "core/engine/TextCodecs.h"
#include "tests/codecs/CodecTesting.h"

namespace kalvora {
namespace {

using namespace std::string_literals;
using test::Decode;
using test::Encode;

struct TTable {
  uint32_t codePage;
  const char* icuName;
  // What becomes of a character the page cannot hold.
  const char* unmappable;
};

constexpr TTable kTables[] = {
    {cpISO88591, "ISO-8859-1", "?"}, {cpISO88592, "ISO-8859-2", "?"}, {cpWin1250, "windows-1250", ""},
    {cpWin1251, "windows-1251", ""}, {cpWin1252, "windows-1252", ""}, {cpWin1253, "windows-1253", ""},
};

std::string AllBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(SingleByteCodePages, EveryByteMatchesIcuAndRoundTrips) {
  for (const auto& table : kTables) {
    std::string joined;
    for (int b = 0; b < 256; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::string text = Decode(byte, table.codePage);
      // A byte ICU leaves undefined stands for the character of the same value.
      const std::string expected = test::IcuToUtf8(table.icuName, byte).value_or(test::Utf8Of(char32_t(b)));
      EXPECT_EQ(text, expected) << table.icuName << " byte " << b;
      EXPECT_EQ(Encode(text, table.codePage), byte) << table.icuName << " byte " << b;
      joined += text;
    }
    // The same through the block-wise paths of both directions.
    EXPECT_EQ(Decode(AllBytes() + AllBytes(), table.codePage), joined + joined) << table.icuName;
    EXPECT_EQ(Encode(joined + joined, table.codePage), AllBytes() + AllBytes()) << table.icuName;
    // The piece decoder writes over a reused buffer after what it keeps, and cuts it there.
    std::string piece = "kept" + std::string(40, 'x');
    DecodeSingleBytePiece(AllBytes() + AllBytes(), *FindSingleByteCodePage(table.codePage), piece, 4);
    EXPECT_EQ(piece, "kept" + joined + joined) << table.icuName;
  }
}

TEST(SingleByteCodePages, UndefinedWindowsBytesAreTheCharactersOfTheSameValue) {
  struct Case {
    uint32_t codePage;
    std::string bytes;
  } cases[] = {
      {cpWin1250, "\x81\x83\x88\x90\x98"},
      {cpWin1251, "\x98"},
      {cpWin1252, "\x81\x8D\x8F\x90\x9D"},
      {cpWin1253, "\x81\x88\x8A\x8C\x8D\x8E\x8F\x90\x98\x9A\x9C\x9D\x9E\x9F\xAA\xD2\xFF"},
  };
  for (const auto& c : cases) {
    for (const char byte : c.bytes) {
      EXPECT_EQ(Decode(std::string(1, byte), c.codePage), test::Utf8Of(static_cast<unsigned char>(byte)))
          << c.codePage << " byte " << int(static_cast<unsigned char>(byte));
    }
  }
}

TEST(SingleByteCodePages, EncodingEveryCharacterMatchesIcu) {
  for (const auto& table : kTables) {
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
      if (cp >= 0xD800 && cp <= 0xDFFF) continue;
      const std::string text = test::Utf8Of(cp);
      std::string expected = table.unmappable;
      if (const auto byte = test::IcuByteOf(table.icuName, cp)) {
        expected = std::string(1, static_cast<char>(*byte));
      } else if (cp <= 0xFF && Decode(std::string(1, static_cast<char>(cp)), table.codePage) == text) {
        expected = std::string(1, static_cast<char>(cp));  // a byte ICU leaves undefined
      }
      std::string bytes;
      const size_t lost = EncodeText(text, table.codePage, false, bytes);
      ASSERT_EQ(bytes, expected) << table.icuName << " U+" << std::hex << uint32_t(cp);
      ASSERT_EQ(lost, expected == table.unmappable ? 1u : 0u)
          << table.icuName << " U+" << std::hex << uint32_t(cp);
    }
    EXPECT_EQ(Encode("\xF0\x9F\x98\x80", table.codePage), table.unmappable) << table.icuName;
  }
}

// Each character the page cannot hold becomes "?" or is left out, and is counted; a "?" of the
// text is none of them.
TEST(SingleByteCodePages, CharactersThePageCannotHold) {
  const std::string euro = "\xE2\x82\xAC";
  const std::string cjk = "\xE4\xB8\xAD";
  const std::string omega = "\xCE\xA9";
  struct Case {
    uint32_t codePage;
    std::string text;
    std::string bytes;
    size_t lost;
  } cases[] = {
      {cpASCII, "A" + euro, "A?", 1},
      {cpASCII,
       "\xC3\xA9"
       "b\xF0\x9F\x98\x80",
       "?b?", 2},
      {cpASCII, "\xE9\xE9", "??", 2},  // not UTF-8: byte by byte
      {cpASCII, "why?", "why?", 0},
      {cpWin1252, "A" + euro, "A\x80", 0},
      {cpWin1250, "A" + cjk + "B", "AB", 1},
      {cpWin1251, euro + cjk, "\x88", 1},
      {cpWin1251, cjk + "?" + cjk + "\xD0\x96", "?\xC6", 2},
      {cpWin1252, "\xC2\x80", "", 1},  // U+0080 is no character of Windows-1252
      {cpWin1252, "\xE9", "\xE9", 0},  // not UTF-8: taken as U+00E9
      {cpWin1251, "\xE9", "", 1},
      {cpISO88591, "A" + cjk, "A?", 1},
      {cpISO88591, omega + "=" + omega + "?", "?=??", 2},
      {cpISO88591, "\xE9", "\xE9", 0},
      {cpISO88592, euro, "?", 1},
      {cpISO88592, "\xC5\x81", "\xA3", 0},
      {cpWin1253, omega + cjk, "\xD9", 1},
      {cpWin1252, "a\0b"s, "a\0b"s, 0},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EXPECT_EQ(EncodeText(c.text, c.codePage, false, bytes), c.lost) << c.codePage << ": " << c.text;
    EXPECT_EQ(bytes, c.bytes) << c.codePage << ": " << c.text;
  }
}

// The block-wise paths count what the character-by-character one counts, whichever the machine
// takes (the tests run once per vector level).
TEST(SingleByteCodePages, EveryPathCountsTheCharactersThePageCannotHold) {
  const std::string text = test::GeneratedText(7, 1500) + "\xE9 \xE9\xE9" + test::GeneratedText(8, 1500);
  for (const uint32_t codePage :
       {cpASCII, cpISO88591, cpISO88592, cpWin1250, cpWin1251, cpWin1252, cpWin1253}) {
    std::string expected;
    size_t expectedLost = 0;
    std::string one;
    for (size_t at = 0; at < text.size();) {
      size_t end = at + 1;
      while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80) ++end;
      expectedLost += EncodeText(text.substr(at, end - at), codePage, false, one);
      expected += one;
      at = end;
    }
    ASSERT_GT(expectedLost, 0u) << codePage;
    std::string bytes;
    EXPECT_EQ(EncodeText(text, codePage, false, bytes), expectedLost) << codePage;
    EXPECT_TRUE(test::SameBytes(bytes, expected)) << codePage;
  }
}

TEST(SingleByteCodePages, AsciiReadsAsLatin1AndAnsiIsTheSystemPage) {
  const std::string all = AllBytes();
  EXPECT_EQ(Decode(all, cpASCII), Decode(all, cpISO88591));
  const uint32_t system = SystemAnsiCodePage();
  EXPECT_EQ(Decode(all, cpANSI), Decode(all, system));
  EXPECT_EQ(Encode(Decode(all, cpANSI), cpANSI), all);
  // Unlike the numbered Windows pages, the ANSI page writes "?" for what it cannot hold.
  EXPECT_EQ(Encode("A\xE4\xB8\xAD", cpANSI), "A?");
  EXPECT_EQ(Encode("A\xE4\xB8\xAD", system), "A");
}

}  // namespace
}  // namespace kalvora
