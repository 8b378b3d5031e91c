// Vector steps between UTF-8 and UTF-16 units for the runs real text is made of: ASCII mixed with
// 2-byte characters (Latin with accents, Greek, Cyrillic) and runs of 3-byte ones (CJK). Each step
// checks its bytes or units and declines anything else, so invalid text, surrogates and rarer
// forms go the careful way, character by character.
//
// The steps need SSSE3. A codec instantiates its loop a second time with the steps inside a
// wrapper marked target("ssse3") and flatten (so they inline) and picks it by VectorLevel().
// Internal to the codecs; stateless.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KALVORA_VECTOR_STEPS 1
// The target of the functions for TVectorLevel::Avx512.
#define KALVORA_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt")))
#endif

namespace kalvora::codec {

// What the codecs' loops may use beyond SSE2. Avx512 is AVX-512 with the byte permutes and the byte
// compression (VBMI, VBMI2).
enum class TVectorLevel { Sse2, Ssse3, Avx2, Avx512 };

#if defined(KALVORA_VECTOR_STEPS)

struct TShuffle {
  std::array<int8_t, 16> Bytes;  // -1 gives a zero byte
  uint8_t Length;
};

// By the continuation bytes among 8 bytes of ASCII and 2-byte UTF-8: gathers each character's lead
// byte into the low byte of a 16-bit lane and its continuation byte, if any, into the high one.
// Length counts the characters that start in the 8 bytes.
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

inline __m128i LoadShuffle(const TShuffle& shuffle) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(shuffle.Bytes.data()));
}

// Signed comparisons of bytes: 00-7F are the non-negative ones, continuations 80-BF lie below -64.
inline uint32_t AsciiMask(__m128i v) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpgt_epi8(v, _mm_set1_epi8(-1))));
}
inline uint32_t ContinuationMask(__m128i v) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-64))));
}
// Bytes in [first, last], both given as signed values above -128.
inline uint32_t RangeMask(__m128i v, int8_t first, int8_t last) {
  return static_cast<uint32_t>(
      _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<int8_t>(first - 1))),
                                      _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<int8_t>(last + 1))))));
}

struct TUnitsStep {
  __m128i Units[2];  // host order; Chars[k] lanes of Units[k] are valid
  uint32_t Chars[2];
  uint32_t Bytes;  // consumed; 0 when the step declined
};

// Lanes of lead byte (low) and continuation byte (high, or 0 for ASCII) to units.
__attribute__((target("ssse3"))) inline __m128i TwoByteLanesToUnits(__m128i lanes) {
  const __m128i two = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(lanes, _mm_set1_epi16(0x1F)), 6),
                                   _mm_and_si128(_mm_srli_epi16(lanes, 8), _mm_set1_epi16(0x3F)));
  // A continuation byte in the high half makes the lane negative.
  const __m128i isTwo = _mm_cmplt_epi16(lanes, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(isTwo, two), _mm_andnot_si128(isTwo, lanes));
}

// The 16 bytes at p as two halves of 8 when they hold only ASCII and well-formed 2-byte sequences;
// a lead byte in the last place of a half moves to the next, so 14 to 16 bytes are consumed.
__attribute__((target("ssse3"))) inline TUnitsStep Utf8TwoByteStep(const uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const uint32_t cont = ContinuationMask(v);
  const uint32_t lead = RangeMask(v, -62, -33);  // C2-DF
  const uint32_t first = (lead >> 7) & 1 ? 7 : 8;
  const uint32_t second = (lead >> (first + 7)) & 1 ? 7 : 8;
  const uint32_t bytes = first + second;
  const uint32_t used = (1u << bytes) - 1;
  if (((AsciiMask(v) | cont | lead) & used) != used || (cont & used) != ((lead << 1) & used)) return {};
  const TShuffle& low = kUtf8Gather[cont & 0xFF];
  const TShuffle& high = kUtf8Gather[(cont >> first) & 0xFF];
  // The second half's shuffle points first bytes further; its -1 entries stay negative.
  const __m128i highShuffle = LoadShuffle(high);
  const __m128i shifted = _mm_or_si128(_mm_add_epi8(highShuffle, _mm_set1_epi8(static_cast<int8_t>(first))),
                                       _mm_cmplt_epi8(highShuffle, _mm_setzero_si128()));
  return {{TwoByteLanesToUnits(_mm_shuffle_epi8(v, LoadShuffle(low))),
           TwoByteLanesToUnits(_mm_shuffle_epi8(v, shifted))},
          {low.Length - (first == 7 ? 1u : 0u), high.Length - (second == 7 ? 1u : 0u)},
          bytes};
}

