// TConversionOptions: what a conversion changes, as one typed value. The option tabs, the batch
// keys and a settings section each fill one; the text converter takes it (SetOptions). The
// defaults change nothing: detect the encoding and line break, write them as they were found, keep
// the byte order mark as found.
#pragma once

#include <cstdint>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"

namespace kalvora {

// An encoding of the catalogue by its identifier (TEncoding{1252}), or one of the two choices.
enum class TEncoding : uint32_t {
  Detect = cpAutoDetect,  // reading: the detected encoding
  Keep = cpKeep,          // writing: the encoding the file was read as
};

// A line-break type of LineBreaks.h by its identifier, or one of the two choices.
enum class TLineBreak : uint32_t {
  Detect = lbAutoDetect,  // reading: the detected type
  Keep = lbKeep,          // writing: no conversion
};

enum class TBomPolicy : uint8_t {
  Keep,   // a mark when the file had one (for encodings that can have one)
  Write,  // always a mark, for encodings that have one
  Omit,   // never a mark
};

struct TConversionOptions {
  TEncoding ReadEncoding = TEncoding::Detect;
  TEncoding WriteEncoding = TEncoding::Keep;
  TBomPolicy Bom = TBomPolicy::Keep;
  TLineBreak ReadLineBreak = TLineBreak::Detect;
  TLineBreak WriteLineBreak = TLineBreak::Keep;

  friend bool operator==(const TConversionOptions&, const TConversionOptions&) = default;
};

constexpr uint32_t CodePageOf(TEncoding encoding) {
  return static_cast<uint32_t>(encoding);
}
constexpr uint32_t LineBreakOf(TLineBreak lineBreak) {
  return static_cast<uint32_t>(lineBreak);
}

// The stored choice of the byte-order-mark control: 1 yes, 2 no, 3 keep (0 counts as yes, any
// other value as keep).
constexpr TBomPolicy BomPolicyOfChoice(int32_t choice) {
  if (choice == 0 || choice == 1) return TBomPolicy::Write;
  return choice == 2 ? TBomPolicy::Omit : TBomPolicy::Keep;
}
constexpr int32_t ChoiceOfBomPolicy(TBomPolicy policy) {
  return policy == TBomPolicy::Write ? 1 : policy == TBomPolicy::Omit ? 2 : 3;
}

}  // namespace kalvora
