/*
 * Checks the line-break type table and the functions built on it: naming, parsing, detection,
 * counting, splitting, and conversion between types. kTypes lists every break type in detection
 * priority order, with its characters, display name and short name. It drives the per-type loops
 * and ReferenceDetect. Plain references built on find and SplitText restate detection and
 * conversion. These references let random texts, breaks placed on 64-byte step boundaries, and
 * long texts converted into reused buffers be checked byte for byte.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/engine/LineBreaks.h"
#include "tests/engine/RandomPieces.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

// One break type: its numeric value, the bytes it stands for, its display name, and its short
// name.
struct TypeCase {
  uint32_t lineBreak;
  std::string chars;
  const char* display;
  const char* iso;
};

// In the detection priority order.
const TypeCase kTypes[] = {
    {1310, "\r\n", "CRLF - Windows, DOS, OS/2, CP/M, TOS (U+000D + U+000A)", "CRLF"},
    {10, "\n", "LF - Unix, Linux, macOS, Mac OS X, AmigaOS, BSD (U+000A)", "LF"},
    {13, "\r", "CR - Classic Mac OS, Apple II, Commodore (U+000D)", "CR"},
    {21, "\x15", "NL - AIX OS, IBM Mainframe Systems, OS/390 (U+0015)", "NL"},
    {10000, "\x0C", "FF - Unicode Form Feed (U+000C)", "FF"},
    {10085, "\xC2\x85", "NEL - Unicode New Line (U+0085)", "NEL"},
    {12028, "\xE2\x80\xA8", "LS - Unicode Line Seperator (U+2028)", "LS"},
    {12029, "\xE2\x80\xA9", "PS - Unicode Paragraph Separator (U+2029)", "PS"},
    {11, "\x0B", "VT - Vertical Tab (U+000B)", "VT"},
};

// Every type round-trips. The name is the same whichever flag is passed, and both the display name
// and the short name parse back to the type.
TEST(LineBreaks, CharsAndNamesOfEveryType) {
  for (const auto& t : kTypes) {
    SCOPED_TRACE(t.lineBreak);
    EXPECT_EQ(GetLineBreakChars(t.lineBreak), t.chars);
    EXPECT_EQ(GetLineBreakName(t.lineBreak, true), t.display);
    EXPECT_EQ(GetLineBreakName(t.lineBreak, false), t.display);
    EXPECT_EQ(GetLineBreakIsoName(t.lineBreak), t.iso);
    EXPECT_EQ(GetLineBreakFromName(t.display), t.lineBreak);
    EXPECT_EQ(GetLineBreakFromName(t.iso), t.lineBreak);
  }
}

// Values 2-5 and unknown values have no characters of their own and fall back to CR LF. Here the
// flag chooses between the display text (true) and the keyword (false).
TEST(LineBreaks, CharsAndNamesOfInstructionsAndUnknownValues) {
  const struct {
    uint32_t lineBreak;
    const char* display;
    const char* keyword;
  } cases[] = {
      {2, "Auto Detect", "AUTO"},   {3, "Keep", "KEEP"},      {4, "System", "SYSTEM"},
      {5, "BINARY", "BINARY"},      {0, "Unknown", "UNKOWN"}, {99, "Unknown", "UNKOWN"},
      {65001, "Unknown", "UNKOWN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lineBreak);
    EXPECT_EQ(GetLineBreakChars(c.lineBreak), "\r\n");
    EXPECT_EQ(GetLineBreakName(c.lineBreak, true), c.display);
    EXPECT_EQ(GetLineBreakName(c.lineBreak, false), c.keyword);
    EXPECT_EQ(GetLineBreakIsoName(c.lineBreak), c.keyword);
  }
}

// Parsing ignores case and surrounding whitespace, and it accepts both "Auto" and "autodetect". A
// name followed by " - " and more text counts as that name, so "CR  - Mac" gives 13.
TEST(LineBreaks, ParserForms) {
  const struct {
    const char* name;
    uint32_t lineBreak;
  } cases[] = {
      {"crlf - anything", 1310},
      {"Lf", 10},
      {"Auto", 2},
      {"autodetect", 2},
      {" \tvt\r\n", 11},
      {"system", 4},
      {"KEEP", 3},
      {"binary", 5},
      {"nel - x - y", 10085},
      {"NL", 21},
      {"ps", 12029},
      {"LS", 12028},
      {"ff", 10000},
      {"cr", 13},
      {"CR  - Mac", 13},
  };
  for (const auto& c : cases) EXPECT_EQ(GetLineBreakFromName(c.name), c.lineBreak) << "name: " << c.name;
}

// Rejected forms include "Auto Detect" (although it is a display name), "LF -", "LF-Unix", the
// "UNKOWN" keyword, and LF followed by a no-break space, which is not trimmed as whitespace.
TEST(LineBreaks, NearMissesParseToTheUnrecognisedValue) {
  const char* const nearMisses[] = {
      "",     "Auto Detect", "System Line Break", "AUTO-DETECT", "CR LF",    "CR-LF",  "C R",        "LF -",
      "- LF", "X - LF",      "LF-Unix",           "LFX",         "NEW LINE", "UNKOWN", "LF\xC2\xA0",
  };
  for (const char* name : nearMisses) {
    EXPECT_EQ(GetLineBreakFromName(name), lbUnrecognisedName) << "name: " << name;
  }
}

// The short list holds only the first three types. The full list holds all nine in the same order
// as kTypes.
TEST(LineBreaks, SelectableLists) {
  EXPECT_EQ(GetLineBreakList(false), (TIntArray{1310, 10, 13}));
  EXPECT_EQ(GetLineBreakList(true), (TIntArray{1310, 10, 13, 21, 10000, 10085, 12028, 12029, 11}));
}

// Detection returns the first type in kTypes order found anywhere, or 0 if none is found. In
// "a\n\rb", the LF and the CR are not a pair, so LF wins. The mixed row with NL gives 21 even
// though NL comes last in the text.
TEST(LineBreaks, DetectionTakesTheFirstTypeInPriorityOrderAnywhere) {
  const struct {
    std::string text;
    uint32_t lineBreak;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"a\r\nb\nc", 1310},
      {"a\nb\rc\r\n", 1310},  // a later CR LF beats earlier LF and CR
      {"a\r\r\n", 1310},
      {"a\n\rb", 10},  // LF then CR is no pair
      {"a\rb\nc", 10},
      {"a\rb", 13},
      {"abc\r", 13},
      {"\x0B\x0C\xE2\x80\xA9\xE2\x80\xA8\xC2\x85\x15", 21},
      {"\x0B\xE2\x80\xA8\x0C", 10000},
      {"\x0B\xE2\x80\xA9\xE2\x80\xA8\xC2\x85", 10085},
      {"\x0B\xE2\x80\xA9\xE2\x80\xA8", 12028},
      {"\x0B\xE2\x80\xA9", 12029},
      {"a\x0B", 11},
      {"\xC2\xE2\x80\xE2\x80\xAA\xC2\x84", 0},  // cut-off and neighbouring sequences are none
      {"a\0b\0\n"s, 10},
  };
  // In "\xC2\xE2\x80\xE2\x80\xAA\xC2\x84", no full NEL, LS or PS occurs, so detection gives 0.
  for (const auto& c : cases) EXPECT_EQ(DetectLineBreak(c.text), c.lineBreak) << "text: " << c.text;
}

// Counts plain occurrences of the type's characters, so each CR LF also counts once as an LF and
// once as a CR. Type 99 counts CR LF through the fallback, and "\r\r\n\n" holds one CR LF.
TEST(LineBreaks, CountsOccurrencesOfTheTypesCharacters) {
  const struct {
    std::string text;
    uint32_t lineBreak;
    int64_t count;
  } cases[] = {
      {"a\r\nb\r\n", 1310, 2},
      {"a\r\nb\r\n", 10, 2},
      {"a\r\nb\r\n", 13, 2},
      {"a\r\nb\r\n", 99, 2},
      {"", 10, 0},
      {"\r\r\n\n", 1310, 1},
      {"\n\n\n", 10, 3},
      {"\xE2\x80\xA8\xE2\x80\xA8", 12028, 2},
      {"\xE2\x80\xA8", 12029, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountLineBreaks(c.text, c.lineBreak), c.count) << "text: " << c.text << " type " << c.lineBreak;
  }
}

TEST(LineBreaks, SplitsAtTheDetectedType) {
  // CR LF is detected, so the lone LF stays inside "b\nc", and the trailing break leaves an empty
  // last element.
  EXPECT_EQ(SplitTextAtLineBreaks("a\r\nb\nc\r\n"), (TStrArray{"a", "b\nc", ""}));
  EXPECT_EQ(SplitTextAtLineBreaks("a\xE2\x80\xA9"
                                  "b"),
            (TStrArray{"a", "b"}));
  EXPECT_EQ(SplitTextAtLineBreaks("abc"), (TStrArray{"abc"}));
  // Empty text still yields one empty line.
  EXPECT_EQ(SplitTextAtLineBreaks(""), (TStrArray{""}));
}

// Each row holds the read type, write type, detected type, whether conversion happens, and the
// expected output. Read 2 uses the detected type, and read 3 means CR LF. Write 4 and unknown
// writes give CR LF. Nothing happens when the write type equals the detected type or is 3.
TEST(LineBreaks, ConversionRule) {
  const struct {
    std::string text;
    uint32_t read, write, detected;
    bool converted;
    std::string out;
  } cases[] = {
      {"a\r\nb\nc", 2, 10, 1310, true, "a\nb\nc"},
      {"a\r\nb\nc", 2, 13, 1310, true, "a\rb\nc"},  // only the read characters are replaced
      {"abc", 2, 10, 0, true, "abc"},
      {"a\n", 2, 1310, 10, true, "a\r\n"},
      {"", 2, 1310, 10, true, ""},
      {"a\r\nb\r\n", 10, 13, 1310, true, "a\r\rb\r\r"},
      {"a\nb", 2, 4, 10, true, "a\r\nb"},     // system writes CR LF
      {"a\nb", 2, 99, 10, true, "a\r\nb"},    // so does an unknown value
      {"a\r\nb", 3, 10, 1310, true, "a\nb"},  // keep on the reading side stands for CR LF
      {"a\nb", 13, 10, 10, false, ""},        // written type equals the detected one
      {"a\nb", 2, 3, 10, false, ""},
      {"\n\n", 2, 12029, 10, true, "\xE2\x80\xA9\xE2\x80\xA9"},
      {"a\xE2\x80\xA8\xE2\x80\xA8"
       "b",
       2, 1310, 12028, true, "a\r\n\r\nb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("text: " + c.text);
    // The sentinel shows that out is left alone when conversion is refused.
    std::string out = "untouched";
    EXPECT_EQ(ConvertLineBreakText(c.text, c.read, c.write, c.detected, out), c.converted);
    EXPECT_EQ(out, c.converted ? c.out : "untouched");
  }
}

TEST(LineBreaks, ConversionIsByteExactForEveryType) {
  for (const auto& t : kTypes) {
    SCOPED_TRACE(t.lineBreak);
    const std::string typed = "x" + t.chars + "y" + t.chars + t.chars;
    std::string out;
    // LF is skipped because converting LF text to LF equals the detected type and is refused.
    if (t.lineBreak != 10) {
      ASSERT_TRUE(ConvertLineBreakText("x\ny\n\n", 2, t.lineBreak, 10, out));
      EXPECT_EQ(out, typed);
      ASSERT_TRUE(ConvertLineBreakText(typed, 2, 10, t.lineBreak, out));
      EXPECT_EQ(out, "x\ny\n\n");
    }
    EXPECT_EQ(DetectLineBreak(typed), t.lineBreak);
    // The typed text holds three breaks: one after "x", and two in a row after "y".
    EXPECT_EQ(CountLineBreaks(typed, t.lineBreak), 3);
  }
}

TEST(LineBreaks, ThreeByteSeparatorsSplitLongTextsWithNulsWhole) {
  std::string text;
  // Each repeat is 9 bytes, so 3000 of them make 27000 bytes, with NULs that must not end the
  // text.
  for (int i = 0; i < 3000; ++i) text += "ab\0cd\0\xE2\x80\xA8"s;
  ASSERT_GT(text.size(), 20000u);
  std::string out;
  ASSERT_TRUE(ConvertLineBreakText(text, 2, 10, 12028, out));
  std::string expected;
  for (int i = 0; i < 3000; ++i) expected += "ab\0cd\0\n"s;
  EXPECT_EQ(out, expected);
}

// Plain references over the texts a scanner may get wrong at register boundaries.
uint32_t ReferenceDetect(std::string_view text) {
  for (const auto& t : kTypes) {
    if (text.find(t.chars) != std::string_view::npos) return t.lineBreak;
  }
  return 0;
}

// Joins the pieces SplitText returns with write placed between them.
std::string ReferenceConvert(std::string_view text, std::string_view read, std::string_view write) {
  std::string out;
  const TStrArray pieces = SplitText(text, read);
  for (size_t i = 0; i < pieces.size(); ++i) out += (i == 0 ? "" : std::string(write)) + pieces[i];
  return out;
}

TEST(LineBreaks, ScannersAgreeWithPlainReferencesOnGeneratedTexts) {
  // A fixed seed keeps the generated texts the same from run to run.
  std::mt19937 rng(20240611);
  const std::vector<std::string_view> commonPieces = {"a",    "bcdefgh",  "\r",          "\n",
                                                      "\r\n", "\xC2\x85", "\xE2\x80\xA8"};
  const std::vector<std::string_view> rarePieces = {"a",
                                                    "bcdefghijklmnopq",
                                                    "\x15",
                                                    "\x0C",
                                                    "\x0B",
                                                    "\xC2",
                                                    "\xE2\x80",
                                                    "\xE2\x80\xA9",
                                                    "\xE2\x80\xA8",
                                                    "\xC2\x85",
                                                    std::string_view("\0", 1)};
  for (int round = 0; round < 400; ++round) {
    // Even rounds use the common pieces and odd rounds the rare ones, which include cut-off "\xC2"
    // and "\xE2\x80" and a NUL, so that near matches appear.
    const auto& pieces = round % 2 == 0 ? commonPieces : rarePieces;
    // Mostly a single type, so every type is seen alone as well as mixed.
    std::vector<std::string_view> chosen = {pieces[0], pieces[1],
                                            pieces[2 + round / 2 % (pieces.size() - 2)]};
    if (round % 5 == 0) chosen = pieces;
    const std::string text = test::RandomPieces(rng, chosen, static_cast<size_t>(round % 97));
    SCOPED_TRACE(::testing::PrintToString(text));
    ASSERT_EQ(DetectLineBreak(text), ReferenceDetect(text));
    for (const auto& t : kTypes) {
      ASSERT_EQ(CountLineBreaks(text, t.lineBreak),
                static_cast<int64_t>(SplitText(text, t.chars).size() - 1));
      std::string out;
      // Detected is passed as 2, which differs from every write type, so conversion always runs.
      // Write 0 is unknown and so writes CR LF.
      ASSERT_TRUE(ConvertLineBreakText(text, t.lineBreak, 0, 2, out));
      ASSERT_EQ(out, ReferenceConvert(text, t.chars, "\r\n"));
      ASSERT_TRUE(ConvertLineBreakText(text, t.lineBreak, 12029, 2, out));
      ASSERT_EQ(out, ReferenceConvert(text, t.chars, "\xE2\x80\xA9"));
      if (t.lineBreak != lbLF) {
        ASSERT_TRUE(ConvertLineBreakText(text, t.lineBreak, lbLF, 2, out));
        ASSERT_EQ(out, ReferenceConvert(text, t.chars, "\n"));
      }
    }
  }
}

// A two-byte break becomes one byte in steps of 64 bytes: one on, across and after every step
// boundary, and runs of them, must come out whole.
TEST(LineBreaks, TwoByteBreaksOnStepBoundariesBecomeOneByte) {
  for (const auto& [read, chars] :
       {std::pair{lbCRLF, std::string("\r\n")}, {lbNEL, std::string("\xC2\x85")}}) {
    for (const uint32_t write : {lbLF, lbCR}) {
      // Filler around each break keeps it whole. The replacements keep the text at 300 bytes.
      for (size_t at = 60; at < 200; ++at) {
        std::string text(300, 'x');
        text.replace(at, 2, chars);
        text.replace(at + 64, 2, chars);
        // Twenty back-to-back breaks from byte 250 to 289 form the run. The second break at at +
        // 64 can land inside it.
        for (size_t run = 250; run < 290; run += 2) text.replace(run, 2, chars);
        std::string out;
        ASSERT_TRUE(ConvertLineBreakText(text, read, write, 2, out));
        ASSERT_EQ(out, ReferenceConvert(text, chars, GetLineBreakChars(write))) << "break at " << at;
      }
    }
  }
}

TEST(LineBreaks, ConversionOfLongTextsIntoReusedBuffersIsExact) {
  // Long enough to cross many steps in which the result's room grows, with a run of nothing but
  // line breaks (the largest growth) in the middle.
  std::string text;
  // Lines of 0 to 40 "x" characters, each ending in LF, until the text reaches 150000 bytes.
  for (int i = 0; text.size() < 150000; ++i) text += std::string(static_cast<size_t>(i % 41), 'x') + "\n";
  // 70000 LFs in a row, each of which grows when written as CR LF or PS.
  text += std::string(70000, '\n') + "tail";
  const struct {
    uint32_t lineBreak;
    std::string chars;
  } writes[] = {{1310, "\r\n"}, {12029, "\xE2\x80\xA9"}, {13, "\r"}};
  // The buffer's old content and size must not show in the result.
  for (const std::string& before : {std::string(), std::string(5, '#'), std::string(size_t{1} << 20, '#')}) {
    for (const auto& w : writes) {
      SCOPED_TRACE(testing::Message() << "write " << w.lineBreak << ", buffer of " << before.size());
      std::string out = before;
      ASSERT_TRUE(ConvertLineBreakText(text, 2, w.lineBreak, 10, out));
      EXPECT_TRUE(out == ReferenceConvert(text, "\n", w.chars));
      std::string back = before;
      // Converting back with the written type as detected must restore the original text exactly.
      ASSERT_TRUE(ConvertLineBreakText(out, 2, 10, w.lineBreak, back));
      EXPECT_TRUE(back == text);
    }
  }
}

}  // namespace
}  // namespace kalvora
