#include "core/engine/Utf32Codec.h"

#include <array>

#include "core/engine/CodecSupport.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {

namespace {

template <bool kBigEndian>
uint32_t LoadValue(const uint8_t* p) {
  return kBigEndian ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
                    : p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

template <bool kBigEndian>
uint8_t* PutValue(uint8_t* d, uint32_t value) {
  for (int k = 0; k < 4; ++k) d[kBigEndian ? 3 - k : k] = static_cast<uint8_t>(value >> (8 * k));
  return d + 4;
}

// Room for 4 bytes per value at d (no value takes more UTF-8); returns the end of what was written.
template <bool kBigEndian>
uint8_t* Utf32ToUtf8(const uint8_t* s, size_t values, uint8_t* d) {
  for (const uint8_t* end = s + values * 4; s < end; s += 4) {
    const uint32_t cp = LoadValue<kBigEndian>(s);
    if (cp < 0x80) {
      *d++ = static_cast<uint8_t>(cp);
    } else if (cp > 0x10FFFF || (cp & 0xFFFFF800) == 0xD800) {
      *d++ = '?';
    } else {
      d = codec::PutUtf8(d, cp);
    }
  }
  return d;
}

// Characters one by one from p (p < end) on, for up to 16 bytes or up to an ASCII byte.
template <bool kBigEndian>
uint8_t* PutCharsOfRun(const uint8_t*& p, const uint8_t* end, uint8_t* d) {
  const uint8_t* stop = end - p > 16 ? p + 16 : end;
  do {
    const codec::TChar c = codec::DecodeChar(p, end);
    p += c.Length;
    d = PutValue<kBigEndian>(d, c.CodePoint);
  } while (p < stop && *p >= 0x80);
  return d;
}

#if defined(__SSE2__)
// Writes the chars first units (host order) as 32-bit values in the file's byte order; 32 bytes are
// stored.
template <bool kBigEndian>
uint8_t* PutUnits(uint8_t* d, __m128i units, uint32_t chars) {
  const __m128i zero = _mm_setzero_si128();
  if constexpr (kBigEndian) units = _mm_or_si128(_mm_slli_epi16(units, 8), _mm_srli_epi16(units, 8));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                   kBigEndian ? _mm_unpacklo_epi16(zero, units) : _mm_unpacklo_epi16(units, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16),
                   kBigEndian ? _mm_unpackhi_epi16(zero, units) : _mm_unpackhi_epi16(units, zero));
  return d + 4 * chars;
}
#endif

// Room for 4 bytes per byte of text at d; returns the end of what was written.
template <bool kBigEndian, bool kSsse3>
uint8_t* Utf8ToUtf32(const uint8_t* p, const uint8_t* end, uint8_t* d) {
  while (p < end) {
#if defined(__SSE2__)
    // 16 bytes are widened to values and stored whole; only their ASCII prefix counts.
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      PutUnits<kBigEndian>(d, _mm_unpacklo_epi8(v, zero), 8);
      PutUnits<kBigEndian>(d + 32, _mm_unpackhi_epi8(v, zero), 8);
      const int mask = _mm_movemask_epi8(v);
      const int prefix = mask == 0 ? 16 : __builtin_ctz(mask);
      p += prefix;
      d += 4 * prefix;
      if (prefix < 16) break;
    }
#endif
    for (; p < end && *p < 0x80; ++p) d = PutValue<kBigEndian>(d, *p);
    // A single ASCII byte between other characters (the space between words) stays in this loop.
    while (p < end && (*p >= 0x80 || (end - p >= 2 && p[1] >= 0x80))) {
#if defined(KALVORA_VECTOR_STEPS)
      if constexpr (kSsse3) {
        if (end - p >= 16) {
          codec::TUnitsStep step = codec::Utf8TwoByteStep(p);
          // A pair of surrogates in their 3-byte forms is one value here, so that step must not take it.
          if (step.Bytes == 0) {
            step = codec::Utf8ThreeByteStep(p);
            if (codec::HasSurrogate(step.Units[0])) step.Bytes = 0;
          }
          if (step.Bytes != 0) {
            d = PutUnits<kBigEndian>(d, step.Units[0], step.Chars[0]);
            d = PutUnits<kBigEndian>(d, step.Units[1], step.Chars[1]);
            p += step.Bytes;
            continue;
          }
        }
      }
#endif
      // Characters the steps decline (longer sequences, text that is not UTF-8) come in runs.
      d = PutCharsOfRun<kBigEndian>(p, end, d);
    }
  }
  return d;
}

