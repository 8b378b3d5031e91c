// Vector steps for text of ASCII mixed with 2-byte UTF-8 characters (Latin with accents, Greek,
// Cyrillic): 8 bytes of UTF-8 to their UTF-16 units, and 8 UTF-16 units to their UTF-8, one SSSE3
// shuffle each. They need SSSE3: a codec instantiates its loop a second time with the steps inside
// a wrapper marked target("ssse3") and flatten (so they inline) and picks it when HasSsse3(); the
// loop goes on character by character wherever a step declines. Internal to the codecs; stateless.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define KALVORA_TWO_BYTE_STEPS 1
#endif

namespace kalvora::codec {

#if defined(KALVORA_TWO_BYTE_STEPS)

struct TShuffle {
  std::array<int8_t, 16> Bytes;  // -1 gives a zero byte
  uint8_t Length;
};

// By the continuation bytes among 8 bytes of UTF-8: gathers each character's lead byte into the low
// byte of a 16-bit lane and its continuation byte, if any, into the high one.
constexpr std::array<TShuffle, 256> BuildUtf8Gather() {
  std::array<TShuffle, 256> table{};
  for (size_t mask = 0; mask < 256; ++mask) {
    TShuffle& entry = table[mask];
    entry.Bytes.fill(-1);
    size_t lane = 0;
    for (size_t at = 0; at < 8; ++at) {
      if ((mask >> at) & 1) continue;
      entry.Bytes[2 * lane] = static_cast<int8_t>(at);
      if (at + 1 < 8 && ((mask >> (at + 1)) & 1)) entry.Bytes[2 * lane + 1] = static_cast<int8_t>(at + 1);
      ++lane;
    }
    entry.Length = static_cast<uint8_t>(lane);
  }
  return table;
}

// By the ASCII units among 8: keeps both bytes of the 16-bit lane of a 2-byte character and only
// the low byte of an ASCII one.
constexpr std::array<TShuffle, 256> BuildUtf8Pack() {
  std::array<TShuffle, 256> table{};
  for (size_t ascii = 0; ascii < 256; ++ascii) {
    TShuffle& entry = table[ascii];
    entry.Bytes.fill(-1);
    size_t length = 0;
    for (size_t unit = 0; unit < 8; ++unit) {
      entry.Bytes[length++] = static_cast<int8_t>(2 * unit);
      if (((ascii >> unit) & 1) == 0) entry.Bytes[length++] = static_cast<int8_t>(2 * unit + 1);
    }
    entry.Length = static_cast<uint8_t>(length);
  }
  return table;
}

inline constexpr std::array<TShuffle, 256> kUtf8Gather = BuildUtf8Gather();
inline constexpr std::array<TShuffle, 256> kUtf8Pack = BuildUtf8Pack();

struct TUnitsStep {
  __m128i Units;   // in host order, Chars of them valid
  uint32_t Bytes;  // consumed; 0 when the step declined
  uint32_t Chars;
};

// The 8 bytes at p (16 readable) when they hold only ASCII and well-formed 2-byte sequences; a lead
// byte in the last place is left for the next step. Anything else declines, so invalid text and
// longer sequences go the careful way.
__attribute__((target("ssse3"))) inline TUnitsStep Utf8ToUnitsStep(const uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  // Signed bytes: continuations 80-BF are below -64, the leads C2-DF lie between -63 and -32.
  const uint32_t ascii = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-1))));
  const uint32_t cont = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
  const uint32_t lead = static_cast<uint32_t>(_mm_movemask_epi8(
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(-63)), _mm_cmplt_epi8(v, _mm_set1_epi8(-32)))));
  const uint32_t bytes = (lead & 0x80) != 0 ? 7 : 8;
  const uint32_t used = (1u << bytes) - 1;
  if (((ascii | cont | lead) & used) != used || (cont & used) != ((lead << 1) & used)) return {v, 0, 0};
  const TShuffle& gather = kUtf8Gather[cont & 0xFF];
  const __m128i lanes = _mm_shuffle_epi8(v, _mm_loadu_si128(reinterpret_cast<const __m128i*>(gather.Bytes.data())));
  const __m128i two = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lanes, _mm_set1_epi16(0x1F)), 6),
                                   _mm_and_si128(_mm_srli_epi16(lanes, 8), _mm_set1_epi16(0x3F)));
  // A continuation byte in the high half makes the lane negative.
  const __m128i isTwo = _mm_cmplt_epi16(lanes, _mm_setzero_si128());
  const __m128i units = _mm_or_si128(_mm_and_si128(isTwo, two), _mm_andnot_si128(isTwo, lanes));
  return {units, bytes, gather.Length - (bytes == 7 ? 1u : 0u)};
}

struct TBytesStep {
  __m128i Bytes;    // Length of them valid
  uint32_t Length;  // 0 when the step declined
};

// The UTF-8 of 8 units (host order) when all are below U+0800; otherwise declines.
__attribute__((target("ssse3"))) inline TBytesStep UnitsToUtf8Step(__m128i units) {
  const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<int16_t>(0xF800)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return {units, 0};
  const __m128i isAscii = _mm_cmplt_epi16(units, _mm_set1_epi16(0x80));
  const uint32_t ascii =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(isAscii, _mm_setzero_si128()))) & 0xFF;
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
  const __m128i cont = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i two = _mm_or_si128(lead, _mm_slli_epi16(cont, 8));
  const __m128i lanes = _mm_or_si128(_mm_and_si128(isAscii, units), _mm_andnot_si128(isAscii, two));
  const TShuffle& pack = kUtf8Pack[ascii];
  return {_mm_shuffle_epi8(lanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(pack.Bytes.data()))),
          pack.Length};
}

// Whether the processor has SSSE3; asked once.
inline bool HasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

#endif

}  // namespace kalvora::codec
