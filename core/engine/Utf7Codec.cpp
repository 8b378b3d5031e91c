#include "core/engine/Utf7Codec.h"

#include <array>
#include <bit>
#include <cstring>

#include "core/engine/CodecSupport.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {

namespace {

constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

struct TUtf7Classes {
  std::array<int8_t, 256> Base64Value{};  // -1 outside the alphabet
  std::array<bool, 256> Direct{};         // written as itself outside a run
};

constexpr TUtf7Classes BuildClasses() {
  TUtf7Classes classes;
  classes.Base64Value.fill(-1);
  for (size_t k = 0; k < kBase64.size(); ++k)
    classes.Base64Value[static_cast<uint8_t>(kBase64[k])] = int8_t(k);
  constexpr std::string_view kDirect =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'(),-./:? \t\r\n"
      "!\"#$%&*;<=>@[]^_`{|}";
  for (const char c : kDirect) classes.Direct[static_cast<uint8_t>(c)] = true;
  return classes;
}

// Constant, so threads share it without any first-use filling.
constexpr TUtf7Classes kClasses = BuildClasses();

// Bytes outside a run that stand for themselves: below 0x80 and not '+'.
size_t PlainPrefix(const uint8_t* p, const uint8_t* end) {
  const uint8_t* start = p;
#if defined(__SSE2__)
  const __m128i plus = _mm_set1_epi8('+');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(v, _mm_cmpeq_epi8(v, plus)));
    if (mask != 0) return static_cast<size_t>(p - start) + static_cast<size_t>(__builtin_ctz(mask));
    p += 16;
  }
#endif
  while (p < end && *p < 0x80 && *p != '+') ++p;
  return static_cast<size_t>(p - start);
}

// Writes UTF-16 units as UTF-8, holding a high surrogate back until it is known whether a low one
// follows.
class TUnitWriter {
 public:
  explicit TUnitWriter(uint8_t* d) : d_(d) {}

  void Put(uint32_t unit) {
    if (pendingHigh_ != 0) {
      const uint32_t high = pendingHigh_;
      pendingHigh_ = 0;
      if ((unit & 0xFC00) == 0xDC00) {
        d_ = codec::PutUtf8(d_, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
        return;
      }
      d_ = codec::PutUtf8(d_, high);
    }
    if ((unit & 0xFC00) == 0xD800) {
      pendingHigh_ = unit;
      return;
    }
    d_ = codec::PutUtf8(d_, unit);
  }

  void PutPlain(const uint8_t* p, size_t n) {
    Flush();
    std::memcpy(d_, p, n);
    d_ += n;
  }

  uint8_t* Finish() {
    Flush();
    return d_;
  }

 private:
  void Flush() {
    if (pendingHigh_ != 0) d_ = codec::PutUtf8(d_, pendingHigh_);
    pendingHigh_ = 0;
  }

  uint8_t* d_;
  uint32_t pendingHigh_ = 0;
};

}  // namespace

void DecodeUtf7(std::string_view bytes, std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(bytes);
  const uint8_t* const end = p + bytes.size();
  // A byte outside a run gives at most its own byte and one more for 80-FF; in a run 8 base64
  // characters give at most 3 units, so 9 bytes of UTF-8. Sized so, memory the text never uses is
  // not touched.
  const size_t bound = bytes.size() + bytes.size() / 8 + codec::CountNonAscii(p, end) + 4;
  TUnitWriter writer(codec::Grow(out, at, bound));
  while (p < end) {
    if (const size_t plain = PlainPrefix(p, end); plain != 0) {
      writer.PutPlain(p, plain);
      p += plain;
      if (p == end) break;
    }
    if (*p != '+') {
      writer.Put(*p++);
      continue;
    }
    ++p;
    uint32_t bits = 0;
    int bitCount = 0;
    bool empty = true;
    for (; p < end && kClasses.Base64Value[*p] >= 0; ++p) {
      empty = false;
      bits = (bits << 6) | static_cast<uint32_t>(kClasses.Base64Value[*p]);
      bitCount += 6;
      if (bitCount >= 16) {
        bitCount -= 16;
        writer.Put((bits >> bitCount) & 0xFFFF);
        bits &= (1u << bitCount) - 1;
      }
    }
    if (p < end && *p == '-') {
      ++p;
      if (empty) writer.Put('+');
    }
  }
  codec::Shrink(out, writer.Finish());
}