#if defined(KALVORA_VECTOR_STEPS)
template <bool kBigEndian>
__attribute__((target("ssse3"), flatten)) uint8_t* Utf8ToUtf32Ssse3(const uint8_t* p, const uint8_t* end,
                                                                    uint8_t* d) {
  return Utf8ToUtf32<kBigEndian, true>(p, end, d);
}
#endif

#if defined(KALVORA_VECTOR_STEPS)
// Byte j of 16 values takes byte kValueBytes[j] of 16 units: a unit's low byte first or last.
template <bool kBigEndian>
constexpr std::array<uint8_t, 64> BuildValueBytes() {
  std::array<uint8_t, 64> bytes{};
  for (size_t j = 0; j < 64; ++j) {
    const size_t place = j % 4;
    const size_t low = kBigEndian ? 3 : 0;
    bytes[j] = static_cast<uint8_t>(2 * (j / 4) + (place == low ? 0 : 1));
  }
  return bytes;
}
template <bool kBigEndian>
alignas(64) inline constexpr std::array<uint8_t, 64> kValueBytes = BuildValueBytes<kBigEndian>();

// The first 32 units (host order) as values in the file's byte order: 128 bytes are stored.
template <bool kBigEndian>
KALVORA_TARGET_AVX512 void PutUnits512(uint8_t* d, __m512i units) {
  // The two bytes of a value that carry the unit; the others become 0.
  constexpr __mmask64 kUnitBytes = kBigEndian ? 0xCCCCCCCCCCCCCCCCull : 0x3333333333333333ull;
  const __m512i spread = _mm512_load_si512(kValueBytes<kBigEndian>.data());
  _mm512_storeu_si512(d, _mm512_maskz_permutexvar_epi8(kUnitBytes, spread, units));
  _mm512_storeu_si512(d + 64, _mm512_maskz_permutexvar_epi8(
                                  kUnitBytes, _mm512_add_epi8(spread, _mm512_set1_epi8(32)), units));
}

// 64 bytes at a time while they hold nothing longer than 3-byte sequences and no surrogate (a pair
// of them is one value here), or the bytes before a 4-byte sequence; a block with anything else
// goes through the scalar run of 16 bytes before the next try.
template <bool kBigEndian>
KALVORA_TARGET_AVX512 uint8_t* Utf8ToUtf32Avx512(const uint8_t* p, const uint8_t* end, uint8_t* d) {
  const __m512i top = _mm512_set1_epi16(static_cast<int16_t>(0xF800));
  const __m512i surrogate = _mm512_set1_epi16(static_cast<int16_t>(0xD800));
  while (end - p >= 66) {
    codec::TUnitsBlock block = codec::Utf8UnitsBlock(p);
    if (block.Bytes == 0) block = codec::Utf8UnitsBeforeFourByteLead(p);
    if (block.Bytes == 0 || _mm512_cmpeq_epi16_mask(_mm512_and_si512(block.Units[0], top), surrogate) != 0 ||
        _mm512_cmpeq_epi16_mask(_mm512_and_si512(block.Units[1], top), surrogate) != 0) {
      d = PutCharsOfRun<kBigEndian>(p, end, d);
      continue;
    }
    for (size_t k = 0; k < 2; ++k) {
      PutUnits512<kBigEndian>(d, block.Units[k]);
      d += 4 * block.Chars[k];
    }
    p += block.Bytes;
  }
  return Utf8ToUtf32Ssse3<kBigEndian>(p, end, d);
}
#endif

template <bool kBigEndian>
uint8_t* Utf8ToUtf32ForCpu(const uint8_t* p, const uint8_t* end, uint8_t* d) {
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512) return Utf8ToUtf32Avx512<kBigEndian>(p, end, d);
  if (codec::VectorLevel() != codec::TVectorLevel::Sse2) return Utf8ToUtf32Ssse3<kBigEndian>(p, end, d);
#endif
  return Utf8ToUtf32<kBigEndian, false>(p, end, d);
}

}  // namespace

void DecodeUtf32(std::string_view bytes, bool bigEndian, std::string& out, size_t at) {
  const uint8_t* s = codec::Bytes(bytes);
  const size_t values = bytes.size() / 4;
  uint8_t* d = codec::Grow(out, at, 4 * values);
  codec::Shrink(out, bigEndian ? Utf32ToUtf8<true>(s, values, d) : Utf32ToUtf8<false>(s, values, d));
}

void EncodeUtf32(std::string_view text, bool bigEndian, std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(text);
  const uint8_t* end = p + text.size();
  uint8_t* d = codec::Grow(out, at, 4 * text.size());
  codec::Shrink(out, bigEndian ? Utf8ToUtf32ForCpu<true>(p, end, d) : Utf8ToUtf32ForCpu<false>(p, end, d));
}

}  // namespace kalvora