// The 16 bytes at p when the first 15 are five 3-byte sequences: their 5 units in the first
// lanes. A surrogate in its generalized form is taken like any other 3-byte character (it stands
// for that unit); an overlong form declines.
__attribute__((target("ssse3"))) inline TUnitsStep Utf8ThreeByteStep(const uint8_t* p) {
  constexpr uint32_t kLeads = 0x1249;  // bytes 0, 3, 6, 9, 12
  constexpr uint32_t kConts = 0x6DB6;
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const uint32_t overlong = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(-32))));
  const uint32_t lowCont = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmplt_epi8(v, _mm_set1_epi8(-96))));
  if ((RangeMask(v, -32, -17) & kLeads) != kLeads || (ContinuationMask(v) & kConts) != kConts ||
      (((overlong & kLeads) << 1) & lowCont) != 0) {
    return {};
  }
  // Lane k: the lead byte high and the first continuation low, and the last continuation apart.
  const __m128i leadAndMiddle =
      _mm_shuffle_epi8(v, _mm_setr_epi8(1, 0, 4, 3, 7, 6, 10, 9, 13, 12, -1, -1, -1, -1, -1, -1));
  const __m128i last =
      _mm_shuffle_epi8(v, _mm_setr_epi8(2, -1, 5, -1, 8, -1, 11, -1, 14, -1, -1, -1, -1, -1, -1, -1));
  const __m128i units =
      _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_and_si128(leadAndMiddle, _mm_set1_epi16(0x0F00)), 4),
                                _mm_slli_epi16(_mm_and_si128(leadAndMiddle, _mm_set1_epi16(0x3F)), 6)),
                   _mm_and_si128(last, _mm_set1_epi16(0x3F)));
  return {{units, _mm_setzero_si128()}, {5, 0}, 15};
}

// True when a lane of units holds a surrogate.
inline bool HasSurrogate(__m128i units) {
  const __m128i top = _mm_and_si128(units, _mm_set1_epi16(static_cast<int16_t>(0xF800)));
  return _mm_movemask_epi8(_mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<int16_t>(0xD800)))) != 0;
}

struct TBytesStep {
  __m128i Bytes[2];  // Length bytes in all, the first register filled first
  uint32_t Length;   // 0 when the step declined
};

// The UTF-8 of 8 units (host order) when all are below U+0800; otherwise declines.
__attribute__((target("ssse3"))) inline TBytesStep UnitsTwoByteStep(__m128i units) {
  const __m128i high = _mm_and_si128(units, _mm_set1_epi16(static_cast<int16_t>(0xF800)));
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) return {};
  const __m128i isAscii = _mm_cmplt_epi16(units, _mm_set1_epi16(0x80));
  const uint32_t ascii =
      static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(isAscii, _mm_setzero_si128()))) & 0xFF;
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0xC0));
  const __m128i cont = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i two = _mm_or_si128(lead, _mm_slli_epi16(cont, 8));
  const __m128i lanes = _mm_or_si128(_mm_and_si128(isAscii, units), _mm_andnot_si128(isAscii, two));
  const TShuffle& pack = kUtf8Pack[ascii];
  return {{_mm_shuffle_epi8(lanes, LoadShuffle(pack)), _mm_setzero_si128()}, pack.Length};
}

