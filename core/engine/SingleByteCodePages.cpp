#include "core/engine/SingleByteCodePages.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/common/SystemCodePage.h"
#include "core/engine/CodecSupport.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/SingleByteCodePageTables.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {

using TByteTable = std::array<char16_t, 256>;

// Encoding looks a character up as an entry: kMapped | its byte, or "?" for a character the page
// cannot hold. Below U+0800 (ASCII, Latin, Greek, Cyrillic) in one flat table, above it through a
// two-level index over the BMP, where the high byte of the code point picks one of a few pages
// (page 0 holds no character).
inline constexpr uint32_t kLowEnd = 0x800;
inline constexpr size_t kMaxPages = 8;
inline constexpr uint16_t kMapped = 0x100;
inline constexpr uint16_t kUnmapped = '?';

struct TWindows {
  static constexpr size_t kMax = 4;
  size_t Count = 0;
  std::array<uint16_t, kMax> Keys{};
  std::array<std::array<uint8_t, 128>, kMax> Bytes{};

  constexpr void Put(uint32_t cp, uint8_t byte) {
    size_t k = 0;
    while (k < Count && Keys[k] != cp >> 7) ++k;
    if (k == Count) {
      if (Count == kMax) throw "raise TWindows::kMax";
      Keys[Count] = static_cast<uint16_t>(cp >> 7);
      Bytes[Count++].fill('?');
    }
    Bytes[k][cp & 0x7F] = byte;
  }
};

struct TSingleByteCodePage {
  // The UTF-8 of each byte in the first 3 bytes of memory order, its length in the last.
  std::array<uint32_t, 256> Utf8{};
  size_t MaxUtf8Length = 1;
  std::array<uint16_t, kLowEnd + 1> Low{};  // one more, as a 4-byte gather reads past the last
  std::array<uint8_t, 256> PageOf{};
  // The UTF-8 of the bytes 80-FF, one table per place in the sequence (0 past its end), for the
  // byte permutes.
  std::array<std::array<uint8_t, 128>, 3> HighUtf8{};
  std::array<uint16_t, kMaxPages * 256> Pages{};  // page k's entries at k * 256
  // The bytes of the characters from U+0080 to U+FFFF in windows of 128 code points, for byte
  // permutes: a window by the code point without its low 7 bits, the byte in it by those bits. "?"
  // for a character the page cannot hold; since ASCII maps only to ASCII, a byte below 80 there
  // means exactly that. A page's characters lie in a few windows: of 2-byte characters (below
  // U+0800), and of 3-byte ones.
  TWindows TwoByteWindows{};
  TWindows ThreeByteWindows{};
};

namespace {

// withNonAscii false builds the 7-bit ASCII page: read like the table, written with ASCII only.
constexpr TSingleByteCodePage BuildPage(const TByteTable& table, bool withNonAscii) {
  TSingleByteCodePage page;
  page.Low.fill(kUnmapped);
  page.Pages.fill(kUnmapped);
  size_t pagesUsed = 1;  // page 0 stays empty
  for (size_t byte = 0; byte < 256; ++byte) {
    const uint32_t cp = table[byte];
    if ((byte < 0x80) != (cp < 0x80)) throw "the encoders expect ASCII to map to itself";
    std::array<uint8_t, 4> utf8{};
    utf8[3] = static_cast<uint8_t>(codec::PutUtf8(utf8.data(), cp) - utf8.data());
    page.Utf8[byte] = std::bit_cast<uint32_t>(utf8);
    page.MaxUtf8Length = std::max<size_t>(page.MaxUtf8Length, utf8[3]);
    for (size_t place = 0; place < 3 && byte >= 0x80; ++place)
      page.HighUtf8[place][byte - 0x80] = utf8[place];
    if (byte >= 0x80 && !withNonAscii) continue;
    const auto entry = static_cast<uint16_t>(kMapped | byte);
    if (byte >= 0x80) (cp < kLowEnd ? page.TwoByteWindows : page.ThreeByteWindows).Put(cp, uint8_t(byte));
    if (cp < kLowEnd) {
      page.Low[cp] = entry;
      continue;
    }
    uint8_t& index = page.PageOf[cp >> 8];
    if (index == 0) {
      if (pagesUsed == kMaxPages) throw "raise kMaxPages";
      index = static_cast<uint8_t>(pagesUsed++);
    }
    page.Pages[index * size_t{256} + (cp & 0xFF)] = entry;
  }
  return page;
}

constexpr TSingleByteCodePage kAscii = BuildPage(codepage_tables::kIso88591, false);
constexpr TSingleByteCodePage kIso88591 = BuildPage(codepage_tables::kIso88591, true);
constexpr TSingleByteCodePage kIso88592 = BuildPage(codepage_tables::kIso88592, true);
constexpr TSingleByteCodePage kWindows1250 = BuildPage(codepage_tables::kWindows1250, true);
constexpr TSingleByteCodePage kWindows1251 = BuildPage(codepage_tables::kWindows1251, true);
constexpr TSingleByteCodePage kWindows1252 = BuildPage(codepage_tables::kWindows1252, true);
constexpr TSingleByteCodePage kWindows1253 = BuildPage(codepage_tables::kWindows1253, true);

const TSingleByteCodePage* WindowsPage(uint32_t codePage) {
  switch (codePage) {
    case cpWin1250:
      return &kWindows1250;
    case cpWin1251:
      return &kWindows1251;
    case cpWin1252:
      return &kWindows1252;
    case cpWin1253:
      return &kWindows1253;
    default:
      return nullptr;
  }
}

}  // namespace

