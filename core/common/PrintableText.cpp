/*
 * Walks the text one character at a time, writing each as an escape, as itself, or as a whole
 * validated UTF-8 sequence. An invalid byte costs one \xNN, and scanning resumes at the next byte.
 */
#include "core/common/PrintableText.h"

#include <cstdint>

namespace kalvora {

namespace {

// Length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  // The lead-byte ranges and these bounds on the second byte reject overlong forms (C0, C1, E0
  // below A0, F0 below 90), surrogates and code points above U+10FFFF.
  uint8_t low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

// For example, 0x1B becomes \x1B.
void AppendHex(std::string& out, uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[value >> 4];
  out += kDigits[value & 15];
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view text) {
  while (!text.empty()) {
    const auto c = static_cast<uint8_t>(text.front());
    size_t used = 1;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      AppendHex(out, c);
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if ((used = Utf8SequenceLength(text)) == 0) {
      AppendHex(out, c);
      used = 1;
    } else if (c == 0xC2 && static_cast<uint8_t>(text[1]) < 0xA0) {  // C1 controls, such as CSI
      AppendHex(out, c);
      AppendHex(out, static_cast<uint8_t>(text[1]));
    } else {
      out.append(text.substr(0, used));
    }
    text.remove_prefix(used);
  }
}

}  // namespace kalvora
