// The classification of a content without signature as 7-bit ASCII, UTF-8 or the system ANSI code
// page, fed in consecutive pieces of any size: a pass that reads the bytes anyway (a conversion)
// classifies them on the way, and the whole content at once is one piece. Internal to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/engine/ByteScan.h"

namespace kalvora {

class TTextClassifier {
 public:
  // The next bytes of the content.
  void Feed(std::string_view piece);
  // Feed, and whether the piece holds a control character of binary content (IsBinaryText),
  // looked for in the same pass where the processor allows. After true the classification is void.
  [[nodiscard]] bool FeedFindingBinary(std::string_view piece);
  // Not UTF-8 by pattern: ANSI, whatever follows.
  [[nodiscard]] bool Failed() const { return failed_; }
  // After the last piece: cpASCII, cpUTF8 or cpANSI.
  [[nodiscard]] uint32_t Finish();

 private:
  // A byte of 0x80 or above must begin a sequence by pattern (C0-DF plus one continuation byte
  // 80-BF, E0-EF plus two, F0-F7 plus three). Scanning lead by lead is the same as asking, for
  // every byte, whether a lead one, two or three places back requires it to be a continuation
  // byte, and whether it is one: Step answers that for the 16 bytes at p, reading the 3 before.
  void Step(const char* p);
  void StepAll(const char* p, const char* end);
  void UpdateFailed();

  // Where the vector steps of a FeedFindingBinary looked for binary content, and what they found.
  struct TBinaryWatch {
    const char* Begin = nullptr;
    const char* End = nullptr;
    bool Found = false;
  };

  static constexpr size_t kHistory = 3;
  bytescan::TBytes16 errors_{};
  bytescan::TBytes16 tooHigh_{};
  bytescan::TBytes16 high_{};
  // The 3 bytes before the held ones (zeros before the content), then up to 16 bytes not yet
  // stepped, then room for the zeros that end the content.
  char held_[kHistory + 2 * bytescan::kLanes] = {};
  size_t heldCount_ = 0;
  bool failed_ = false;
  TBinaryWatch* watch_ = nullptr;
};

}  // namespace kalvora
