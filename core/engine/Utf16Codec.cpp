#include "core/engine/Utf16Codec.h"

#include <array>
#include <bit>

#include "core/engine/CodecSupport.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {

namespace {

using codec::TChar;

// Units are read and written in the file's byte order whatever the host's; the compiler turns
// these into plain 16-bit loads and stores (plus a rotate for the other order).
template <bool kBigEndian>
uint32_t LoadUnit(const uint8_t* p) {
  return kBigEndian ? (uint32_t{p[0]} << 8) | p[1] : p[0] | (uint32_t{p[1]} << 8);
}

template <bool kBigEndian>
uint8_t* PutUnit(uint8_t* d, uint32_t unit) {
  d[kBigEndian ? 0 : 1] = static_cast<uint8_t>(unit >> 8);
  d[kBigEndian ? 1 : 0] = static_cast<uint8_t>(unit);
  return d + 2;
}

// Writes the units of c and moves p past it.
template <bool kBigEndian>
uint8_t* PutChar(uint8_t* d, TChar c, const uint8_t*& p) {
  p += c.Length;
  if (c.CodePoint < 0x10000) return PutUnit<kBigEndian>(d, c.CodePoint);
  d = PutUnit<kBigEndian>(d, 0xD800 + ((c.CodePoint - 0x10000) >> 10));
  return PutUnit<kBigEndian>(d, 0xDC00 + (c.CodePoint & 0x3FF));
}

#if defined(__SSE2__)
inline __m128i SwapBytes(__m128i v) {
  return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
}

template <bool kBigEndian>
__m128i LoadUnits(const uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return kBigEndian ? SwapBytes(v) : v;
}
#endif

// Behind the text's UTF-8, room for the stores of more bytes than count: 24 for 8 by a step, 64
// for 16 by a block.
constexpr size_t kRoomBehind = 64;

// The UTF-8 length of the units: a byte per unit, one more from U+0080 on and one more from
// U+0800 on (so 4 for a pair of surrogates, 3 for an unpaired one).
template <bool kBigEndian>
size_t Utf8LengthOf(const uint8_t* s, size_t units) {
  size_t length = units;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i from80 = _mm_set1_epi16(static_cast<int16_t>(0xFF80));
  const __m128i from800 = _mm_set1_epi16(static_cast<int16_t>(0xF800));
  for (; units - i >= 8; i += 8) {
    const __m128i v = LoadUnits<kBigEndian>(s + 2 * i);
    const int below80 = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, from80), zero));
    const int below800 = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, from800), zero));
    length += static_cast<size_t>(32 - __builtin_popcount(below80) - __builtin_popcount(below800)) / 2;
  }
#endif
  for (; i < units; ++i) {
    const uint32_t unit = LoadUnit<kBigEndian>(s + 2 * i);
    length += (unit >= 0x80) + (unit >= 0x800);
  }
  return length;
}

// The UTF-8 of unit i, or of the character of the surrogate pair at i, with i moved past it. An
// unpaired surrogate is written as it is, in 3 bytes.
template <bool kBigEndian>
uint8_t* PutUnitOrPair(const uint8_t* s, size_t units, size_t& i, uint8_t* d) {
  uint32_t unit = LoadUnit<kBigEndian>(s + 2 * i);
  ++i;
  if ((unit & 0xFC00) == 0xD800 && i < units) {
    const uint32_t next = LoadUnit<kBigEndian>(s + 2 * i);
    if ((next & 0xFC00) == 0xDC00) {
      ++i;
      unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
    }
  }
  return codec::PutUtf8(d, unit);
}

// Room for Utf8LengthOf and kRoomBehind bytes more at d; returns
// the end of what was written.
template <bool kBigEndian, bool kSsse3>
uint8_t* Utf16ToUtf8(const uint8_t* s, size_t units, uint8_t* d) {
  size_t i = 0;
  while (i < units) {
#if defined(__SSE2__)
    // 16 units are packed to bytes and stored whole; only their ASCII prefix counts.
    const __m128i nonAscii = _mm_set1_epi16(static_cast<int16_t>(0xFF80));
    const __m128i zero = _mm_setzero_si128();
    while (units - i >= 16) {
      const __m128i a = LoadUnits<kBigEndian>(s + 2 * i);
      const __m128i b = LoadUnits<kBigEndian>(s + 2 * i + 16);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(a, b));
      const uint32_t ascii =
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, nonAscii), zero))) |
          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(b, nonAscii), zero))) << 16;
      const size_t prefix = ascii == 0xFFFFFFFF ? 16 : static_cast<size_t>(__builtin_ctz(~ascii)) / 2;
      d += prefix;
      i += prefix;
      if (prefix < 16) break;
    }
