// Line-break identifiers, their characters and names, detection, counting, splitting and the
// conversion rule of the text converter. Texts are UTF-8. Stateless and thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/TextSplit.h"
#include "core/common/Types.h"

namespace kalvora {

inline constexpr uint32_t lbNone = 0;
inline constexpr uint32_t lbAutoDetect = 2;
inline constexpr uint32_t lbKeep = 3;
inline constexpr uint32_t lbSystem = 4;
inline constexpr uint32_t lbBinary = 5;
inline constexpr uint32_t lbLF = 10;
inline constexpr uint32_t lbVT = 11;
inline constexpr uint32_t lbCR = 13;
inline constexpr uint32_t lbNL = 21;
inline constexpr uint32_t lbCRLF = 1310;
inline constexpr uint32_t lbFF = 10000;
inline constexpr uint32_t lbNEL = 10085;
inline constexpr uint32_t lbLS = 12028;
inline constexpr uint32_t lbPS = 12029;
// What the name parser gives for a text it does not recognise; treated like any unknown value.
inline constexpr uint32_t lbUnrecognisedName = 65001;

// The UTF-8 characters of a line-break type; CR LF for every value without characters of its own.
std::string_view GetLineBreakChars(uint32_t lineBreak);
std::string GetLineBreakName(uint32_t lineBreak, bool displayName);
std::string GetLineBreakIsoName(uint32_t lineBreak);
uint32_t GetLineBreakFromName(std::string_view name);
TIntArray GetLineBreakList(bool extended);

// The first type (in the fixed priority order) that occurs anywhere in the text, or 0.
uint32_t DetectLineBreak(std::string_view text);
int64_t CountLineBreaks(std::string_view text, uint32_t lineBreak);
TStrArray SplitTextAtLineBreaks(std::string_view text);

// The converter's rule: read choice R, write choice W, detected type D. Returns false (and leaves
// out untouched) when nothing is to be converted; otherwise out receives the converted text, so
// out must not be the buffer that text views.
bool ConvertLineBreakText(std::string_view text, uint32_t readChoice, uint32_t writeChoice, uint32_t detected,
                          std::string& out);

}  // namespace kalvora