const TSingleByteCodePage* FindSingleByteCodePage(uint32_t codePage) {
  switch (codePage) {
    case cpASCII:
      return &kAscii;
    case cpANSI:
      return WindowsPage(SystemAnsiCodePage());
    case cpISO88591:
      return &kIso88591;
    case cpISO88592:
      return &kIso88592;
    default:
      return WindowsPage(codePage);
  }
}

namespace {

using codec::TVectorLevel;

inline uint8_t* PutUtf8Of(uint8_t* d, uint8_t byte, const TSingleByteCodePage& page) {
  // Stored as 4 bytes and the pointer moved by the length: no branch per character.
  const uint32_t utf8 = page.Utf8[byte];
  std::memcpy(d, &utf8, 4);
  return d + (std::endian::native == std::endian::little ? utf8 >> 24 : utf8 & 0xFF);
}

#if defined(KALVORA_VECTOR_STEPS)

// Byte 4k+j of the lane of character k comes from place j of its sequence; at the 16 characters
// from 16 * quarter on.
constexpr std::array<uint8_t, 64> BuildSpread() {
  std::array<uint8_t, 64> spread{};
  for (size_t i = 0; i < 64; ++i) spread[i] = static_cast<uint8_t>(i / 4);
  return spread;
}
alignas(64) inline constexpr std::array<uint8_t, 64> kSpread = BuildSpread();

// Byte 2k of half h is place 0 of character 32h+k, byte 2k+1 its place 1 (from the second vector).
constexpr std::array<uint8_t, 64> BuildPairs(size_t half) {
  std::array<uint8_t, 64> pairs{};
  for (size_t k = 0; k < 32; ++k) {
    pairs[2 * k] = static_cast<uint8_t>(32 * half + k);
    pairs[2 * k + 1] = static_cast<uint8_t>(64 + 32 * half + k);
  }
  return pairs;
}
alignas(64) inline constexpr std::array<std::array<uint8_t, 64>, 2> kPairs = {BuildPairs(0), BuildPairs(1)};

// The UTF-8 of the 16 characters that spread picks from the bytes of their sequences.
KALVORA_TARGET_AVX512 inline uint8_t* PutQuarter(uint8_t* d, __m512i spread, __m512i first, __m512i second,
                                                 __m512i third) {
  return codec::PutUtf8Lanes(
      d,
      _mm512_or_si512(_mm512_or_si512(_mm512_maskz_permutexvar_epi8(0x1111111111111111ull, spread, first),
                                      _mm512_maskz_permutexvar_epi8(0x2222222222222222ull, spread, second)),
                      _mm512_maskz_permutexvar_epi8(0x4444444444444444ull, spread, third)));
}

// 64 bytes at a time, each byte from 80 up looked up by a permute over the 128 entries of a table.
KALVORA_TARGET_AVX512 uint8_t* SingleByteToUtf8Avx512(const uint8_t*& p, const uint8_t* end,
                                                      const TSingleByteCodePage& page, uint8_t* d) {
  __m512i tables[3][2];
  for (size_t place = 0; place < 3; ++place) {
    for (size_t half = 0; half < 2; ++half)
      tables[place][half] = _mm512_loadu_si512(&page.HighUtf8[place][64 * half]);
  }
  const __m512i spread = _mm512_load_si512(kSpread.data());
  const bool threeBytes = page.MaxUtf8Length == 3;
  for (; end - p >= 64; p += 64) {
    const __m512i v = _mm512_loadu_si512(p);
    const __mmask64 high = _mm512_movepi8_mask(v);
    if (high == 0) {
      _mm512_storeu_si512(d, v);
      d += 64;
      continue;
    }
    // The permutes use the low 7 bits of a byte: its place among 80-FF.
    const __m512i first =
        _mm512_mask_blend_epi8(high, v, _mm512_permutex2var_epi8(tables[0][0], v, tables[0][1]));
    const __m512i second = _mm512_maskz_permutex2var_epi8(high, tables[1][0], v, tables[1][1]);
    const __m512i third = threeBytes ? _mm512_maskz_permutex2var_epi8(high, tables[2][0], v, tables[2][1])
                                     : _mm512_setzero_si512();
    // Without 3-byte sequences (most blocks of Latin, Greek or Cyrillic text), two bytes a lane:
    // half the permutes and compressions.
    if (!threeBytes || _mm512_test_epi8_mask(third, third) == 0) {
      for (size_t half = 0; half < 2; ++half) {
        const __m512i lanes = _mm512_permutex2var_epi8(first, _mm512_load_si512(kPairs[half].data()), second);
        const __mmask64 keep = _mm512_test_epi8_mask(lanes, lanes) | 0x5555555555555555ull;
        _mm512_storeu_si512(d, _mm512_maskz_compress_epi8(keep, lanes));
        d += std::popcount(keep);
      }
      continue;
    }
    for (int quarter = 0; quarter < 4; ++quarter) {
      d = PutQuarter(d, _mm512_add_epi8(spread, _mm512_set1_epi8(static_cast<char>(16 * quarter))), first,
                     second, third);
    }
  }
  return d;
}

// Counts the bytes from 80 up of whole 64-byte blocks and moves p past them.
KALVORA_TARGET_AVX512 size_t CountHighAvx512(const uint8_t*& p, const uint8_t* end) {
  size_t count = 0;
  for (; end - p >= 64; p += 64)
    count += static_cast<size_t>(std::popcount(_mm512_movepi8_mask(_mm512_loadu_si512(p))));
  return count;
}
#endif

// bound: room for the text of bytes.
void DecodeSingleByteWithin(std::string_view bytes, const TSingleByteCodePage& page, std::string& out,
                            size_t at, size_t bound) {
  const uint8_t* p = codec::Bytes(bytes);
  const uint8_t* const end = p + bytes.size();
  // A 4-byte store per character and a 64-byte one per quarter of a block need room behind the text.
  uint8_t* d = codec::Grow(out, at, bound + 64);
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == TVectorLevel::Avx512) d = SingleByteToUtf8Avx512(p, end, page, d);
#endif
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(v) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
      d += 16;
      continue;
    }
    for (int k = 0; k < 16; ++k) d = PutUtf8Of(d, p[k], page);
  }
