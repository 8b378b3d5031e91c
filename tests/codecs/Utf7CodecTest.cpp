#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "core/engine/CodecSupport.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/Utf7Codec.h"
#include "tests/codecs/CodecTesting.h"

namespace kalvora {
namespace {

using namespace std::string_literals;
using test::Decode;
using test::Encode;

TEST(Utf7Codec, Writing) {
  struct Case {
    std::string text;
    std::string utf7;
  } cases[] = {
      {"A+B", "A+-B"},
      {"++", "+-+-"},
      {"Hi Mom -\xE2\x98\xBA-!", "Hi Mom -+Jjo--!"},
      {"A\xE2\x89\xA2\xCE\x91.", "A+ImIDkQ."},
      {"~", "+AH4"},  // no '-' at the end of the text
      {"~a", "+AH4-a"},
      {"~/", "+AH4-/"},
      {"~-", "+AH4--"},
      {"~.", "+AH4."},
      {"~ ", "+AH4 "},
      {"\\~", "+AFwAfg"},
      {"~+", "+AH4AKw"},  // inside a run '+' is one more unit
      {"\xC3\xA9", "+AOk"},
      {"\xF0\x9F\x98\x80", "+2D3eAA"},
      {"\x01", "+AAE"},
      {"a\0b"s, "a+AAA-b"},
      {"\t\r\n '(),-./:?", "\t\r\n '(),-./:?"},
      {"!\"#$%&*;<=>@[]^_`{|}", "!\"#$%&*;<=>@[]^_`{|}"},
  };
  for (const auto& c : cases) {
    const std::string bytes = Encode(c.text, cpUTF7NoBOM, true);
    EXPECT_EQ(bytes, c.utf7) << c.text;
    // ICU reads every choice made here.
    EXPECT_EQ(test::IcuToUtf8("UTF-7", bytes), c.text) << c.utf7;
  }
}

TEST(Utf7Codec, WritingSignatureAndBytesThatAreNotUtf8) {
  struct Case {
    std::string text;
    bool signature;
    std::string utf7;
  } cases[] = {
      {"", true, "+/v8"},
      {"a", true, "+/v8-a"},
      {"-", true, "+/v8--"},
      {".", true, "+/v8."},
      {"+", true, "+/v8AKw"},  // the signature's run is open, so '+' is a unit of it
      {"~", true, "+/v8Afg"},
      {"\xC3\xA9", true, "+/v8A6Q"},
      {"", false, ""},
      {"\xC3", false, "+AMM"},
      {"\xE4\xB8", false, "+AOQAuA"},
      {"\xC0\xAF", false, "+AMAArw"},
      {"\xE0\x80\x80", false, "+AOAAgACA"},
      {"\xF0\x9F\x98", false, "+APAAnwCY"},
      {"\xF4\x90\x80\x80", false, "+APQAkACAAIA"},
      {"a\xFF"
       "b",
       false, "a+AP8-b"},
      {"\xC3\xA9\xC3", false, "+AOkAww"},
      // Surrogates in their 3-byte forms stand for their units, a pair for its character.
      {"\xED\xA0\xBD\xED\xB8\x80", false, "+2D3eAA"},
      {"\xED\xA0\xBD", false, "+2D0"},
      {"\xED\xB8\x80x", false, "+3gA-x"},
  };
  for (const auto& c : cases) {
    std::string bytes;
    EncodeUtf7(c.text, c.signature, bytes, 0);
    EXPECT_EQ(bytes, c.utf7) << test::Hex(c.text);
  }
}

// The writing rules one character at a time; the writer's block steps must give the same bytes.
std::string Utf7OneByOne(std::string_view text, bool signature) {
  constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  constexpr std::string_view kDirect =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:? \t\r\n!\"#$%&*;<=>@[]^_`{|}";
  std::string out;
  bool inRun = false;
  uint32_t bits = 0;
  int count = 0;
  const auto unit = [&](uint32_t value) {
    if (!inRun) out += '+';
    inRun = true;
    bits = (bits << 16) | value;
    for (count += 16; count >= 6; count -= 6) out += kBase64[(bits >> (count - 6)) & 63];
    bits &= (1u << count) - 1;
  };
  if (signature) unit(0xFEFF);
  const uint8_t* p = codec::Bytes(text);
  for (const uint8_t* end = p + text.size(); p < end;) {
    const char c = static_cast<char>(*p);
    if (kDirect.find(c) != std::string_view::npos) {
      if (inRun) {
        if (count > 0) out += kBase64[(bits << (6 - count)) & 63];
        if (kBase64.find(c) != std::string_view::npos || c == '-') out += '-';
        inRun = false;
        bits = 0;
        count = 0;
      }
      out += c;
      ++p;
    } else if (c == '+' && !inRun) {
      out += "+-";
      ++p;
    } else {
      const codec::TChar ch = codec::DecodeChar(p, end);
      p += ch.Length;
      if (ch.CodePoint < 0x10000) {
        unit(ch.CodePoint);
      } else {
        unit(0xD800 + ((ch.CodePoint - 0x10000) >> 10));
        unit(0xDC00 + (ch.CodePoint & 0x3FF));
      }
    }
  }
  if (inRun && count > 0) out += kBase64[(bits << (6 - count)) & 63];
  return out;
}

// Pieces of every kind the writer tells apart: direct characters, the base64 letters and '-' that
// decide about the closing '-', '+', ASCII that goes into a run, 2-, 3- and 4-byte characters,
// surrogates in their 3-byte forms, and bytes that are not UTF-8.
const std::string kPieces[] = {" ",
                               "a",
                               "Z9",
                               "-",
                               ".",
                               "\n",
                               "+",
                               "~",
                               "\\",
                               "\x01",
                               "\x7F",
                               std::string(1, '\0'),
                               "\xC3\xA9",
                               "\xD0\xB6",
                               "\xE4\xB8\xAD",
                               "\xEF\xBB\xBF",
                               "\xF0\x9F\x98\x80",
                               "\xED\xA0\xBD",
                               "\xED\xB8\x80",
                               "\xC3",
                               "\x80",
                               "\xE4\xB8",
                               "\xE0\x80\x80",
                               "\xF4\x90\x80\x80",
                               "\xFF"};

TEST(Utf7Codec, WritingAgreesWithCharacterByCharacter) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    // Short texts, and ones over two slices of 64 KiB with runs long enough to cross their ends.
    const size_t size = seed <= 50 ? 1 + random() % 3000 : 140000;
    const unsigned longest = seed <= 50 ? 40 : 5000;
    std::string text;
    while (text.size() < size) {
      const std::string& piece = kPieces[random() % std::size(kPieces)];
      for (unsigned n = random() % 3 == 0 ? 1 + random() % longest : 1; n > 0; --n) text += piece;
    }
    for (const bool signature : {false, true}) {
      // Written behind 3 bytes that stay, over a buffer holding older bytes.
      std::string bytes = "abc" + std::string(size, '?');
      EncodeUtf7(text, signature, bytes, 3);
      EXPECT_TRUE(test::SameBytes(bytes, "abc" + Utf7OneByOne(text, signature))) << seed << signature;
    }
  }
}

