#include "core/engine/TextClassifier.h"

#include <algorithm>
#include <cstring>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/UtfVectorSteps.h"

namespace kalvora {

using namespace bytescan;

namespace {

#if defined(KALVORA_VECTOR_STEPS)
// Step's check over 64 bytes at a time from p on, while 64 bytes are left, p having 3 readable bytes
// before it; returns where it stopped, at the first 64 bytes that break the pattern or at the end.
// sawHigh is set when a byte of 0x80 or above went by; with kWatchBinary, binary is set when a
// control character of binary content (IsBinaryText) was among the bytes passed.
template <bool kWatchBinary>
KALVORA_TARGET_AVX512 const char* CheckStepsAvx512(const char* p, const char* end, bool& sawHigh,
                                                   bool& binary) {
  bool lastHigh = true;
  __m512i controls = _mm512_setzero_si512();
  for (; end - p >= 64; p += 64) {
    const __m512i cur = _mm512_loadu_si512(p);
    const uint64_t high = _mm512_movepi8_mask(cur);
    // ASCII after ASCII: no byte of it can be a continuation byte required by a lead before.
    if (high == 0 && !lastHigh) {
      if constexpr (kWatchBinary) controls = _mm512_or_si512(controls, codec::BinaryControlBitsAvx512(cur));
      continue;
    }
    lastHigh = high != 0;
    sawHigh = sawHigh || lastHigh;
    const __m512i required = _mm512_or_si512(
        _mm512_or_si512(_mm512_subs_epu8(_mm512_loadu_si512(p - 1), _mm512_set1_epi8(char(0xBF))),
                        _mm512_subs_epu8(_mm512_loadu_si512(p - 2), _mm512_set1_epi8(char(0xDF)))),
        _mm512_subs_epu8(_mm512_loadu_si512(p - 3), _mm512_set1_epi8(char(0xEF))));
    const uint64_t continuations = _mm512_cmplt_epi8_mask(cur, _mm512_set1_epi8(-64));
    if (_mm512_test_epi8_mask(required, required) != continuations ||
        _mm512_cmpgt_epu8_mask(cur, _mm512_set1_epi8(char(0xF7))) != 0)
      break;
    if constexpr (kWatchBinary) controls = _mm512_or_si512(controls, codec::BinaryControlBitsAvx512(cur));
  }
  if constexpr (kWatchBinary) binary = _mm512_movepi8_mask(controls) != 0;
  return p;
}
#endif

}  // namespace

void TTextClassifier::Step(const char* p) {
  const TBytes16 cur = Load(p);
  const TBytes16 required =
      SaturatingSub(Load(p - 1), 0xBF) | SaturatingSub(Load(p - 2), 0xDF) | SaturatingSub(Load(p - 3), 0xEF);
  // Wrong where "not required" and "continuation" agree.
  errors_ |= reinterpret_cast<TBytes16>(Eq(required, 0) == Continuations(cur));
  tooHigh_ |= SaturatingSub(cur, 0xF7);
  high_ |= cur;
}

void TTextClassifier::UpdateFailed() {
  failed_ = Bits(errors_) != 0 || Bits(Eq(tooHigh_, 0)) != 0xFFFF;
}

// Every whole 16 bytes from p on, p having 3 readable bytes before it.
void TTextClassifier::StepAll(const char* p, const char* end) {
#if defined(KALVORA_VECTOR_STEPS)
  // The 64 bytes that break the pattern, if any, are stepped again below and fail there.
  if (codec::VectorLevel() == codec::TVectorLevel::Avx512) {
    bool sawHigh = false;
    if (watch_ != nullptr) {
      watch_->Begin = p;
      p = CheckStepsAvx512<true>(p, end, sawHigh, watch_->Found);
      watch_->End = p;
    } else {
      bool unused = false;
      p = CheckStepsAvx512<false>(p, end, sawHigh, unused);
    }
    if (sawHigh) high_ |= Splat(0x80);
  }
#endif
  bool lastHigh = true;
  for (; p + 4 * kLanes <= end; p += 4 * kLanes) {
    Prefetch(p);
    if (Bits(Load(p) | Load(p + kLanes) | Load(p + 2 * kLanes) | Load(p + 3 * kLanes)) == 0) {
      // ASCII: only the first lanes can be continuation bytes required by a lead before.
      if (lastHigh) Step(p);
      lastHigh = false;
      continue;
    }
    lastHigh = true;
    for (size_t k = 0; k < 4; ++k) Step(p + k * kLanes);
    UpdateFailed();
    if (failed_) return;
  }
  for (; p + kLanes <= end; p += kLanes) Step(p);
  UpdateFailed();
}

void TTextClassifier::Feed(std::string_view piece) {
  if (failed_) return;
  const char* p = piece.data();
  const char* const end = p + piece.size();
  // The held bytes first, completed to 16 from this piece.
  if (heldCount_ > 0 || piece.size() < kLanes) {
    const size_t taken = std::min(kLanes - heldCount_, piece.size());
    std::memcpy(held_ + kHistory + heldCount_, p, taken);
    heldCount_ += taken;
    p += taken;
    if (heldCount_ < kLanes) return;
    Step(held_ + kHistory);
    std::memmove(held_, held_ + kLanes, kHistory);
    heldCount_ = 0;
    if (end - p < static_cast<ptrdiff_t>(kLanes)) {
      std::memcpy(held_ + kHistory, p, static_cast<size_t>(end - p));
      heldCount_ = static_cast<size_t>(end - p);
      return;
    }
  }
  // The first 16 bytes read the 3 before them from the history.
  char first[kHistory + kLanes];
  std::memcpy(first, held_, kHistory);
  std::memcpy(first + kHistory, p, kLanes);
  Step(first + kHistory);
  p += kLanes;
  const char* const whole = p + (end - p) / kLanes * kLanes;
  StepAll(p, whole);
  std::memcpy(held_, whole - kHistory, kHistory);
  heldCount_ = static_cast<size_t>(end - whole);
  std::memcpy(held_ + kHistory, whole, heldCount_);
}

bool TTextClassifier::FeedFindingBinary(std::string_view piece) {
  TBinaryWatch watch;
  watch_ = &watch;
  Feed(piece);
  watch_ = nullptr;
  if (watch.Found) return true;
  // The bytes the steps did not look at for binary content, if any, before and behind those they did.
  const size_t from = watch.Begin != nullptr ? static_cast<size_t>(watch.Begin - piece.data()) : piece.size();
  const size_t to = watch.Begin != nullptr ? static_cast<size_t>(watch.End - piece.data()) : piece.size();
  return IsBinaryText(piece.substr(0, from)) || IsBinaryText(piece.substr(to));
}

uint32_t TTextClassifier::Finish() {
  if (!failed_) {
    // The held bytes as if zeros followed them, so a lead cut off by the end shows as a missing
    // continuation byte.
    std::memset(held_ + kHistory + heldCount_, 0, sizeof(held_) - kHistory - heldCount_);
    Step(held_ + kHistory);
    Step(held_ + kHistory + kLanes);
    heldCount_ = 0;
    UpdateFailed();
  }
  if (failed_) return cpANSI;
  return Bits(high_) != 0 ? cpUTF8 : cpASCII;
}

}  // namespace kalvora
