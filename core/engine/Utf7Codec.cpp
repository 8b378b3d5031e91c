#include "core/engine/Utf7Codec.h"

#include <array>

#include "core/engine/CodecSupport.h"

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

// Encoding grows its buffer slice by slice. A byte needs at most 5 (alone in a run: '+', three
// base64 characters, '-'); behind a slice goes a 16-byte store and the rest of a character that
// began in it.
constexpr size_t kSlice = 64 * 1024;
constexpr size_t kWorstPerByte = 5;
constexpr size_t kRoomBehind = 32;

// Copies the bytes at p up to limit that are written as themselves outside a run; the first is
// one of them. 16 bytes are stored at a time, only those of the run counting.
uint8_t* CopyDirect(const uint8_t*& p, const uint8_t* limit, uint8_t* d) {
#if defined(__SSE2__)
  while (limit - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
    // Printable ASCII but plus, backslash and tilde, and tab, LF and CR; bytes from 0x80 on are
    // negative.
    const __m128i printable =
        _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
    const __m128i excluded = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('+')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('~')));
    const __m128i controls = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\r')));
    const auto direct = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_andnot_si128(excluded, printable), controls)));
    const uint32_t run = direct == 0xFFFF ? 16 : static_cast<uint32_t>(__builtin_ctz(~direct));
    p += run;
    d += run;
    if (run < 16) return d;
  }
#endif
  while (p < limit && kClasses.Direct[*p]) *d++ = *p++;
  return d;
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

void EncodeUtf7(std::string_view text, bool withSignature, std::string& out, size_t at) {
  const uint8_t* p = codec::Bytes(text);
  const uint8_t* const end = p + text.size();
  uint8_t* d = codec::Grow(out, at, kRoomBehind);
  bool inRun = false;
  uint32_t bits = 0;
  int bitCount = 0;
  const auto putUnit = [&](uint32_t unit) {
    if (!inRun) {
      *d++ = '+';
      inRun = true;
    }
    bits = (bits << 16) | unit;
    bitCount += 16;
    while (bitCount >= 6) {
      bitCount -= 6;
      *d++ = static_cast<uint8_t>(kBase64[(bits >> bitCount) & 63]);
    }
    bits &= (1u << bitCount) - 1;
  };
  const auto padRun = [&] {
    if (bitCount > 0) *d++ = static_cast<uint8_t>(kBase64[(bits << (6 - bitCount)) & 63]);
    inRun = false;
    bits = 0;
    bitCount = 0;
  };
  if (withSignature) putUnit(0xFEFF);
  while (p < end) {
    // Room for the worst a slice can need, so no pass over the text sizes the buffer first and
    // memory the text never uses is touched for one slice at most.
    const uint8_t* const limit = static_cast<size_t>(end - p) > kSlice ? p + kSlice : end;
    const auto written = static_cast<size_t>(d - reinterpret_cast<uint8_t*>(out.data()));
    d = codec::Grow(out, written, kWorstPerByte * static_cast<size_t>(limit - p) + kRoomBehind);
    while (p < limit) {
      const uint8_t c = *p;
      if (kClasses.Direct[c]) {
        if (inRun) {
          padRun();
          if (kClasses.Base64Value[c] >= 0 || c == '-') *d++ = '-';
        }
        d = CopyDirect(p, limit, d);
      } else if (c == '+' && !inRun) {
        *d++ = '+';
        *d++ = '-';
        ++p;
      } else if (c < 0x80) {
        putUnit(c);
        ++p;
      } else {
        const codec::TChar ch = codec::DecodeChar(p, end);
        p += ch.Length;
        if (ch.CodePoint < 0x10000) {
          putUnit(ch.CodePoint);
        } else {
          putUnit(0xD800 + ((ch.CodePoint - 0x10000) >> 10));
          putUnit(0xDC00 + (ch.CodePoint & 0x3FF));
        }
      }
    }
  }
  if (inRun) padRun();
  codec::Shrink(out, d);
}

}  // namespace kalvora
