// Building blocks of the engine's byte scanners: a register of 16 bytes per step in the compiler's
// vector types (one SSE2 register on x86-64), so hot loops never look at text a byte at a time.
// The operations the vector types lack (lane bits, lane shift, lane sum, saturating subtraction)
// use SSE2 where it exists and plain code elsewhere. Internal to the engine; stateless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kalvora::bytescan {

using TBytes16 = uint8_t __attribute__((vector_size(16)));
using TSigned16 = int8_t __attribute__((vector_size(16)));
inline constexpr size_t kLanes = 16;

// How far ahead of a scan the bytes are asked for. A scan with work to do per byte otherwise
// waits on memory: the hardware prefetcher alone left the UTF-8 check at 2 GB/s, this at 9 GB/s.
// Asking beyond the end of the data is harmless; a prefetch never faults.
inline constexpr size_t kPrefetchDistance = 4096;

inline void Prefetch(const char* p) {
  __builtin_prefetch(p + kPrefetchDistance);
}

inline TBytes16 Load(const char* p) {
  TBytes16 v;
  std::memcpy(&v, p, kLanes);
  return v;
}

// The first n (at most 16) bytes at p, zero lanes behind them.
inline TBytes16 LoadPart(const char* p, size_t n) {
  TBytes16 v{};
  std::memcpy(&v, p, n);
  return v;
}

inline TBytes16 Splat(uint8_t b) {
  return TBytes16{} + b;
}

// Comparisons give lanes of all ones where they hold.
inline TBytes16 Eq(TBytes16 v, uint8_t b) {
  return reinterpret_cast<TBytes16>(v == b);
}
inline TBytes16 Below(TBytes16 v, uint8_t b) {
  return reinterpret_cast<TBytes16>(v < b);
}

// The UTF-8 continuation bytes 80-BF: as signed bytes, exactly those below -64.
inline TBytes16 Continuations(TBytes16 v) {
  return reinterpret_cast<TBytes16>(reinterpret_cast<TSigned16>(v) < -64);
}

// max(v - b, 0) in every lane.
inline TBytes16 SaturatingSub(TBytes16 v, uint8_t b) {
#if defined(__SSE2__)
  return reinterpret_cast<TBytes16>(
      _mm_subs_epu8(reinterpret_cast<__m128i>(v), reinterpret_cast<__m128i>(Splat(b))));
#else
  return v > b ? v - b : TBytes16{};
#endif
}

// The top bit of every lane, lane 0 in bit 0: the lanes of a comparison, or the bytes >= 0x80.
inline uint32_t Bits(TBytes16 v) {
#if defined(__SSE2__)
  return static_cast<uint32_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(v)));
#else
  uint32_t bits = 0;
  for (size_t i = 0; i < kLanes; ++i) bits |= static_cast<uint32_t>(v[i] >> 7) << i;
  return bits;
#endif
}

// The byte N positions back of every lane of cur, taken from prev for the first N lanes.
template <int N>
inline TBytes16 Back(TBytes16 prev, TBytes16 cur) {
#if defined(__SSE2__)
  return reinterpret_cast<TBytes16>(_mm_or_si128(_mm_srli_si128(reinterpret_cast<__m128i>(prev), 16 - N),
                                                 _mm_slli_si128(reinterpret_cast<__m128i>(cur), N)));
#else
  TBytes16 out;
  for (int i = 0; i < 16; ++i) out[i] = i < N ? prev[16 - N + i] : cur[i - N];
  return out;
#endif
}

// Counts lanes that a series of comparison results marked. A lane counts up to 255, so Flush
// runs at least every 255 Adds.
class TLaneCounter {
 public:
  static constexpr size_t kMaxAdds = 255;

  void Add(TBytes16 marks) { lanes_ -= marks; }
  void Flush() {
#if defined(__SSE2__)
    const __m128i sums = _mm_sad_epu8(reinterpret_cast<__m128i>(lanes_), _mm_setzero_si128());
    total_ += static_cast<uint32_t>(_mm_cvtsi128_si32(sums)) +
              static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
#else
    for (size_t i = 0; i < kLanes; ++i) total_ += lanes_[i];
#endif
    lanes_ = TBytes16{};
  }
  [[nodiscard]] uint64_t Total() {
    Flush();
    return total_;
  }

 private:
  TBytes16 lanes_{};
  uint64_t total_ = 0;
};

// The control characters that make a text binary: below 0x20, except tab, LF, VT, FF, CR, 0x15
// (the NL line break) and 0x1A (end-of-file marker).
inline TBytes16 BinaryControls(TBytes16 v) {
  const TBytes16 allowed = Below(v - 9, 5) | Eq(v, 0x15) | Eq(v, 0x1A);
  return Below(v, 0x20) & ~allowed;
}

}  // namespace kalvora::bytescan
