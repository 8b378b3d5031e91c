#include "core/engine/SingleByteCodePages.h"

#include <algorithm>
#include <array>
#include <bit>

#include "core/common/SystemCodePage.h"
#include "core/engine/CodecSupport.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/SingleByteCodePageTables.h"

namespace kalvora {

using TByteTable = std::array<char16_t, 256>;

// Encoding goes through a two-level index over the BMP: the high byte of a code point picks one
// of a few 256-byte pages (page 0 holds nothing), the low byte the code page's byte (0: none).
inline constexpr size_t kMaxPages = 8;

struct TSingleByteCodePage {
  // The UTF-8 of each byte in the first 3 bytes of memory order, its length in the last.
  std::array<uint32_t, 256> Utf8{};
  size_t MaxUtf8Length = 1;
  std::array<uint8_t, 256> PageOf{};
  std::array<std::array<uint8_t, 256>, kMaxPages> Pages{};
};

namespace {

// withNonAscii false builds the 7-bit ASCII page: read like the table, written with ASCII only.
constexpr TSingleByteCodePage BuildPage(const TByteTable& table, bool withNonAscii) {
  TSingleByteCodePage page;
  size_t pagesUsed = 1;
  for (size_t byte = 0; byte < 256; ++byte) {
    const uint32_t cp = table[byte];
    if ((byte < 0x80) != (cp < 0x80)) throw "the encoders expect ASCII to map to itself";
    std::array<uint8_t, 4> utf8{};
    utf8[3] = static_cast<uint8_t>(codec::PutUtf8(utf8.data(), cp) - utf8.data());
    page.Utf8[byte] = std::bit_cast<uint32_t>(utf8);
    page.MaxUtf8Length = std::max<size_t>(page.MaxUtf8Length, utf8[3]);
    if (byte < 0x80 || !withNonAscii) continue;
    uint8_t& index = page.PageOf[cp >> 8];
    if (index == 0) {
      if (pagesUsed == kMaxPages) throw "raise kMaxPages";
      index = static_cast<uint8_t>(pagesUsed++);
    }
    page.Pages[index][cp & 0xFF] = static_cast<uint8_t>(byte);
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

void AppendUtf8FromSingleByte(std::string_view bytes, const TSingleByteCodePage& page, std::string& out) {
  const uint8_t* p = codec::Bytes(bytes);
  const uint8_t* const end = p + bytes.size();
  // Every character is stored as 4 bytes and the pointer moved by its length: no branch per
  // character, and 3 bytes of room at the end.
  uint8_t* d = codec::Grow(out, bytes.size() * page.MaxUtf8Length + 3);
  const auto put = [&](uint8_t byte) {
    const uint32_t utf8 = page.Utf8[byte];
    std::memcpy(d, &utf8, 4);
    d += std::endian::native == std::endian::little ? utf8 >> 24 : utf8 & 0xFF;
  };
#if defined(__SSE2__)
  for (; end - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (_mm_movemask_epi8(v) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
      d += 16;
      continue;
    }
    for (int k = 0; k < 16; ++k) put(p[k]);
  }
#endif
  for (; p < end; ++p) put(*p);
  codec::Shrink(out, d);
}

void AppendSingleByteFromUtf8(std::string_view text, const TSingleByteCodePage& page, TUnmappable unmappable,
                              std::string& out) {
  const uint8_t* p = codec::Bytes(text);
  const uint8_t* const end = p + text.size();
  uint8_t* d = codec::Grow(out, text.size());
  while (p < end) {
#if defined(__SSE2__)
    // 16 bytes are stored whole; only their ASCII prefix counts.
    while (end - p >= 16) {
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
    while (p < end && *p >= 0x80) {
      const codec::TChar c = codec::DecodeChar(p, end);
      p += c.Length;
      const uint32_t cp = c.CodePoint;
      const uint8_t byte = cp <= 0xFFFF ? page.Pages[page.PageOf[cp >> 8]][cp & 0xFF] : 0;
      if (byte != 0) {
        *d++ = byte;
      } else if (unmappable == TUnmappable::Question) {
        *d++ = '?';
      }
    }
  }
  codec::Shrink(out, d);
}

}  // namespace kalvora