namespace {

// Encoding grows its buffer slice by slice. A byte needs at most 5 (alone in a run: '+', three
// base64 characters, '-'); behind a slice go 64-byte stores, the rest of a character that began
// in it and the bytes of a run left over from the slice before.
constexpr size_t kSlice = 64 * 1024;
constexpr size_t kWorstPerByte = 5;
constexpr size_t kRoomBehind = 128;

enum class TLevel { Sse2, Ssse3, Avx512 };

#if defined(__SSE2__)
// Bytes of 16 written as themselves outside a run, as a bit mask: printable ASCII but plus,
// backslash and tilde, and tab, LF and CR; bytes from 0x80 on are negative.
inline uint32_t DirectMask(__m128i v) {
  const __m128i printable =
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
  const __m128i excluded = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
      _mm_cmpeq_epi8(v, _mm_set1_epi8('~')));
  const __m128i controls = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
      _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
  return static_cast<uint32_t>(
      _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(excluded, printable), controls)));
}
#endif

// Copies the bytes at p up to limit that are written as themselves outside a run. 16 bytes are
// stored at a time, only those of the run counting.
uint8_t* CopyDirect(const uint8_t*& p, const uint8_t* limit, uint8_t* d) {
#if defined(__SSE2__)
  while (limit - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    const uint32_t direct = DirectMask(v);
    const uint32_t run = direct == 0xFFFF ? 16 : static_cast<uint32_t>(__builtin_ctz(~direct));
    p += run;
    d += run;
    if (run < 16) return d;
  }
#endif
  while (p < limit && kClasses.Direct[*p]) *d++ = *p++;
  return d;
}

// The first byte from p on that is written as itself, or limit.
const uint8_t* RunEnd(const uint8_t* p, const uint8_t* limit) {
#if defined(__SSE2__)
  for (; limit - p >= 16; p += 16) {
    const uint32_t direct = DirectMask(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    if (direct != 0) return p + __builtin_ctz(direct);
  }
#endif
  while (p < limit && !kClasses.Direct[*p]) ++p;
  return p;
}

#if defined(KALVORA_VECTOR_STEPS)
// Stores 8 units as UTF-16BE.
__attribute__((target("ssse3"))) inline void StoreBigEndian(uint8_t* s, __m128i units) {
  _mm_storeu_si128(
      reinterpret_cast<__m128i*>(s),
      _mm_shuffle_epi8(units, _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14)));
}

// The direct characters of ASCII as a table of 128 bytes, 0x80 for each.
constexpr std::array<uint8_t, 128> BuildDirectTable() {
  std::array<uint8_t, 128> table{};
  for (size_t c = 0; c < 128; ++c) table[c] = kClasses.Direct[c] ? 0x80 : 0;
  return table;
}
alignas(64) constexpr std::array<uint8_t, 128> kDirectTable = BuildDirectTable();

// The bytes of 64 written as themselves: looked up by their low 7 bits, those from 0x80 on
// dropped.
KALVORA_TARGET_AVX512 inline uint64_t DirectMaskAvx512(__m512i v) {
  const __m512i looked = _mm512_permutex2var_epi8(_mm512_load_si512(kDirectTable.data()), v,
                                                  _mm512_load_si512(kDirectTable.data() + 64));
  return _mm512_movepi8_mask(looked) & ~_mm512_movepi8_mask(v);
}

// The bytes from p to limit, at most 64, with zeros behind: a zero is never direct.
KALVORA_TARGET_AVX512 inline __m512i LoadUpTo64(const uint8_t* p, const uint8_t* limit) {
  const auto left = static_cast<size_t>(limit - p);
  return _mm512_maskz_loadu_epi8(left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1, p);
}

KALVORA_TARGET_AVX512 inline const uint8_t* RunEndAvx512(const uint8_t* p, const uint8_t* limit) {
  for (; p < limit; p += 64) {
    const uint64_t direct = DirectMaskAvx512(LoadUpTo64(p, limit));
    if (direct != 0) return p + std::countr_zero(direct);
  }
  return limit;
}

