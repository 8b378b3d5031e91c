/*
 * Checks AppendPrintable by appending each case to a string that already holds "> " and comparing
 * the whole result, so the function must add to the string rather than replace it. Valid UTF-8 and
 * backslashes pass through unchanged, while control characters and bytes that do not form valid
 * UTF-8 come out as escapes.
 */
#include <gtest/gtest.h>

#include "core/common/PrintableText.h"

namespace kalvora {
namespace {

TEST(PrintableText, ControlCharactersAndStrayBytesAreEscaped) {
  const struct {
    std::string_view text;
    std::string_view printable;
  } cases[] = {
      {"/a/b c.txt", "/a/b c.txt"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string_view("x\0\x1B[2J\x7F", 7), "x\\x00\\x1B[2J\\x7F"},
      {"\xC2\x9B"
       "31m",
       "\\xC2\\x9B31m"},  // a C1 control (CSI)
      {"bad\xFF\xFE", "bad\\xFF\\xFE"},
      {"\xC3", "\\xC3"},                             // cut off
      {"\xC0\xAF", "\\xC0\\xAF"},                    // overlong "/"
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},           // a surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
      {"back\\slash", "back\\slash"},
  };
  for (const auto& c : cases) {
    std::string out = "> ";
    AppendPrintable(out, c.text);
    // Streaming the expected text into the message names the failing case in the report.
    EXPECT_EQ(out, "> " + std::string(c.printable)) << c.printable;
  }
}

}  // namespace
}  // namespace kalvora
