#include "core/engine/EncodingDetection.h"

#include <algorithm>
#include <cstring>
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
// byte, and whether it is one: Step answers that for the 16 bytes at p, reading the 3 before.
class TUtf8PatternCheck {
 public:
  void Step(const char* p) {
    const TBytes16 cur = Load(p);
    const TBytes16 required = SaturatingSub(Load(p - 1), 0xBF) | SaturatingSub(Load(p - 2), 0xDF) |
                              SaturatingSub(Load(p - 3), 0xEF);
    // Wrong where "not required" and "continuation" agree.
    errors_ |= reinterpret_cast<TBytes16>(Eq(required, 0) == Continuations(cur));
    tooHigh_ |= SaturatingSub(cur, 0xF7);
    high_ |= cur;
  }
  // Steps over the bytes [from, end) (at most 16) as if zeros followed them, so a lead cut off
  // by the end shows as a missing continuation byte.
  void StepToEnd(const char* begin, const char* from, const char* end) {
    char padded[3 + 2 * kLanes] = {};
    const size_t before = std::min<size_t>(static_cast<size_t>(from - begin), 3);
    std::memcpy(padded + 3 - before, from - before, before + static_cast<size_t>(end - from));
    Step(padded + 3);
    Step(padded + 3 + kLanes);
  }
  [[nodiscard]] bool Failed() const { return Bits(errors_) != 0 || Bits(Eq(tooHigh_, 0)) != 0xFFFF; }
  [[nodiscard]] bool SawHighByte() const { return Bits(high_) != 0; }

 private:
  TBytes16 errors_{};
  TBytes16 tooHigh_{};
  TBytes16 high_{};
};

uint32_t ClassifyWithoutSignature(std::string_view bytes) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  TUtf8PatternCheck check;
  if (bytes.size() <= kLanes) {
    check.StepToEnd(p, p, end);
  } else {
    // The first step has no 3 bytes before it in memory; zeros stand in for them.
    char first[3 + kLanes] = {};
    std::memcpy(first + 3, p, kLanes);
    check.Step(first + 3);
    const char* q = p + kLanes;
    bool lastHigh = true;
    for (; q + 4 * kLanes <= end; q += 4 * kLanes) {
      Prefetch(q);
      if (Bits(Load(q) | Load(q + kLanes) | Load(q + 2 * kLanes) | Load(q + 3 * kLanes)) == 0) {
        // ASCII: only the first lanes can be continuation bytes required by a lead before.
        if (lastHigh) check.Step(q);
        lastHigh = false;
        continue;
      }
      lastHigh = true;
      for (size_t k = 0; k < 4; ++k) check.Step(q + k * kLanes);
      if (check.Failed()) return cpANSI;
    }
    for (; q + kLanes <= end; q += kLanes) check.Step(q);
    check.StepToEnd(p, q, end);
  }
  if (check.Failed()) return cpANSI;
  return check.SawHighByte() ? cpUTF8 : cpASCII;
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
    Prefetch(p + i);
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