// The units of the 64 bytes at p as UTF-16BE at s: the bytes taken, or 0 when the block declined.
KALVORA_TARGET_AVX512 inline uint32_t PutBlockAvx512(const uint8_t* p, uint8_t* s, size_t& stored) {
  const codec::TUnitsBlock block = codec::Utf8UnitsBlock(p);
  if (block.Bytes == 0) return 0;
  _mm512_storeu_si512(s, _mm512_shldi_epi16(block.Units[0], block.Units[0], 8));
  _mm512_storeu_si512(s + 2 * block.Chars[0], _mm512_shldi_epi16(block.Units[1], block.Units[1], 8));
  stored = 2 * (block.Chars[0] + block.Chars[1]);
  return block.Bytes;
}

// Base64 of the first 48 bytes: each group of 3 spread over a 32-bit lane as b1 b0 b2 b1 (low
// byte first), the four 6-bit fields picked out by bit offset and looked up in the alphabet.
KALVORA_TARGET_AVX512 inline __m512i Base64Block(__m512i bytes) {
  const __m512i spread = _mm512_setr_epi32(
      0x01020001, 0x04050304, 0x07080607, 0x0a0b090a, 0x0d0e0c0d, 0x10110f10, 0x13141213, 0x16171516,
      0x191a1819, 0x1c1d1b1c, 0x1f201e1f, 0x22232122, 0x25262425, 0x28292728, 0x2b2c2a2b, 0x2e2f2d2e);
  // The masked forms, all lanes kept, leave nothing undefined behind.
  constexpr uint64_t kAll = ~uint64_t{0};
  const __m512i fields = _mm512_maskz_multishift_epi64_epi8(
      kAll, _mm512_set1_epi64(0x3036242a1016040a), _mm512_maskz_permutexvar_epi8(kAll, spread, bytes));
  return _mm512_maskz_permutexvar_epi8(kAll, fields, _mm512_loadu_si512(kBase64.data()));
}

KALVORA_TARGET_AVX512 inline uint8_t* Base64Avx512(const uint8_t* s, size_t blocks, uint8_t* d) {
  for (; blocks > 0; --blocks, s += 48, d += 64) _mm512_storeu_si512(d, Base64Block(_mm512_loadu_si512(s)));
  return d;
}

// Base64 of all n bytes at s, the last group padded with zero bits: those the masked load puts
// behind the bytes.
KALVORA_TARGET_AVX512 inline uint8_t* Base64AllAvx512(const uint8_t* s, size_t n, uint8_t* d) {
  d = Base64Avx512(s, n / 48, d);
  if (const size_t rest = n % 48; rest != 0) {
    _mm512_storeu_si512(d, Base64Block(_mm512_maskz_loadu_epi8((uint64_t{1} << rest) - 1, s + n - rest)));
    d += (8 * rest + 5) / 6;
  }
  return d;
}

// The units of length bytes at p, up to 32, in the first lanes of packed with zeros behind, and
// their number; kDeclined unless the bytes are whole ASCII, 2- and 3-byte sequences.
constexpr uint32_t kDeclined = ~0u;
KALVORA_TARGET_AVX512 inline uint32_t UnitsOf32Avx512(const uint8_t* p, uint32_t length, __m512i& packed) {
  const uint64_t inRun = (uint64_t{1} << length) - 1;
  const __m512i v = _mm512_maskz_loadu_epi8(inRun, p);
  // The zeros behind the run are ASCII, so a sequence the run's end cuts declines.
  const std::optional<codec::TUtf8Marks> marks = codec::Utf8MarksUpTo3(v);
  if (!marks) return kDeclined;
  const auto [cont, lead2, lead3] = *marks;
  const auto starts = static_cast<__mmask32>(~cont & inRun);
  const auto units = static_cast<uint32_t>(std::popcount(starts));
  // Bytes k, k + 1 and k + 2 of the run in 16-bit lane k.
  const __m512i widen =
      _mm512_set_epi64(0x001f001e001d001c, 0x001b001a00190018, 0x0017001600150014, 0x0013001200110010,
                       0x000f000e000d000c, 0x000b000a00090008, 0x0007000600050004, 0x0003000200010000);
  constexpr uint64_t kLow = 0x5555555555555555ull;
  const __m512i six = _mm512_set1_epi16(0x3F);
  const __m512i first = _mm512_maskz_permutexvar_epi8(kLow, widen, v);
  const __m512i middle = _mm512_slli_epi16(
      _mm512_and_si512(_mm512_maskz_permutexvar_epi8(kLow, _mm512_add_epi16(widen, _mm512_set1_epi16(1)), v),
                       six),
      6);
  const __m512i last = _mm512_and_si512(
      _mm512_maskz_permutexvar_epi8(kLow, _mm512_add_epi16(widen, _mm512_set1_epi16(2)), v), six);
  const __m512i two = _mm512_or_si512(_mm512_slli_epi16(_mm512_and_si512(first, _mm512_set1_epi16(0x1F)), 6),
                                      _mm512_srli_epi16(middle, 6));
  const __m512i three = _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(first, 12), middle), last);
  const __m512i all =
      _mm512_mask_blend_epi16(static_cast<__mmask32>(lead3),
                              _mm512_mask_blend_epi16(static_cast<__mmask32>(lead2), first, two), three);
  packed = _mm512_maskz_compress_epi16(starts, all);
  return units;
}