// The UTF-8 of 8 units (host order) when all lie in U+0800-U+FFFF outside the surrogates: 24 bytes.
__attribute__((target("ssse3"))) inline TBytesStep UnitsThreeByteStep(__m128i units) {
  const __m128i top = _mm_and_si128(units, _mm_set1_epi16(static_cast<int16_t>(0xF800)));
  const __m128i declined = _mm_or_si128(_mm_cmpeq_epi16(top, _mm_setzero_si128()),
                                        _mm_cmpeq_epi16(top, _mm_set1_epi16(static_cast<int16_t>(0xD800))));
  if (_mm_movemask_epi8(declined) != 0) return {};
  const __m128i lead = _mm_or_si128(_mm_srli_epi16(units, 12), _mm_set1_epi16(0xE0));
  const __m128i middle =
      _mm_or_si128(_mm_and_si128(_mm_srli_epi16(units, 6), _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i last = _mm_or_si128(_mm_and_si128(units, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  // Leads in bytes 0-7 and middles in 8-15 of one register, the last bytes in 0-7 of another.
  const __m128i leadMiddle = _mm_packus_epi16(lead, middle);
  const __m128i lasts = _mm_packus_epi16(last, last);
  const __m128i first16 = _mm_or_si128(
      _mm_shuffle_epi8(leadMiddle, _mm_setr_epi8(0, 8, -1, 1, 9, -1, 2, 10, -1, 3, 11, -1, 4, 12, -1, 5)),
      _mm_shuffle_epi8(lasts, _mm_setr_epi8(-1, -1, 0, -1, -1, 1, -1, -1, 2, -1, -1, 3, -1, -1, 4, -1)));
  const __m128i next8 = _mm_or_si128(
      _mm_shuffle_epi8(leadMiddle,
                       _mm_setr_epi8(13, -1, 6, 14, -1, 7, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1)),
      _mm_shuffle_epi8(lasts, _mm_setr_epi8(-1, 5, -1, -1, 6, -1, -1, 7, -1, -1, -1, -1, -1, -1, -1, -1)));
  return {{first16, next8}, 24};
}

// The 32 bytes at p in 16-bit lanes.
KALVORA_TARGET_AVX512 inline __m512i WidenBytes(const uint8_t* p) {
  return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}

struct TUnitsBlock {
  __m512i Units[2];  // host order; Chars[k] units in the first lanes of Units[k]
  uint32_t Chars[2];
  uint32_t Bytes;  // consumed; 0 when the block declined
};

// Where the continuation bytes and the leads of 2- and 3-byte sequences are among 64 bytes.
struct TUtf8Marks {
  uint64_t Cont;
  uint64_t Lead2;
  uint64_t Lead3;
};

// The marks of the 64 bytes of v when they are only ASCII, 2- and 3-byte sequences (the last may
// run past the end); nothing for anything else, an overlong 3-byte form included.
KALVORA_TARGET_AVX512 inline std::optional<TUtf8Marks> Utf8MarksUpTo3(__m512i v) {
  // Signed bytes: continuations 80-BF below -64, 80-9F below -96, leads C2-DF and E0-EF above.
  const uint64_t ascii = ~_mm512_movepi8_mask(v);
  const uint64_t cont = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(-64));
  const uint64_t lead2 =
      _mm512_cmpge_epi8_mask(v, _mm512_set1_epi8(-62)) & _mm512_cmple_epi8_mask(v, _mm512_set1_epi8(-33));
  const uint64_t lead3 =
      _mm512_cmpge_epi8_mask(v, _mm512_set1_epi8(-32)) & _mm512_cmple_epi8_mask(v, _mm512_set1_epi8(-17));
  const uint64_t overlong = (_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(-32)) << 1) &
                            _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(-96));
  if ((ascii | cont | lead2 | lead3) != ~uint64_t{0} || cont != (((lead2 | lead3) << 1) | (lead3 << 2)) ||
      overlong != 0) {
    return std::nullopt;
  }
  return TUtf8Marks{cont, lead2, lead3};
}

// The 64 bytes at p (66 readable) when they hold only ASCII, 2- and 3-byte sequences; a sequence
// the block's end cuts is left for the next. A surrogate in its generalized form is taken as its
// unit, as by the 3-byte step; an overlong form declines. With a limit below 64, only the bytes
// before it, which must end with a whole sequence.
KALVORA_TARGET_AVX512 inline TUnitsBlock Utf8UnitsBlock(const uint8_t* p, uint32_t limit = 64) {
  // Zeros behind the limit: ASCII to the checks, and a sequence they cut declines.
  const uint64_t within = limit == 64 ? ~uint64_t{0} : (uint64_t{1} << limit) - 1;
  const __m512i v = _mm512_maskz_loadu_epi8(within, p);
  const std::optional<TUtf8Marks> marks = Utf8MarksUpTo3(v);
  if (!marks) return {};
  const auto [cont, lead2, lead3] = *marks;
  const uint32_t bytes = limit < 64                     ? limit
                         : ((lead3 >> 62) & 1) != 0     ? 62
                         : ((lead2 | lead3) >> 63) != 0 ? 63
                                                        : 64;
  const uint64_t starts = ~cont & (bytes == 64 ? ~uint64_t{0} : (uint64_t{1} << bytes) - 1);
  TUnitsBlock block{{}, {}, bytes};
  for (size_t half = 0; half < 2; ++half) {
    const uint8_t* at = p + 32 * half;
    const __m512i first = WidenBytes(at);
    const __m512i middle =
        _mm512_slli_epi16(_mm512_and_si512(WidenBytes(at + 1), _mm512_set1_epi16(0x3F)), 6);
    const __m512i two = _mm512_or_si512(
        _mm512_slli_epi16(_mm512_and_si512(first, _mm512_set1_epi16(0x1F)), 6), _mm512_srli_epi16(middle, 6));
    const __m512i three = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(first, 12), middle),
                                          _mm512_and_si512(WidenBytes(at + 2), _mm512_set1_epi16(0x3F)));
    const __m512i units = _mm512_mask_blend_epi16(
        static_cast<__mmask32>(lead3 >> (32 * half)),
        _mm512_mask_blend_epi16(static_cast<__mmask32>(lead2 >> (32 * half)), first, two), three);
    const auto mine = static_cast<__mmask32>(starts >> (32 * half));
    block.Units[half] = _mm512_maskz_compress_epi16(mine, units);
    block.Chars[half] = static_cast<uint32_t>(std::popcount(mine));
  }
  return block;
}

