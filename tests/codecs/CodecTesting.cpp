/*
 * Wraps the program's decoder and encoder as calls that return a string, and checks them against
 * ICU's converters. Convert joins two ICU converters that are opened strictly, so an unmapped
 * character or byte stops the conversion instead of being replaced. The Icu helpers are built on
 * Convert. Utf8Of writes a code point as UTF-8 by hand. GeneratedText draws runs of characters
 * from weighted ranges using a seeded mt19937. SameBytes reports where two byte strings first
 * differ, in hex.
 */
#include "tests/codecs/CodecTesting.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <memory>
#include <random>

#include "core/engine/TextCodecs.h"

namespace kalvora::test {

namespace {

// The deleter lets unique_ptr close the converter on every return path.
struct TConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using TConverter = std::unique_ptr<UConverter, TConverterCloser>;

// A converter that reports an unmapped character or byte as an error instead of substituting.
TConverter OpenStrict(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  TConverter converter(ucnv_open(name, &status));
  EXPECT_TRUE(U_SUCCESS(status)) << name << ": " << u_errorName(status);
  // The stop callbacks make ICU fail at the first unmapped input instead of writing a substitute.
  // Convert relies on that failure to return nullopt.
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  return converter;
}

// Converts between two ICU encodings; nullopt on an unmapped character or byte.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view bytes) {
  TConverter target = OpenStrict(to);
  TConverter source = OpenStrict(from);
  // Leaves room for four output bytes per input byte plus 16 spare, so a 3-byte input gets a
  // 28-byte buffer.
  std::string out(bytes.size() * 4 + 16, '\0');
  char* dst = out.data();
  const char* src = bytes.data();
  UErrorCode status = U_ZERO_ERROR;
  // The pivot arguments are null, so ICU pivots through its own buffer. The two trues reset both
  // converters and mark the input as complete, so a sequence cut off at the end counts as an
  // error.
  ucnv_convertEx(target.get(), source.get(), &dst, out.data() + out.size(), &src, bytes.data() + bytes.size(),
                 nullptr, nullptr, nullptr, nullptr, true, true, &status);
  if (U_FAILURE(status)) return std::nullopt;
  // ICU advanced dst past the last byte it wrote, so this cuts off the unused zero padding.
  out.resize(static_cast<size_t>(dst - out.data()));
  return out;
}

}  // namespace

// Starts from an empty string, so the result is only what DecodeBytes leaves in it.
std::string Decode(std::string_view bytes, uint32_t codePage) {
  std::string text;
  DecodeBytes(bytes, codePage, text);
  return text;
}

std::string Encode(std::string_view text, uint32_t codePage, bool writeBOM) {
  std::string bytes;
  EncodeText(text, codePage, writeBOM, bytes);
  return bytes;
}

// Each byte gives its high nibble and its low nibble as uppercase digits, then a space. 0xE9
// becomes "E9 ".
std::string Hex(std::string_view bytes) {
  std::string hex;
  for (const unsigned char c : bytes) {
    hex += "0123456789ABCDEF"[c >> 4];
    hex += "0123456789ABCDEF"[c & 15];
    hex += ' ';
  }
  return hex;
}

// A conversion failure records a nonfatal test failure and returns an empty string, so the test
// goes on.
std::string IcuFromUtf8(const char* converter, std::string_view utf8) {
  const auto bytes = Convert(converter, "UTF-8", utf8);
  EXPECT_TRUE(bytes.has_value()) << converter;
  return bytes.value_or("");
}

std::optional<std::string> IcuToUtf8(const char* converter, std::string_view bytes) {
  return Convert("UTF-8", converter, bytes);
}

// Only a single output byte counts. A character with no mapping, or one that needs several bytes,
// gives nullopt.
std::optional<uint8_t> IcuByteOf(const char* converter, char32_t cp) {
  const auto bytes = Convert(converter, "UTF-8", Utf8Of(cp));
  if (!bytes || bytes->size() != 1) return std::nullopt;
  return static_cast<uint8_t>((*bytes)[0]);
}

// Chooses 1, 2, 3 or 4 bytes by range. U+00E9 gives 0xC0|0x03 = C3 and 0x80|0x29 = A9. Surrogate
// values are not set apart, so U+D83D comes out in the 3-byte generalized form ED A0 BD, which the
// tests use to carry unpaired surrogates.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

std::string GeneratedText(uint32_t seed, size_t runs) {
  struct Range {
    char32_t First;
    char32_t Last;
  };
  // Weighted by repetition; ASCII dominates as in real text, so runs of it and their ends occur.
  static constexpr Range kRanges[] = {
      {0x20, 0x7E},     {0x20, 0x7E},       {0x20, 0x7E},       {0x20, 0x7E},
      {0x00, 0x1F},     {0x80, 0xFF},       {0x100, 0x17F},     {0x370, 0x3FF},
      {0x400, 0x4FF},   {0x2000, 0x20FF},   {0x4E00, 0x9FFF},   {0xFEFF, 0xFEFF},
      {0xFFF0, 0xFFFF}, {0x10000, 0x1FFFF}, {0x1F300, 0x1F64F}, {0x100000, 0x10FFFF},
  };
  // mt19937 gives the same numbers everywhere; the distributions of <random> do not.
  std::mt19937 random(seed);
  // The leading "a" keeps the text from ever starting with U+FEFF, which is one of the ranges.
  std::string text = "a";
  while (runs-- > 0) {
    // Four of the 16 entries are printable ASCII, so each run is ASCII with probability 4 in 16.
    const Range& range = kRanges[random() % std::size(kRanges)];
    // Each run has 1 to 8 characters. No range touches D800–DFFF, so the output is always valid
    // UTF-8.
    for (uint32_t run = 1 + random() % 8; run > 0; --run) {
      text += Utf8Of(range.First + static_cast<char32_t>(random() % (range.Last - range.First + 1)));
    }
  }
  return text;
}

::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // Stops at the first mismatch, or at the end of the shorter string.
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // Shows up to 12 bytes from the difference. The start is clamped so substr cannot throw. For
  // actual "AB" and expected "ABC", at is 2, and the messages show "" and "43 ".
  const auto around = [at](std::string_view bytes) {
    return Hex(bytes.substr(std::min(at, bytes.size()), 12));
  };
  return ::testing::AssertionFailure()
         << "sizes " << actual.size() << " and " << expected.size() << ", first difference at byte " << at
         << ": " << around(actual) << "instead of " << around(expected);
}

}  // namespace kalvora::test