#endif
    for (uint32_t unit; i < units && (unit = LoadUnit<kBigEndian>(s + 2 * i)) < 0x80; ++i) {
      *d++ = static_cast<uint8_t>(unit);
    }
    for (uint32_t unit; i < units && (unit = LoadUnit<kBigEndian>(s + 2 * i)) >= 0x80;) {
#if defined(KALVORA_VECTOR_STEPS)
      if constexpr (kSsse3) {
        if (units - i >= 8) {
          const __m128i next = LoadUnits<kBigEndian>(s + 2 * i);
          codec::TBytesStep step = codec::UnitsTwoByteStep(next);
          if (step.Length == 0) step = codec::UnitsThreeByteStep(next);
          if (step.Length != 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), step.Bytes[0]);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), step.Bytes[1]);
            d += step.Length;
            i += 8;
            continue;
          }
        }
      }
#endif
      // Units the steps decline (U+0800 and up, surrogates) come in runs.
      for (const size_t stop = units - i > 8 ? i + 8 : units; i < stop && unit >= 0x80;) {
        d = PutUnitOrPair<kBigEndian>(s, units, i, d);
        if (i < units) unit = LoadUnit<kBigEndian>(s + 2 * i);
      }
    }
  }
  return d;
}

// Room for 2 bytes per byte of text at d; returns the end of what was written.
template <bool kBigEndian, bool kSsse3>
uint8_t* Utf8ToUtf16(const uint8_t* p, const uint8_t* end, uint8_t* d) {
  while (p < end) {
#if defined(__SSE2__)
    // 16 bytes are widened to units and stored whole; only their ASCII prefix counts.
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i low = kBigEndian ? _mm_unpacklo_epi8(zero, v) : _mm_unpacklo_epi8(v, zero);
      const __m128i high = kBigEndian ? _mm_unpackhi_epi8(zero, v) : _mm_unpackhi_epi8(v, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), high);
      const int mask = _mm_movemask_epi8(v);
      const int prefix = mask == 0 ? 16 : __builtin_ctz(mask);
      p += prefix;
      d += 2 * prefix;
      if (prefix < 16) break;
    }
#endif
    for (; p < end && *p < 0x80; ++p) d = PutUnit<kBigEndian>(d, *p);
    // A single ASCII byte between other characters (the space between words) stays in this loop.
    while (p < end && (*p >= 0x80 || (end - p >= 2 && p[1] >= 0x80))) {
#if defined(KALVORA_VECTOR_STEPS)
      if constexpr (kSsse3) {
        if (end - p >= 16) {
          codec::TUnitsStep step = codec::Utf8TwoByteStep(p);
          if (step.Bytes == 0) step = codec::Utf8ThreeByteStep(p);
          if (step.Bytes != 0) {
            for (size_t k = 0; k < 2; ++k) {
              _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                               kBigEndian ? SwapBytes(step.Units[k]) : step.Units[k]);
              d += 2 * step.Chars[k];
            }
            p += step.Bytes;
            continue;
          }
        }
      }
#endif
      // Characters the steps decline (longer sequences, text that is not UTF-8) come in runs.
      const uint8_t* stop = end - p > 16 ? p + 16 : end;
      do {
        d = PutChar<kBigEndian>(d, codec::DecodeChar(p, end), p);
      } while (p < stop && *p >= 0x80);
    }
  }
  return d;
}

#if defined(KALVORA_VECTOR_STEPS)
template <bool kBigEndian>
__attribute__((target("ssse3"), flatten)) uint8_t* Utf16ToUtf8Ssse3(const uint8_t* s, size_t units,
                                                                    uint8_t* d) {
  return Utf16ToUtf8<kBigEndian, true>(s, units, d);
}

