// Inline helpers shared by the codecs: finding ASCII runs a register at a time, reading one
// character of a UTF-8 text with the program's rules for text that is not valid UTF-8, writing
// one code point as UTF-8, and growing an output buffer once per call. Header-only so the codecs'
// inner loops inline them. Stateless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kalvora::codec {

// Number of bytes below 0x80 at the start of [p, end).
inline size_t AsciiPrefix(const uint8_t* p, const uint8_t* end) {
  const uint8_t* start = p;
#if defined(__SSE2__)
  while (end - p >= 16) {
    const int mask = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (mask != 0) return static_cast<size_t>(p - start) + static_cast<size_t>(__builtin_ctz(mask));
    p += 16;
  }
#else
  while (end - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    if ((word & 0x8080808080808080ull) != 0) break;
    p += 8;
  }
#endif
  while (p < end && *p < 0x80) ++p;
  return static_cast<size_t>(p - start);
}

// Number of bytes of 0x80 and above in [p, end): sizes a decoder's buffer closely, so memory the
// result never uses is not touched.
inline size_t CountNonAscii(const uint8_t* p, const uint8_t* end) {
  size_t count = 0;
#if defined(__SSE2__)
  // The top bits summed by SAD: a popcount without POPCNT is a library call per step.
  __m128i sums = _mm_setzero_si128();
  for (; end - p >= 16; p += 16) {
    const __m128i tops = _mm_and_si128(
        _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), 7), _mm_set1_epi8(1));
    sums = _mm_add_epi64(sums, _mm_sad_epu8(tops, _mm_setzero_si128()));
  }
  count = static_cast<size_t>(_mm_cvtsi128_si64(_mm_add_epi64(sums, _mm_unpackhi_epi64(sums, sums))));
#endif
  for (; p < end; ++p) count += *p >> 7;
  return count;
}

struct TChar {
  uint32_t CodePoint;
  uint32_t Length;
};

inline bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

// One character of a UTF-8 text at p (p < end). A well-formed sequence gives its code point. A
// surrogate in the generalized 3-byte form (ED A0-BF 80-BF) gives the surrogate, and a high one
// directly followed by a low one gives the character of the pair, so text carrying UTF-16
// surrogates loses nothing. Any other byte gives its own value with length 1: text that is not
// valid UTF-8 goes on byte by byte as U+0080-U+00FF.
inline TChar DecodeChar(const uint8_t* p, const uint8_t* end) {
  const uint32_t b0 = p[0];
  const ptrdiff_t left = end - p;
  if (b0 < 0xC2) return {b0, 1};
  if (b0 < 0xE0) {
    if (left >= 2 && IsContinuation(p[1])) return {((b0 & 0x1F) << 6) | (p[1] & 0x3Fu), 2};
    return {b0, 1};
  }
  if (b0 < 0xF0) {
    if (left < 3 || !IsContinuation(p[1]) || !IsContinuation(p[2])) return {b0, 1};
    const uint32_t cp = ((b0 & 0x0F) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    if (cp < 0x800) return {b0, 1};
    if ((cp & 0xFC00) == 0xD800 && left >= 6 && p[3] == 0xED && (p[4] & 0xF0) == 0xB0 &&
        IsContinuation(p[5])) {
      const uint32_t low = 0xD000u | ((p[4] & 0x3Fu) << 6) | (p[5] & 0x3Fu);
      return {0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00), 6};
    }
    return {cp, 3};
  }
  if (b0 < 0xF5 && left >= 4 && IsContinuation(p[1]) && IsContinuation(p[2]) && IsContinuation(p[3])) {
    const uint32_t cp = ((b0 & 0x07) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    if (cp >= 0x10000 && cp <= 0x10FFFF) return {cp, 4};
  }
  return {b0, 1};
}

// Writes cp (at most U+10FFFF) as UTF-8; a surrogate takes the generalized 3-byte form.
constexpr uint8_t* PutUtf8(uint8_t* d, uint32_t cp) {
  if (cp < 0x80) {
    *d = static_cast<uint8_t>(cp);
    return d + 1;
  }
  if (cp < 0x800) {
    d[0] = static_cast<uint8_t>(0xC0 | (cp >> 6));
    d[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    return d + 2;
  }
  if (cp < 0x10000) {
    d[0] = static_cast<uint8_t>(0xE0 | (cp >> 12));
    d[1] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
    d[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    return d + 3;
  }
  d[0] = static_cast<uint8_t>(0xF0 | (cp >> 18));
  d[1] = static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F));
  d[2] = static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F));
  d[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
  return d + 4;
}

inline const uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Makes room for at most bound bytes from position at of out on and returns where they begin;
// Shrink then cuts out to what was written. Bytes out already holds are written over, not cleared
// first, so a reused buffer costs nothing. At most one allocation per call, none per character.
inline uint8_t* Grow(std::string& out, size_t at, size_t bound) {
  if (out.size() < at + bound) out.resize(at + bound);
  return reinterpret_cast<uint8_t*>(out.data()) + at;
}

inline void Shrink(std::string& out, const uint8_t* end) {
  const auto length = static_cast<size_t>(end - reinterpret_cast<const uint8_t*>(out.data()));
  // A codec that wrote past its bound has overwritten memory; stop rather than go on with it.
  if (length > out.size()) std::abort();
  out.resize(length);
}

}  // namespace kalvora::codec