// The units of the bytes from p to q as UTF-16BE at s, as many as one register takes without
// cutting a character: the bytes taken, or 0 when they are not all ASCII, 2- and 3-byte sequences.
KALVORA_TARGET_AVX512 inline uint32_t PutUnitsOf32Avx512(const uint8_t* p, const uint8_t* q, uint8_t* s,
                                                         size_t& stored) {
  const auto left = static_cast<uint32_t>(q - p);
  uint32_t length = left < 32 ? left : 32;
  // Back to a lead byte, within the 3 continuations a character has; more are not one character.
  for (uint32_t back = 0; back < 3 && length < left && (p[length] & 0xC0) == 0x80; ++back) --length;
  __m512i packed;
  const uint32_t units = UnitsOf32Avx512(p, length, packed);
  if (units == kDeclined) return 0;
  _mm512_storeu_si512(s, _mm512_shldi_epi16(packed, packed, 8));
  stored = 2 * units;
  return length;
}
#endif

// The UTF-16BE bytes of an open run wait here until whole groups of 3 go out as base64, so the
// run's bits are those of its units in a row, padded with zeros at its end.
class TRunWriter {
 public:
  bool IsOpen() const { return open_; }

  uint8_t* Open(uint8_t* d) {
    open_ = true;
    *d = '+';
    return d + 1;
  }

  void PutUnit(uint32_t unit) {
    units_[fill_] = static_cast<uint8_t>(unit >> 8);
    units_[fill_ + 1] = static_cast<uint8_t>(unit);
    fill_ += 2;
  }

  // The characters from p to q, none of them direct; p ends at q or, when a character crossed
  // q, behind it.
  template <TLevel kLevel>
  uint8_t* Put(const uint8_t*& p, const uint8_t* q, const uint8_t* end, uint8_t* d) {
    while (p < q) {
      if (fill_ >= kFlushAt) d = FlushGroups<kLevel>(d);
#if defined(KALVORA_VECTOR_STEPS)
      if constexpr (kLevel == TLevel::Avx512) {
        if (q - p >= 64 && end - p >= 66) {
          size_t stored = 0;
          if (const uint32_t taken = PutBlockAvx512(p, units_ + fill_, stored); taken != 0) {
            p += taken;
            fill_ += stored;
            continue;
          }
        }
        if (q - p < 64) {
          size_t stored = 0;
          if (const uint32_t taken = PutUnitsOf32Avx512(p, q, units_ + fill_, stored); taken != 0) {
            p += taken;
            fill_ += stored;
            continue;
          }
        }
      }
      if constexpr (kLevel != TLevel::Sse2) {
        if (q - p >= 16) {
          codec::TUnitsStep step = codec::Utf8TwoByteStep(p);
          if (step.Bytes == 0) step = codec::Utf8ThreeByteStep(p);
          if (step.Bytes != 0) {
            StoreBigEndian(units_ + fill_, step.Units[0]);
            fill_ += 2 * step.Chars[0];
            StoreBigEndian(units_ + fill_, step.Units[1]);
            fill_ += 2 * step.Chars[1];
            p += step.Bytes;
            continue;
          }
        }
      }
#endif
      const codec::TChar ch = codec::DecodeChar(p, end);
      p += ch.Length;
      if (ch.CodePoint < 0x10000) {
        PutUnit(ch.CodePoint);
      } else {
        PutUnit(0xD800 + ((ch.CodePoint - 0x10000) >> 10));
        PutUnit(0xDC00 + (ch.CodePoint & 0x3FF));
      }
    }
    return d;
  }