TEST(Utf7Codec, RunsOfEveryLengthEndAsCharacterByCharacter) {
  const std::string_view units[] = {"~", "\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xFF", "\x80"};
  const std::string_view after[] = {"", "a", "-", ".", "+", " "};
  for (const std::string_view unit : units) {
    for (size_t length = 1; length <= 70; ++length) {
      for (const std::string_view next : after) {
        std::string text = "x";
        for (size_t k = 0; k < length; ++k) text += unit;
        text += next;
        std::string bytes;
        EncodeUtf7(text, false, bytes, 0);
        EXPECT_TRUE(test::SameBytes(bytes, Utf7OneByOne(text, false))) << test::Hex(text);
      }
    }
  }
}

TEST(Utf7Codec, Reading) {
  struct Case {
    std::string utf7;
    std::string text;
  } cases[] = {
      {"Hi Mom -+Jjo--!", "Hi Mom -\xE2\x98\xBA-!"},
      {"A+ImIDkQ.", "A\xE2\x89\xA2\xCE\x91."},
      {"+-", "+"},
      {"+--", "+-"},
      {"+AGE-x", "ax"},
      {"+AGE.x", "a.x"},
      {"+AGE--", "a-"},
      {"+AGE", "a"},
      {"+AGEx", "a"},  // the 8 bits left over at the end are dropped
      {"+AG-", ""},
      {"+", ""},
      {"a+", "a"},
      {"+!", "!"},
      {"+AAA-", "\0"s},
      {"~\\", "~\\"},
      {"a\x80+AGE-\xFF",
       "a\xC2\x80"
       "a\xC3\xBF"},
      {"+2D3eAA-", "\xF0\x9F\x98\x80"},
      {"+2D3-+3gA-", "\xF0\x9F\x98\x80"},  // a pair split over two runs is joined
      {"+2D3-x", "\xED\xA0\xBDx"},
      {"+2D3-+--", "\xED\xA0\xBD+-"},
      {"+2D3-", "\xED\xA0\xBD"},
      {"+3gA-", "\xED\xB8\x80"},
      {"x+/v8-", "x\xEF\xBB\xBF"},  // a signature counts only at the start
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.utf7, cpUTF7), c.text) << c.utf7;
}

}  // namespace
}  // namespace kalvora
