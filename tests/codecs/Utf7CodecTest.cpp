#include <gtest/gtest.h>

#include <string>

#include "core/engine/EncodingCatalogue.h"
#include "tests/codecs/CodecTesting.h"

namespace kalvora {
namespace {

using namespace std::string_literals;
using test::Decode;
using test::Encode;

TEST(Utf7Codec, Writing) {
  struct Case {
    std::string text;
    std::string utf7;
  } cases[] = {
      {"A+B", "A+-B"},
      {"++", "+-+-"},
      {"Hi Mom -\xE2\x98\xBA-!", "Hi Mom -+Jjo--!"},
      {"A\xE2\x89\xA2\xCE\x91.", "A+ImIDkQ."},
      {"~", "+AH4"},  // no '-' at the end of the text
      {"~a", "+AH4-a"},
      {"~/", "+AH4-/"},
      {"~-", "+AH4--"},
      {"~.", "+AH4."},
      {"~ ", "+AH4 "},
      {"\\~", "+AFwAfg"},
      {"~+", "+AH4AKw"},  // inside a run '+' is one more unit
      {"\xC3\xA9", "+AOk"},
      {"\xF0\x9F\x98\x80", "+2D3eAA"},
      {"\x01", "+AAE"},
      {"a\0b"s, "a+AAA-b"},
      {"\t\r\n '(),-./:?", "\t\r\n '(),-./:?"},
      {"!\"#$%&*;<=>@[]^_`{|}", "!\"#$%&*;<=>@[]^_`{|}"},
  };
  for (const auto& c : cases) {
    const std::string bytes = Encode(c.text, cpUTF7NoBOM, true);
    EXPECT_EQ(bytes, c.utf7) << c.text;
    // ICU reads every choice made here.
    EXPECT_EQ(test::IcuToUtf8("UTF-7", bytes), c.text) << c.utf7;
  }
}

TEST(Utf7Codec, Reading) {
  struct Case {
    std::string utf7;
    std::string text;
  } cases[] = {
      {"Hi Mom -+Jjo--!", "Hi Mom -\xE2\x98\xBA-!"},
      {"A+ImIDkQ.", "A\xE2\x89\xA2\xCE\x91."},
      {"+-", "+"},
      {"+--", "+-"},
      {"+AGE-x", "ax"},
      {"+AGE.x", "a.x"},
      {"+AGE--", "a-"},
      {"+AGE", "a"},
      {"+AGEx", "a"},  // the 8 bits left over at the end are dropped
      {"+AG-", ""},
      {"+", ""},
      {"a+", "a"},
      {"+!", "!"},
      {"+AAA-", "\0"s},
      {"~\\", "~\\"},
      {"a\x80+AGE-\xFF",
       "a\xC2\x80"
       "a\xC3\xBF"},
      {"+2D3eAA-", "\xF0\x9F\x98\x80"},
      {"+2D3-+3gA-", "\xF0\x9F\x98\x80"},  // a pair split over two runs is joined
      {"+2D3-x", "\xED\xA0\xBDx"},
      {"+2D3-+--", "\xED\xA0\xBD+-"},
      {"+2D3-", "\xED\xA0\xBD"},
      {"+3gA-", "\xED\xB8\x80"},
      {"x+/v8-", "x\xEF\xBB\xBF"},  // a signature counts only at the start
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.utf7, cpUTF7), c.text) << c.utf7;
}

}  // namespace
}  // namespace kalvora
