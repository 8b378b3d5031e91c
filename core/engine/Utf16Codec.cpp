#include "core/engine/Utf16Codec.h"

#include "core/engine/CodecSupport.h"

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

#if defined(__SSE2__)
template <bool kBigEndian>
__m128i LoadUnits(const uint8_t* p) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return kBigEndian ? _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)) : v;
}
#endif

template <bool kBigEndian>
void Utf16ToUtf8(const uint8_t* s, size_t units, std::string& out) {
  uint8_t* d = codec::Grow(out, units * 3);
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
      ++i;
      if ((unit & 0xFC00) == 0xD800 && i < units) {
        const uint32_t next = LoadUnit<kBigEndian>(s + 2 * i);
        if ((next & 0xFC00) == 0xDC00) {
          ++i;
          unit = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
        }
      }
      d = codec::PutUtf8(d, unit);
    }
  }
  codec::Shrink(out, d);
}

template <bool kBigEndian>
void Utf8ToUtf16(const uint8_t* p, const uint8_t* end, std::string& out) {
  uint8_t* d = codec::Grow(out, 2 * static_cast<size_t>(end - p));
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
    while (p < end && *p >= 0x80) {
      const TChar c = codec::DecodeChar(p, end);
      p += c.Length;
      if (c.CodePoint < 0x10000) {
        d = PutUnit<kBigEndian>(d, c.CodePoint);
      } else {
        d = PutUnit<kBigEndian>(d, 0xD800 + ((c.CodePoint - 0x10000) >> 10));
        d = PutUnit<kBigEndian>(d, 0xDC00 + (c.CodePoint & 0x3FF));
      }
    }
  }
  codec::Shrink(out, d);
}

}  // namespace

void AppendUtf8FromUtf16(std::string_view bytes, bool bigEndian, std::string& out) {
  const size_t units = bytes.size() / 2;
  if (bigEndian) {
    Utf16ToUtf8<true>(codec::Bytes(bytes), units, out);
  } else {
    Utf16ToUtf8<false>(codec::Bytes(bytes), units, out);
  }
}

void AppendUtf16FromUtf8(std::string_view text, bool bigEndian, std::string& out) {
  const uint8_t* p = codec::Bytes(text);
  if (bigEndian) {
    Utf8ToUtf16<true>(p, p + text.size(), out);
  } else {
    Utf8ToUtf16<false>(p, p + text.size(), out);
  }
}

}  // namespace kalvora