#endif
  for (; p < end; ++p) d = PutUtf8Of(d, *p, page);
  codec::Shrink(out, d);
}

}  // namespace

void DecodeSingleByte(std::string_view bytes, const TSingleByteCodePage& page, std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(bytes);
  const uint8_t* const end = p + bytes.size();
  size_t high = 0;
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == TVectorLevel::Avx512) high = CountHighAvx512(p, end);
#endif
  high += codec::CountNonAscii(p, end);
  DecodeSingleByteWithin(bytes, page, out, at, bytes.size() + high * (page.MaxUtf8Length - 1));
}

void DecodeSingleBytePiece(std::string_view bytes, const TSingleByteCodePage& page, std::string& out,
                           size_t at) {
  DecodeSingleByteWithin(bytes, page, out, at, bytes.size() * page.MaxUtf8Length);
}

namespace {

// Writes the byte of an entry, or what becomes of a character the page cannot hold; no branch on
// the character, as the text's mix of ASCII and other letters is hard to predict.
inline uint8_t* PutEntry(uint8_t* d, uint32_t entry, bool question) {
  *d = static_cast<uint8_t>(entry);
  return d + ((entry >> 8) | question);
}

// 1 for the entry of a character the page cannot hold, else 0; counted without a branch as well.
inline uint32_t Unmapped(uint32_t entry) {
  return (entry >> 8) ^ 1;
}

inline uint32_t EntryOf(uint32_t cp, const TSingleByteCodePage& page) {
  if (cp < kLowEnd) return page.Low[cp];
  if (cp <= 0xFFFF) return page.Pages[page.PageOf[cp >> 8] * size_t{256} + (cp & 0xFF)];
  return kUnmapped;
}

#if defined(KALVORA_VECTOR_STEPS)
// The bytes of chars units below U+0800 looked up at once; those the page cannot hold are added to
// lost. False, with nothing written, when one of them cannot be held and is to be left out. Every
// processor with AVX2 has POPCNT; without it the count would be a library call in the loop.
__attribute__((target("avx2,popcnt"))) inline bool GatherEntries(const TSingleByteCodePage& page,
                                                                 __m128i units, uint32_t chars, bool question,
                                                                 uint8_t*& d, size_t& lost) {
  const __m256i entries = _mm256_and_si256(
      _mm256_i32gather_epi32(reinterpret_cast<const int*>(page.Low.data()), _mm256_cvtepu16_epi32(units), 2),
      _mm256_set1_epi32(0xFFFF));
  const auto mapped = static_cast<uint32_t>(_mm256_movemask_ps(
      _mm256_castsi256_ps(_mm256_slli_epi32(entries, 31 - 8))));  // kMapped to the sign bit
  const uint32_t unheld = ((1u << chars) - 1) & ~mapped;
  if (!question && unheld != 0) return false;
  lost += static_cast<size_t>(std::popcount(unheld));
  const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(entries, entries), 0x08);
  const __m128i bytes = _mm_packus_epi16(
      _mm256_castsi256_si128(_mm256_and_si256(words, _mm256_set1_epi16(0xFF))), _mm_setzero_si128());
  _mm_storel_epi64(reinterpret_cast<__m128i*>(d), bytes);
  d += chars;
  return true;
}
#endif