template <bool kBigEndian>
__attribute__((target("ssse3"), flatten)) uint8_t* Utf8ToUtf16Ssse3(const uint8_t* p, const uint8_t* end,
                                                                    uint8_t* d) {
  return Utf8ToUtf16<kBigEndian, true>(p, end, d);
}
#endif

#if defined(KALVORA_VECTOR_STEPS)
// Byte 4k+j of the lane of a unit's UTF-8 comes from byte j of its 16-bit lane (j < 2), byte 2k
// for j = 2; the 16 units from 16 * half on.
constexpr std::array<uint8_t, 64> BuildSpread() {
  std::array<uint8_t, 64> spread{};
  for (size_t j = 0; j < 64; ++j) spread[j] = static_cast<uint8_t>(2 * (j / 4) + (j % 4 == 1 ? 1 : 0));
  return spread;
}
alignas(64) inline constexpr std::array<uint8_t, 64> kSpread = BuildSpread();

// The UTF-8 of the first count units of u (up to 32, none a surrogate): each unit's bytes put in a
// 32-bit lane, the lanes' unused bytes compressed away.
KALVORA_TARGET_AVX512 inline uint8_t* PutUnitsAvx512(uint8_t* d, __m512i u, size_t count, __m512i spread) {
  const __m512i six = _mm512_set1_epi16(0x3F);
  const __m512i cont = _mm512_set1_epi16(0x80);
  const __mmask32 from80 = _mm512_cmpge_epu16_mask(u, _mm512_set1_epi16(0x80));
  const __mmask32 from800 = _mm512_cmpge_epu16_mask(u, _mm512_set1_epi16(0x800));
  const __m512i low6 = _mm512_or_si512(_mm512_and_si512(u, six), cont);
  const __m512i middle6 = _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi16(u, 6), six), cont);
  // First and second byte in one 16-bit lane, the third in another.
  const __m512i two = _mm512_or_si512(_mm512_or_si512(_mm512_srli_epi16(u, 6), _mm512_set1_epi16(0xC0)),
                                      _mm512_slli_epi16(low6, 8));
  const __m512i three = _mm512_or_si512(_mm512_or_si512(_mm512_srli_epi16(u, 12), _mm512_set1_epi16(0xE0)),
                                        _mm512_slli_epi16(middle6, 8));
  const __m512i firstTwo = _mm512_mask_blend_epi16(from800, _mm512_mask_blend_epi16(from80, u, two), three);
  const __m512i third = _mm512_maskz_mov_epi16(from800, low6);
  for (size_t half = 0; half < 2 && count > 16 * half; ++half) {
    const size_t lanes = count - 16 * half;
    const __mmask64 valid = lanes >= 16 ? ~__mmask64{0} : (__mmask64{1} << (4 * lanes)) - 1;
    const __m512i at = _mm512_add_epi8(spread, _mm512_set1_epi8(static_cast<char>(32 * half)));
    d = codec::PutUtf8Lanes(
        d,
        _mm512_or_si512(_mm512_maskz_permutexvar_epi8(0x3333333333333333ull, at, firstTwo),
                        _mm512_maskz_permutexvar_epi8(0x4444444444444444ull, at, third)),
        valid);
  }
  return d;
}

// 32 units at a time; a block with a surrogate goes as far as the first one, which goes alone (or
// with its partner), and the next block starts behind it.
template <bool kBigEndian>
KALVORA_TARGET_AVX512 uint8_t* Utf16ToUtf8Avx512(const uint8_t* s, size_t units, uint8_t* d) {
  const __m512i spread = _mm512_load_si512(kSpread.data());
  size_t i = 0;
  while (units - i >= 32) {
    __m512i u = _mm512_loadu_si512(s + 2 * i);
    if constexpr (kBigEndian) u = _mm512_or_si512(_mm512_slli_epi16(u, 8), _mm512_srli_epi16(u, 8));
    const __m512i top = _mm512_and_si512(u, _mm512_set1_epi16(static_cast<int16_t>(0xF800)));
    const __mmask32 surrogates =
        _mm512_cmpeq_epi16_mask(top, _mm512_set1_epi16(static_cast<int16_t>(0xD800)));
    if (surrogates == 0) {
      d = PutUnitsAvx512(d, u, 32, spread);
      i += 32;
      continue;
    }
    const auto before = static_cast<size_t>(std::countr_zero(surrogates));
    if (before != 0) d = PutUnitsAvx512(d, u, before, spread);
    i += before;
    d = PutUnitOrPair<kBigEndian>(s, units, i, d);
  }
  return Utf16ToUtf8Ssse3<kBigEndian>(s + 2 * i, units - i, d);
}