// The bytes before the first 4-byte lead of the 64 at p as a shorter block (see Utf8UnitsBlock), so
// that an emoji does not send a whole block the slow way; declines when there is none or it
// comes first.
KALVORA_TARGET_AVX512 inline TUnitsBlock Utf8UnitsBeforeFourByteLead(const uint8_t* p) {
  const uint64_t leads = _mm512_cmpge_epu8_mask(_mm512_loadu_si512(p), _mm512_set1_epi8(char(0xF0)));
  const auto before = static_cast<uint32_t>(std::countr_zero(leads));
  if (leads == 0 || before == 0) return {};
  return Utf8UnitsBlock(p, before);
}

// Bit 7 set in the bytes of v that are control characters making a text binary: below 0x20,
// except tab, LF, VT, FF, CR, 0x15 (the NL line break) and 0x1A (end-of-file marker); as
// bytescan::BinaryControls. No branch: a text with a line break in every step would mispredict,
// so callers OR the steps together and test once (BinaryControlsIn).
KALVORA_TARGET_AVX512 inline __m512i BinaryControlBitsAvx512(__m512i v) {
  alignas(64) static constexpr uint8_t kBinary[64] = {
      0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0,    0, 0,    0,    0,    0x80, 0x80,
      0x80, 0x80, 0x80, 0x80, 0x80, 0,    0x80, 0x80, 0x80, 0x80, 0, 0x80, 0x80, 0x80, 0x80, 0x80};
  // Looked up by the low seven bits (0x40 and up in the zero half); a byte with bit 7 set is none.
  const __m512i hits = _mm512_permutex2var_epi8(_mm512_load_si512(kBinary), v, _mm512_setzero_si512());
  // ~v & hits, spelt so that GCC 12 does not warn about the undefined operand of its andnot.
  return _mm512_ternarylogic_epi64(v, hits, hits, 0x0C);
}

// Whether any of the bytes [p, p + 64 * steps) is such a control character.
KALVORA_TARGET_AVX512 inline bool BinaryControlsIn(const char* p, size_t steps) {
  __m512i found = _mm512_setzero_si512();
  for (size_t k = 0; k < steps; ++k)
    found = _mm512_or_si512(found, BinaryControlBitsAvx512(_mm512_loadu_si512(p + 64 * k)));
  return _mm512_movepi8_mask(found) != 0;
}

// Stores the UTF-8 of 16 characters given one per 32-bit lane, its bytes first and zeros behind
// them; a byte 00 stays, as the first byte of a lane is always kept. 64 bytes are stored. Only the
// lanes whose bytes are in valid count.
KALVORA_TARGET_AVX512 inline uint8_t* PutUtf8Lanes(uint8_t* d, __m512i lanes,
                                                   __mmask64 valid = ~__mmask64{0}) {
  const __mmask64 keep = (_mm512_test_epi8_mask(lanes, lanes) | 0x1111111111111111ull) & valid;
  _mm512_storeu_si512(d, _mm512_maskz_compress_epi8(keep, lanes));
  return d + std::popcount(keep);
}

// What the processor offers, asked once. KALVORA_SIMD ("sse2", "ssse3" or "avx2") caps it, so the tests
// can run every path on any machine and a processor problem can be ruled out.
inline TVectorLevel VectorLevel() {
  static const TVectorLevel level = [] {
    const char* cap = std::getenv("KALVORA_SIMD");
    const std::string_view limit = cap != nullptr ? cap : "";
    if (limit == "sse2" || !__builtin_cpu_supports("ssse3")) return TVectorLevel::Sse2;
    if (limit == "ssse3" || !__builtin_cpu_supports("avx2")) return TVectorLevel::Ssse3;
    if (limit == "avx2" || !__builtin_cpu_supports("avx512bw") || !__builtin_cpu_supports("avx512vbmi") ||
        !__builtin_cpu_supports("avx512vbmi2")) {
      return TVectorLevel::Avx2;
    }
    return TVectorLevel::Avx512;
  }();
  return level;
}

#endif

}  // namespace kalvora::codec