struct TEncoded {
  uint8_t* End;
  size_t Lost;  // characters the page cannot hold
};

// Room for a byte per byte of text at d. Ends at the first character boundary at or after stop,
// where p is left.
template <TVectorLevel kLevel>
TEncoded Utf8ToSingleByte(const uint8_t*& p, const uint8_t* end, const uint8_t* stop,
                          const TSingleByteCodePage& page, bool question, uint8_t* d) {
  // A local count, not one behind a reference: the byte stores through d could alias that.
  size_t lost = 0;
  while (p < stop) {
#if defined(__SSE2__)
    // 16 bytes are stored whole; only their ASCII prefix counts.
    while (end - p >= 16 && p < stop) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
      const int mask = _mm_movemask_epi8(v);
      const int prefix = mask == 0 ? 16 : __builtin_ctz(mask);
      p += prefix;
      d += prefix;
      if (prefix < 16) break;
    }
#endif
    while (p < end && *p < 0x80) *d++ = *p++;
    // A single ASCII byte between other characters (the space between words) stays in this loop.
    while (p < stop && (*p >= 0x80 || (end - p >= 2 && p[1] >= 0x80))) {
#if defined(KALVORA_VECTOR_STEPS)
      if constexpr (kLevel != TVectorLevel::Sse2) {
        if (end - p >= 16) {
          const codec::TUnitsStep step = codec::Utf8TwoByteStep(p);
          if (step.Bytes != 0) {
            for (size_t half = 0; half < 2; ++half) {
              if constexpr (kLevel == TVectorLevel::Avx2) {
                if (GatherEntries(page, step.Units[half], step.Chars[half], question, d, lost)) continue;
              }
              alignas(16) uint16_t units[8];
              _mm_store_si128(reinterpret_cast<__m128i*>(units), step.Units[half]);
              // All 8 lanes, so the loop has a fixed length; lanes past Chars leave nothing behind.
              for (uint32_t k = 0; k < 8; ++k) {
                const uint32_t entry = page.Low[units[k]];
                uint8_t* next = PutEntry(d, entry, question);
                const bool inStep = k < step.Chars[half];
                d = inStep ? next : d;
                lost += inStep ? Unmapped(entry) : 0;
              }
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
        const codec::TChar c = codec::DecodeChar(p, end);
        p += c.Length;
        const uint32_t entry = EntryOf(c.CodePoint, page);
        d = PutEntry(d, entry, question);
        lost += Unmapped(entry);
      } while (p < stop && *p >= 0x80);
    }
  }
  return {d, lost};
}

#if defined(KALVORA_VECTOR_STEPS)
__attribute__((target("ssse3"), flatten)) TEncoded Utf8ToSingleByteSsse3(const uint8_t* p, const uint8_t* end,
                                                                         const TSingleByteCodePage& page,
                                                                         bool question, uint8_t* d) {
  return Utf8ToSingleByte<TVectorLevel::Ssse3>(p, end, end, page, question, d);
}

__attribute__((target("avx2,popcnt"), flatten)) TEncoded Utf8ToSingleByteAvx2(const uint8_t*& p,
                                                                              const uint8_t* end,
                                                                              const uint8_t* stop,
                                                                              const TSingleByteCodePage& page,
                                                                              bool question, uint8_t* d) {
  return Utf8ToSingleByte<TVectorLevel::Avx2>(p, end, stop, page, question, d);
}

// Byte i-1 of a block at place i, and byte i-2.
constexpr std::array<uint8_t, 64> BuildBehind(size_t distance) {
  std::array<uint8_t, 64> behind{};
  for (size_t i = distance; i < 64; ++i) behind[i] = static_cast<uint8_t>(i - distance);
  return behind;
}
alignas(64) inline constexpr std::array<uint8_t, 64> kOneBehind = BuildBehind(1);
alignas(64) inline constexpr std::array<uint8_t, 64> kTwoBehind = BuildBehind(2);

// Blocks of 64 bytes of ASCII, 2- and 3-byte characters (Latin with accents, Greek, Cyrillic,
// punctuation, the euro sign), from p on while 66 bytes are left (the two bytes behind a block are
// read); returns at the first block that holds anything else (4-byte characters, 3-byte forms led
// by E0 or ED, which may be overlong or surrogates, text that is not UTF-8), with p, d and lost
// moved on. Each character's byte is looked up at its last byte, by a permute over each of the
// page's windows: the window is told by the bytes before, the place in it by bit 0 of the byte
// before and the low 6 bits of the last. Then all but the last bytes are compressed out.
KALVORA_TARGET_AVX512 void ShortCharacterBlocksAvx512(const uint8_t*& p, const uint8_t* end,
                                                      const TSingleByteCodePage& page, bool question,
                                                      uint8_t*& d, size_t& lost) {
  const __m512i oneBehind = _mm512_load_si512(kOneBehind.data());
  const __m512i twoBehind = _mm512_load_si512(kTwoBehind.data());
  while (end - p >= 66) {
    const __m512i v = _mm512_loadu_si512(p);
    const uint64_t high = _mm512_movepi8_mask(v);
    if (high == 0) {
      _mm512_storeu_si512(d, v);
      d += 64;
      p += 64;
      continue;
    }
    uint64_t leads2 = _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(char(0xC2))) &
                      _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(char(0xDF)));
    uint64_t leads3 = _mm512_cmpge_epu8_mask(v, _mm512_set1_epi8(char(0xE1))) &
                      _mm512_cmple_epu8_mask(v, _mm512_set1_epi8(char(0xEF))) &
                      ~_mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(char(0xED)));
    const uint64_t continuations = _mm512_cmplt_epi8_mask(v, _mm512_set1_epi8(-64));
    // A character that the block's end may cut is left to the next block; a byte from C0 up starts
    // one (or is no UTF-8), so the cut is a character boundary. Read by scalar loads, as the next
    // block's load waits for the length: through the vector compares, that chain set the pace.
    const size_t length = p[63] >= 0xC0 ? 63 : p[62] >= 0xE0 ? 62 : 64;
    const uint64_t inBlock = length == 64 ? ~uint64_t{0} : (uint64_t{1} << length) - 1;
    leads2 &= inBlock;
    leads3 &= inBlock;
    const uint64_t lasts2 = leads2 << 1;
    const uint64_t lasts3 = leads3 << 2;
    if ((high & inBlock & ~(leads2 | leads3 | continuations)) != 0 ||
        (continuations & inBlock) != (lasts2 | lasts3 | (leads3 << 1))) {
      return;
    }
    const __m512i before = _mm512_permutexvar_epi8(oneBehind, v);
    const __m512i place =
        _mm512_ternarylogic_epi32(_mm512_set1_epi8(0x40), _mm512_slli_epi16(before, 6), v, 0xCA);
    const __m512i beforeKey = _mm512_and_si512(before, _mm512_set1_epi8(char(0xFE)));
    __m512i bytes = _mm512_mask_mov_epi8(v, lasts2 | lasts3, _mm512_set1_epi8('?'));
    const TWindows& two = page.TwoByteWindows;
    for (size_t k = 0; k < two.Count; ++k) {
      const uint64_t in = _mm512_mask_cmpeq_epi8_mask(
          lasts2, beforeKey, _mm512_set1_epi8(static_cast<char>(0xC0 | two.Keys[k] << 1)));
      bytes = _mm512_mask_mov_epi8(bytes, in,
                                   _mm512_permutex2var_epi8(_mm512_loadu_si512(two.Bytes[k].data()), place,
                                                            _mm512_loadu_si512(two.Bytes[k].data() + 64)));
    }
    if (lasts3 != 0) {
      const __m512i lead = _mm512_permutexvar_epi8(twoBehind, v);
      const TWindows& three = page.ThreeByteWindows;
      for (size_t k = 0; k < three.Count; ++k) {
        const uint64_t in =
            _mm512_mask_cmpeq_epi8_mask(lasts3, lead,
                                        _mm512_set1_epi8(static_cast<char>(0xE0 | three.Keys[k] >> 5))) &
            _mm512_cmpeq_epi8_mask(beforeKey,
                                   _mm512_set1_epi8(static_cast<char>(0x80 | (three.Keys[k] & 0x1F) << 1)));
        bytes =
            _mm512_mask_mov_epi8(bytes, in,
                                 _mm512_permutex2var_epi8(_mm512_loadu_si512(three.Bytes[k].data()), place,
                                                          _mm512_loadu_si512(three.Bytes[k].data() + 64)));
      }
    }
    const uint64_t lasts = lasts2 | lasts3;
    const uint64_t unheld = lasts & ~static_cast<uint64_t>(_mm512_movepi8_mask(bytes));
    lost += static_cast<size_t>(std::popcount(unheld));
    const uint64_t kept = ((inBlock & ~high) | lasts) & (question ? ~uint64_t{0} : ~unheld);
    _mm512_storeu_si512(d, _mm512_maskz_compress_epi8(kept, bytes));
    d += std::popcount(kept);
    p += length;
  }
}

