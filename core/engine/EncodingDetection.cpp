#include "core/engine/EncodingDetection.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/engine/ByteScan.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/TextClassifier.h"
#include "core/engine/UtfVectorSteps.h"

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

uint32_t ClassifyWithoutSignature(std::string_view bytes) {
  TTextClassifier classifier;
  classifier.Feed(bytes);
  return classifier.Finish();
}

}  // namespace

bool HasSignature(std::string_view bytes) {
  return bytes.size() > 1 && SignatureOf(bytes) != 0;
}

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

namespace {

#if defined(KALVORA_VECTOR_STEPS)
// The 64-byte steps of IsBinaryText from start on, while 64 bytes are left; where they ended, or
// npos when a binary control character was found. Tested once per 4 KiB, so that a binary file
// stops early.
KALVORA_TARGET_AVX512 size_t BinaryStepsAvx512(const char* p, size_t n, size_t start) {
  constexpr size_t kStepsPerTest = 64;
  size_t i = start;
  while (i + 64 <= n) {
    const size_t steps = std::min(kStepsPerTest, (n - i) / 64);
    if (codec::BinaryControlsIn(p + i, steps)) return std::string_view::npos;
    i += 64 * steps;
  }
  return i;
}
#endif

}  // namespace

bool IsBinaryText(std::string_view text) {
  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
#if defined(KALVORA_VECTOR_STEPS)
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512) {
    i = BinaryStepsAvx512(p, n, 0);
    if (i == std::string_view::npos) return true;
  }
#endif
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