  // Writes the whole groups of 3 waiting; at most 2 bytes stay.
  template <TLevel kLevel>
  uint8_t* FlushGroups(uint8_t* d) {
    size_t at = 0;
#if defined(KALVORA_VECTOR_STEPS)
    if constexpr (kLevel == TLevel::Avx512) {
      d = Base64Avx512(units_, fill_ / 48, d);
      at = fill_ / 48 * 48;
    }
#endif
    for (; fill_ - at >= 3; at += 3) {
      const uint32_t group = (uint32_t{units_[at]} << 16) | (uint32_t{units_[at + 1]} << 8) | units_[at + 2];
      d[0] = Letter(group >> 18);
      d[1] = Letter(group >> 12);
      d[2] = Letter(group >> 6);
      d[3] = Letter(group);
      d += 4;
    }
    // At most 2 bytes stay; copying 2 whatever their number saves a call.
    units_[0] = units_[at];
    units_[1] = units_[at + 1];
    fill_ -= at;
    return d;
  }

  template <TLevel kLevel>
  uint8_t* Close(uint8_t* d) {
#if defined(KALVORA_VECTOR_STEPS)
    if constexpr (kLevel == TLevel::Avx512) {
      d = Base64AllAvx512(units_, fill_, d);
      fill_ = 0;
    }
#endif
    d = FlushGroups<kLevel>(d);
    if (fill_ == 1) {
      d[0] = Letter(units_[0] >> 2);
      d[1] = Letter(units_[0] << 4);
      d += 2;
    } else if (fill_ == 2) {
      const uint32_t bits = (uint32_t{units_[0]} << 8) | units_[1];
      d[0] = Letter(bits >> 10);
      d[1] = Letter(bits >> 4);
      d[2] = Letter(bits << 2);
      d += 3;
    }
    fill_ = 0;
    open_ = false;
    return d;
  }

 private:
  static uint8_t Letter(uint32_t bits) {
    return static_cast<uint8_t>(kBase64[bits & 63]);
  }

  // Flushed from this fill on; a step adds at most 128 bytes, 64 units of a block.
  static constexpr size_t kFlushAt = 512;
  alignas(64) uint8_t units_[kFlushAt + 192];
  size_t fill_ = 0;
  bool open_ = false;
};

// A '-' closes a run only where the byte after it would otherwise be read as part of the run.
inline uint8_t* PutDashBefore(uint8_t* d, uint8_t next) {
  *d = '-';
  return d + (kClasses.Base64Value[next] >= 0 || next == '-' ? 1 : 0);
}

// The open run from p on, closed when it ends before limit.
template <TLevel kLevel>
uint8_t* PutRun(const uint8_t*& p, const uint8_t* limit, const uint8_t* end, TRunWriter& run, uint8_t* d) {
  const uint8_t* q = limit;
#if defined(KALVORA_VECTOR_STEPS)
  if constexpr (kLevel == TLevel::Avx512) {
    q = RunEndAvx512(p, limit);
  } else
#endif
  {
    q = RunEnd(p, limit);
  }
  d = run.Put<kLevel>(p, q, end, d);
  if (p < limit) d = PutDashBefore(run.Close<kLevel>(d), *p);
  return d;
}

// One slice of the text, up to limit; a character that begins before limit is taken whole. The
// slice's own room holds what its bytes give, so only a few bytes of a run go on to the next.
template <TLevel kLevel>
uint8_t* EncodeSlice(const uint8_t*& p, const uint8_t* limit, const uint8_t* end, TRunWriter& run,
                     uint8_t* d) {
  while (p < limit) {
    if (!run.IsOpen()) {
      d = CopyDirect(p, limit, d);
      if (p == limit) break;
      if (*p == '+') {
        d[0] = '+';
        d[1] = '-';
        d += 2;
        ++p;
        continue;
      }
      d = run.Open(d);
    }
    d = PutRun<kLevel>(p, limit, end, run, d);
  }
  return run.IsOpen() ? run.FlushGroups<kLevel>(d) : d;
}