// 64 bytes at a time while they hold nothing longer than 3-byte sequences. Before a 4-byte
// sequence (emoji in mixed text) the bytes up to it go as a shorter block and the sequence alone;
// a block with anything else goes through the scalar run of 16 bytes before the next try.
template <bool kBigEndian>
KALVORA_TARGET_AVX512 uint8_t* Utf8ToUtf16Avx512(const uint8_t* p, const uint8_t* end, uint8_t* d) {
  while (end - p >= 66) {
    codec::TUnitsBlock block = codec::Utf8UnitsBlock(p);
    if (block.Bytes == 0) block = codec::Utf8UnitsBeforeFourByteLead(p);
    if (block.Bytes == 0) {
      const uint8_t* stop = p + (*p >= 0xF0 ? 1 : 16);
      do {
        d = PutChar<kBigEndian>(d, codec::DecodeChar(p, end), p);
      } while (p < stop);
      continue;
    }
    for (size_t k = 0; k < 2; ++k) {
      const __m512i units = block.Units[k];
      _mm512_storeu_si512(
          d, kBigEndian ? _mm512_or_si512(_mm512_slli_epi16(units, 8), _mm512_srli_epi16(units, 8)) : units);
      d += 2 * block.Chars[k];
    }
    p += block.Bytes;
  }
  return Utf8ToUtf16Ssse3<kBigEndian>(p, end, d);
}
#endif

template <bool kBigEndian>
uint8_t* Utf16ToUtf8ForCpu(const uint8_t* s, size_t units, uint8_t* d) {
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512) return Utf16ToUtf8Avx512<kBigEndian>(s, units, d);
  if (codec::VectorLevel() != codec::TVectorLevel::Sse2) return Utf16ToUtf8Ssse3<kBigEndian>(s, units, d);
#endif
  return Utf16ToUtf8<kBigEndian, false>(s, units, d);
}

template <bool kBigEndian>
uint8_t* Utf8ToUtf16ForCpu(const uint8_t* p, const uint8_t* end, uint8_t* d) {
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512) return Utf8ToUtf16Avx512<kBigEndian>(p, end, d);
  if (codec::VectorLevel() != codec::TVectorLevel::Sse2) return Utf8ToUtf16Ssse3<kBigEndian>(p, end, d);
#endif
  return Utf8ToUtf16<kBigEndian, false>(p, end, d);
}

void DecodeUtf16Within(std::string_view bytes, bool bigEndian, std::string& out, size_t at, size_t length) {
  const uint8_t* s = codec::Bytes(bytes);
  const size_t units = bytes.size() / 2;
  uint8_t* d = codec::Grow(out, at, length + kRoomBehind);
  codec::Shrink(out,
                bigEndian ? Utf16ToUtf8ForCpu<true>(s, units, d) : Utf16ToUtf8ForCpu<false>(s, units, d));
}

}  // namespace

void DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, size_t at) {
  const uint8_t* s = codec::Bytes(bytes);
  const size_t units = bytes.size() / 2;
  // Sized closely, so memory the text never uses is not touched.
  DecodeUtf16Within(bytes, bigEndian, out, at,
                    bigEndian ? Utf8LengthOf<true>(s, units) : Utf8LengthOf<false>(s, units));
}

void DecodeUtf16Piece(std::string_view bytes, bool bigEndian, std::string& out, size_t at) {
  DecodeUtf16Within(bytes, bigEndian, out, at, bytes.size() / 2 * 3);
}

void EncodeUtf16(std::string_view text, bool bigEndian, std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(text);
  const uint8_t* end = p + text.size();
  uint8_t* d = codec::Grow(out, at, 2 * text.size());
  codec::Shrink(out, bigEndian ? Utf8ToUtf16ForCpu<true>(p, end, d) : Utf8ToUtf16ForCpu<false>(p, end, d));
}

}  // namespace kalvora
