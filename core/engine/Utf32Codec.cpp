#include "core/engine/Utf32Codec.h"

#include "core/engine/CodecSupport.h"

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

template <bool kBigEndian>
void Utf32ToUtf8(const uint8_t* s, size_t values, std::string& out) {
  // No value takes more than 4 bytes of UTF-8.
  uint8_t* d = codec::Grow(out, values * 4);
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
  codec::Shrink(out, d);
}

template <bool kBigEndian>
void Utf8ToUtf32(const uint8_t* p, const uint8_t* end, std::string& out) {
  uint8_t* d = codec::Grow(out, 4 * static_cast<size_t>(end - p));
  while (p < end) {
    if (*p < 0x80) {
      d = PutValue<kBigEndian>(d, *p++);
      continue;
    }
    const codec::TChar c = codec::DecodeChar(p, end);
    p += c.Length;
    d = PutValue<kBigEndian>(d, c.CodePoint);
  }
  codec::Shrink(out, d);
}

}  // namespace

void AppendUtf8FromUtf32(std::string_view bytes, bool bigEndian, std::string& out) {
  const size_t values = bytes.size() / 4;
  if (bigEndian) {
    Utf32ToUtf8<true>(codec::Bytes(bytes), values, out);
  } else {
    Utf32ToUtf8<false>(codec::Bytes(bytes), values, out);
  }
}

void AppendUtf32FromUtf8(std::string_view text, bool bigEndian, std::string& out) {
  const uint8_t* p = codec::Bytes(text);
  if (bigEndian) {
    Utf8ToUtf32<true>(p, p + text.size(), out);
  } else {
    Utf8ToUtf32<false>(p, p + text.size(), out);
  }
}

}  // namespace kalvora