#if defined(KALVORA_VECTOR_STEPS)
// Most runs are a few characters between spaces: one of up to 32 bytes and 24 units, ending before
// a direct byte, goes out whole from one register, '+' and base64, its units' bits padded by the
// zeros behind them. Declines (false) anything else.
KALVORA_TARGET_AVX512 inline bool PutShortRunAvx512(const uint8_t* p, uint32_t length, uint8_t*& d) {
  __m512i packed;
  const uint32_t units = UnitsOf32Avx512(p, length, packed);
  if (units > 24) return false;
  *d = '+';
  _mm512_storeu_si512(d + 1, Base64Block(_mm512_shldi_epi16(packed, packed, 8)));
  d += 1 + (16 * units + 5) / 6;
  return true;
}

// The AVX-512 slice. The direct bytes of a window of 64 are found once; the runs between them,
// mostly short, are walked by their bits, so each costs little more than its own encoding.
KALVORA_TARGET_AVX512 __attribute__((flatten)) uint8_t* EncodeSliceAvx512(const uint8_t*& p,
                                                                          const uint8_t* limit,
                                                                          const uint8_t* end, TRunWriter& run,
                                                                          uint8_t* d) {
  while (p < limit) {
    if (run.IsOpen()) {
      d = PutRun<TLevel::Avx512>(p, limit, end, run, d);
      continue;
    }
    // Past limit the window holds zeros, never direct: a direct byte found lies before it.
    const uint64_t direct = DirectMaskAvx512(LoadUpTo64(p, limit));
    uint32_t at = 0;
    while (true) {
      const auto copied = static_cast<uint32_t>(std::countr_zero(~(direct >> at)));
      _mm512_storeu_si512(d, LoadUpTo64(p + at, limit));
      d += copied;
      at += copied;
      if (at >= 64 || p + at == limit) break;
      if (p[at] == '+') {
        d[0] = '+';
        d[1] = '-';
        d += 2;
        if (++at == 64) break;
        continue;
      }
      const uint64_t after = direct >> at;
      const auto length = static_cast<uint32_t>(std::countr_zero(after));
      if (after == 0 || length > 32 || !PutShortRunAvx512(p + at, length, d)) {
        d = run.Open(d);
        break;
      }
      at += length;
      d = PutDashBefore(d, p[at]);
    }
    p += at;
  }
  return run.IsOpen() ? run.FlushGroups<TLevel::Avx512>(d) : d;
}
#endif

#if defined(KALVORA_VECTOR_STEPS)
__attribute__((target("ssse3"), flatten)) uint8_t* EncodeSliceSsse3(const uint8_t*& p, const uint8_t* limit,
                                                                    const uint8_t* end, TRunWriter& run,
                                                                    uint8_t* d) {
  return EncodeSlice<TLevel::Ssse3>(p, limit, end, run, d);
}
#endif

uint8_t* EncodeSliceForCpu(const uint8_t*& p, const uint8_t* limit, const uint8_t* end, TRunWriter& run,
                           uint8_t* d) {
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512) return EncodeSliceAvx512(p, limit, end, run, d);
  if (codec::VectorLevel() != codec::TVectorLevel::Sse2) return EncodeSliceSsse3(p, limit, end, run, d);
#endif
  return EncodeSlice<TLevel::Sse2>(p, limit, end, run, d);
}

}  // namespace

void EncodeUtf7(std::string_view text, bool withSignature, std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(text);
  const uint8_t* const end = p + text.size();
  uint8_t* d = codec::Grow(out, at, kRoomBehind);
  TRunWriter run;
  if (withSignature) {
    d = run.Open(d);
    run.PutUnit(0xFEFF);
  }
  while (p < end) {
    // Room for the worst a slice can need, so no pass over the text sizes the buffer first and
    // memory the text never uses is touched for one slice at most.
    const uint8_t* const limit = static_cast<size_t>(end - p) > kSlice ? p + kSlice : end;
    const auto written = static_cast<size_t>(d - reinterpret_cast<uint8_t*>(out.data()));
    d = codec::Grow(out, written, kWorstPerByte * static_cast<size_t>(limit - p) + kRoomBehind);
    d = EncodeSliceForCpu(p, limit, end, run, d);
  }
  if (run.IsOpen()) d = run.Close<TLevel::Sse2>(d);
  codec::Shrink(out, d);
}

}  // namespace kalvora
