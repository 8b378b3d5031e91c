#include "core/engine/EncodingDetection.h"

#include <string_view>

#include "core/engine/ByteScan.h"
#include "core/engine/EncodingCatalogue.h"

namespace kalvora {
namespace {

using namespace bytescan;

struct TSignature {
  std::string_view Lead;
  uint32_t CodePage;
};

// Checked in this order; the first match decides (FF FE 00 00 before FF FE).
constexpr TSignature kSignatures[] = {
    {"\xEF\xBB\xBF", cpUTF8BOM},
    {"+/v8", cpUTF7},
    {"+/v9", cpUTF7},
    {"+/v+", cpUTF7},
    {"+/v/", cpUTF7},
    {{"\xFF\xFE\x00\x00", 4}, cpUTF32LE},
    {{"\x00\x00\xFE\xFF", 4}, cpUTF32BE},
    {"\xFF\xFE", cpUTF16LE},
    {"\xFE\xFF", cpUTF16BE},
    {"\xF7\x64\x4C", cpUTF1},
    {"\x0E\xFE\xFF", cpSCSU},
    {"\xFB\xEE\x28", cpBOCU1},
    {"\xDD\x73\x66\x73", cpUTFEBCDIC},
    {"\x84\x31\x95\x33", cpGB18030},
};

// 0 when no signature leads the bytes. Missing positions of a short file would count as 00,
// which only FF FE 00 00 could match; that one needs 4 real bytes, so plain prefixes suffice.
uint32_t SignatureOf(std::string_view bytes) {
  for (const auto& signature : kSignatures) {
    if (bytes.starts_with(signature.Lead)) return signature.CodePage;
  }
  return 0;
}

// A byte of 0x80 or above must begin a sequence by pattern (C0-DF plus one continuation byte
// 80-BF, E0-EF plus two, F0-F7 plus three). Scanning lead by lead is the same as asking, for
// every byte, whether a lead one, two or three places back requires it to be a continuation
// byte, and whether it is one: that question is answered for 16 bytes at a time. The bytes are
// kept with the top bit flipped, so "at least C0" is one signed comparison ("above 63").
class TUtf8PatternCheck {
 public:
  void Add(TBytes16 cur) {
    const TSigned16 flipped = Flipped(cur);
    const TSigned16 required =
        (Back<1>(prev_, flipped) > 63) | (Back<2>(prev_, flipped) > 95) | (Back<3>(prev_, flipped) > 111);
    const TSigned16 continuation = reinterpret_cast<TSigned16>(cur) < -64;
    errors_ |= (required ^ continuation) | (flipped > 119);
    prev_ = flipped;
  }
  // A run of ASCII after prev: only the lanes a lead at the end of prev reaches need a look.
  void AddAscii(TBytes16 first, TBytes16 last) {
    if (Bits(prev_) != 0xFFFF) Add(first);  // flipped: a byte >= 0x80 has its top bit clear
    prev_ = Flipped(last);
  }
  // Zero lanes after the end: a lead cut off by the end of the data shows as an error.
  [[nodiscard]] bool FailedAtEnd() {
    Add(TBytes16{});
    return Failed();
  }
  [[nodiscard]] bool Failed() const { return Bits(errors_) != 0; }

 private:
  static TSigned16 Flipped(TBytes16 v) { return reinterpret_cast<TSigned16>(v ^ 0x80); }

  TSigned16 prev_ = Flipped(TBytes16{});
  TSigned16 errors_{};
};

uint32_t ClassifyWithoutSignature(std::string_view bytes) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  TUtf8PatternCheck check;
  bool high = false;
  size_t i = 0;
  for (; i + 4 * kLanes <= n; i += 4 * kLanes) {
    const TBytes16 a = Load(p + i), b = Load(p + i + kLanes), c = Load(p + i + 2 * kLanes),
                   d = Load(p + i + 3 * kLanes);
    if (Bits(a | b | c | d) == 0) {
      check.AddAscii(a, d);
      continue;
    }
    high = true;
    check.Add(a);
    check.Add(b);
    check.Add(c);
    check.Add(d);
    if (check.Failed()) return cpANSI;
  }
  for (; i < n; i += kLanes) {
    const TBytes16 cur = i + kLanes <= n ? Load(p + i) : LoadPart(p + i, n - i);
    high = high || Bits(cur) != 0;
    check.Add(cur);
  }
  if (check.FailedAtEnd()) return cpANSI;
  return high ? cpUTF8 : cpASCII;
}

}  // namespace

uint32_t DetectCodePageOfBytes(std::string_view bytes, bool mark) {
  if (bytes.size() <= 1) return cpASCII;
  if (const uint32_t signature = SignatureOf(bytes); signature != 0) {
    return mark ? signature + cpSignatureMark : signature;
  }
  return ClassifyWithoutSignature(bytes);
}

TCodePageAndBOM DetectCodePageAndBOMOfBytes(std::string_view bytes) {
  const uint32_t value = DetectCodePageOfBytes(bytes, true);
  if (value > cpSignatureMark) return {value - cpSignatureMark, true};
  return {value, false};
}

uint32_t DetectCodePage(const std::string& path, bool mark) {
  TFileBytes file;
  if (file.Open(path) != TFileAccess::Ok) return cpASCII;
  return DetectCodePageOfBytes(file.Bytes(), mark);
}

TCodePageAndBOM DetectCodePageAndBOM(const std::string& path) {
  TFileAccess access;
  return DetectCodePageAndBOM(path, access);
}

TCodePageAndBOM DetectCodePageAndBOM(const std::string& path, TFileAccess& access) {
  TFileBytes file;
  access = file.Open(path);
  if (access != TFileAccess::Ok) return {};
  return DetectCodePageAndBOMOfBytes(file.Bytes());
}

bool IsBinaryText(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  for (; i + 4 * kLanes <= n; i += 4 * kLanes) {
    const TBytes16 found = BinaryControls(Load(p + i)) | BinaryControls(Load(p + i + kLanes)) |
                           BinaryControls(Load(p + i + 2 * kLanes)) |
                           BinaryControls(Load(p + i + 3 * kLanes));
    if (Bits(found) != 0) return true;
  }
  for (; i < n; i += kLanes) {
    const size_t count = n - i < kLanes ? n - i : kLanes;
    // The zero lanes behind a short load are controls themselves: only the real lanes count.
    const uint32_t real = (1u << count) - 1;
    if ((Bits(BinaryControls(LoadPart(p + i, count))) & real) != 0) return true;
  }
  return false;
}

}  // namespace kalvora