KALVORA_TARGET_AVX512 TEncoded Utf8ToSingleByteAvx512(const uint8_t* p, const uint8_t* end,
                                                      const TSingleByteCodePage& page, bool question,
                                                      uint8_t* d) {
  size_t lost = 0;
  while (p < end) {
    ShortCharacterBlocksAvx512(p, end, page, question, d, lost);
    // What the blocks declined, 64 bytes of it, the way character by character.
    const TEncoded rest = Utf8ToSingleByteAvx2(p, end, end - p > 64 ? p + 64 : end, page, question, d);
    d = rest.End;
    lost += rest.Lost;
  }
  return {d, lost};
}
#endif

}  // namespace

size_t EncodeSingleByte(std::string_view text, const TSingleByteCodePage& page, TUnmappable unmappable,
                        std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(text);
  const uint8_t* end = p + text.size();
  const bool question = unmappable == TUnmappable::Question;
  uint8_t* d = codec::Grow(out, at, text.size());
  TEncoded encoded{};
#if defined(KALVORA_VECTOR_STEPS)
  switch (codec::VectorLevel()) {
    case TVectorLevel::Avx512:
      encoded = Utf8ToSingleByteAvx512(p, end, page, question, d);
      break;
    case TVectorLevel::Avx2:
      encoded = Utf8ToSingleByteAvx2(p, end, end, page, question, d);
      break;
    case TVectorLevel::Ssse3:
      encoded = Utf8ToSingleByteSsse3(p, end, page, question, d);
      break;
    case TVectorLevel::Sse2:
      encoded = Utf8ToSingleByte<TVectorLevel::Sse2>(p, end, end, page, question, d);
      break;
  }
#else
  encoded = Utf8ToSingleByte<TVectorLevel::Sse2>(p, end, end, page, question, d);
#endif
  codec::Shrink(out, encoded.End);
  return encoded.Lost;
}

}  // namespace kalvora
