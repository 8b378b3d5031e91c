/*
 * Checks the encoding catalogue against fixed expectations: for each code-page identifier, its
 * display name, keyword and ISO short name, and that the parser maps those names back to the
 * identifier. The parser is probed with loosened spellings and with near misses, which the tests
 * expect to fall back to 65001 (UTF-8). A separate lookup for typed names is expected to return
 * nothing, not UTF-8, for unknown text, and to report whether a byte-order mark is implied. The
 * alias lists of the selectable encodings and the picker order of that list are pinned as well.
 */
#include <gtest/gtest.h>

#include <optional>

#include "core/engine/EncodingCatalogue.h"

namespace kalvora {
namespace {

// One row per identifier: display is GetCodePageName with true, keyword is GetCodePageName with
// false, and iso is the short name, which the BOM variant extends with " BOM".
struct NamesCase {
  uint32_t codePage;
  const char* display;
  const char* keyword;
  const char* iso;
};

// The unknown rows check the fallback names; the parse-back test skips them by their "Unknown"
// display name.
constexpr NamesCase kCatalogue[] = {
    {0, "ASCII (7 BIT)", "ASCII", "US-ASCII"},
    {1, "WINDOWS CODEPAGE (ANSI)", "WINDOWS ANSI", "WIN-ANSI"},
    {2, "Auto Detect", "AUTO", "AUTO"},
    {3, "Keep", "KEEP", "KEEP"},
    {5, "BINARY", "BINARY", "BINARY"},
    {100, "UTF-1", "UTF-1", "UTF-1"},
    {101, "SCSU", "SCSU", "SCSU"},
    {102, "BOCU-1", "BOCU-1", "BOCU-1"},
    {103, "UTF-EBCDIC", "UTF-EBCDIC", "UTF-EBCDIC"},
    {1200, "UTF-16 Little Endian", "UTF-16 LE", "UTF-16LE"},
    {1201, "UTF-16 Big Endian", "UTF-16 BE", "UTF-16BE"},
    {1250, "WINDOWS-1250 (Central European)", "WINDOWS-1250", "WIN-1250"},
    {1251, "WINDOWS-1251 (Cyrillic)", "WINDOWS-1251", "WIN-1251"},
    {1252, "WINDOWS-1252 (Western European)", "WINDOWS-1252", "WIN-1252"},
    {1253, "WINDOWS-1253 (Greek)", "WINDOWS-1253", "WIN-1253"},
    {12000, "UTF-32 Little Endian", "UTF-32 LE", "UTF-32LE"},
    {12001, "UTF-32 Big Endian", "UTF-32 BE", "UTF-32BE"},
    {54936, "GB-18030", "GB-18030", "GB-18030"},
    {64999, "UTF-7 ANSI", "UTF-7 ANSI", "UTF-7"},
    {65000, "UTF-7", "UTF-7", "UTF-7"},
    {65001, "UTF-8", "UTF-8", "UTF-8"},
    {65002, "UTF-8 BOM", "UTF-8 BOM", "UTF-8"},
    {88591, "LATIN-1 (ISO 8859-1)", "LATIN-1", "ISO-8859-1"},
    {88592, "LATIN-2 (ISO 8859-2)", "LATIN-2", "ISO-8859-2"},
    // Unknown values: the keyword really is misspelled, the display name is not.
    {4, "Unknown", "UNKOWN", "UNKOWN"},
    {99, "Unknown", "UNKOWN", "UNKOWN"},
    {100000, "Unknown", "UNKOWN", "UNKOWN"},
    {101201, "Unknown", "UNKOWN", "UNKOWN"},
};

TEST(EncodingCatalogue, NamesOfEveryIdentifier) {
  for (const auto& c : kCatalogue) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(GetCodePageName(c.codePage, true), c.display);
    EXPECT_EQ(GetCodePageName(c.codePage, false), c.keyword);
    EXPECT_EQ(GetCodePageIsoName(c.codePage), c.iso);
    EXPECT_EQ(GetCodePageIsoNameWithBOM(c.codePage, false), c.iso);
    // The suffix is appended whatever the identifier, even for unknown values, so 65001 gives
    // "UTF-8 BOM" and 4 gives "UNKOWN BOM".
    EXPECT_EQ(GetCodePageIsoNameWithBOM(c.codePage, true), std::string(c.iso) + " BOM");
  }
}

TEST(EncodingCatalogue, EveryNameParsesBackToItsIdentifier) {
  for (const auto& c : kCatalogue) {
    // The four unknown rows share the same names, so one name cannot map back to each of them.
    if (GetCodePageName(c.codePage, true) == "Unknown") continue;
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(GetCodePageFromName(c.display), c.codePage);
    EXPECT_EQ(GetCodePageFromName(c.keyword), c.codePage);
    // The short names of 64999 and 65002 are those of 65000 and 65001.
    const uint32_t isoTarget = c.codePage == 64999 ? 65000 : c.codePage == 65002 ? 65001 : c.codePage;
    // For example, 65002's iso name "UTF-8" parses to 65001, and 64999's "UTF-7" parses to 65000.
    EXPECT_EQ(GetCodePageFromName(c.iso), isoTarget);
  }
}

TEST(EncodingCatalogue, ParserAcceptsFurtherSpellings) {
  const struct {
    const char* name;
    uint32_t codePage;
  } cases[] = {
      {"utf-8", 65001},
      {" UTF_8 ", 65001},
      {"Utf 8", 65001},
      {"(utf)-(8)", 65001},
      {"\t\r\nutf8\x01\x1F", 65001},
      {"utf-8 bom", 65002},
      {"windows-1252 (Western European)", 1252},
      {"Windows_1250_Central_European", 1250},
      {"Auto Detect", 2},
      {"auto", 2},
      {"AUTO-DETECT", 2},
      {"win code page", 1},
      {"Windows Codepage", 1},
      {"utf-16 little endian", 1200},
      {"UTF32-BE", 12001},
      {"utf-7 ansi", 64999},
      {"latin-2 iso-8859-2", 88592},
      {"iso_8859_1", 88591},
      {"gb 18030", 54936},
      {"bocu1", 102},
      {"utf ebcdic", 103},
      {"us-ascii", 0},
      {"ascii 7 bit", 0},
      {"keep", 3},
      {"binary", 5},
  };
  // These cases show that letter case does not matter and that surrounding whitespace and control
  // bytes are trimmed. Spaces, hyphens, underscores and brackets inside a name are ignored, so
  // "(utf)-(8)" reads as UTF8 and "latin-2 iso-8859-2" as the 88592 caption.
  for (const auto& c : cases) EXPECT_EQ(GetCodePageFromName(c.name), c.codePage) << "name: " << c.name;
}

TEST(EncodingCatalogue, NearMissesParseToUtf8) {
  const char* const nearMisses[] = {
      "",
      "   ",
      "WIN-1250 (Central European)",  // the picker's shortened caption
      "EBCDIC",
      "UTF-16",
      "UTF-32",
      "UTF\t8",  // only spaces, hyphens, underscores and brackets are dropped inside
      "UTF.8",
      "UTF-8 BOM X",
      "CP1252",
      "WINDOWS-1254",
      "WIN-1254",
      "ISO-8859-15",
      "LATIN-3",
      "ASCII7",
      "AUTODETECTED",
      "UTF-16 LITTLE",
      "UTF-8\xC2\xA0",  // a no-break space is not trimmed
      "\xC3\xBCTF-8",
  };
  // Unrecognised text, the empty string included, yields 65001 rather than an error, so through
  // this function a near miss looks the same as a real UTF-8 name.
  for (const char* name : nearMisses) EXPECT_EQ(GetCodePageFromName(name), 65001u) << "name: " << name;
}

// The typed names: everything the parser knows, the usual further names, catalogue identifiers;
// nothing for the rest (where the parser would give UTF-8).
TEST(EncodingCatalogue, TypedNamesFindOnlyEncodingsOfTheCatalogue) {
  // Mark is expected true only for the bare "utf-16" and "utf-32", which pick the little-endian
  // identifier with a mark; "UTF-16LE" spelled out gives no mark. The nullopt rows leave mark
  // false, and it is not read for them.
  const struct {
    const char* text;
    std::optional<uint32_t> codePage;
    bool mark;
  } cases[] = {
      {"utf-8", 65001, false},
      {"UTF8", 65001, false},
      {"cp65001", 65001, false},
      {"windows-1252", 1252, false},
      {"cp1252", 1252, false},
      {"CP-1251", 1251, false},
      {"latin1", 88591, false},
      {"iso8859-1", 88591, false},
      {"iso-8859-1", 88591, false},
      {"ascii", 0, false},
      {"us-ascii", 0, false},
      {"utf-16", 1200, true},
      {"UTF-16LE", 1200, false},
      {"utf-32", 12000, true},
      {"1252", 1252, false},
      {"65002", 65002, false},
      {"auto", 2, false},
      {"keep", 3, false},
      {"klingon", std::nullopt},
      {"", std::nullopt},
      {"437", std::nullopt},
      {"-1", std::nullopt},
      {"iso-8859-15", std::nullopt},
      {"UTF.8", std::nullopt},
  };
  for (const auto& c : cases) {
    const std::optional<TTypedCodePage> found = FindCodePage(c.text);
    ASSERT_EQ(found.has_value(), c.codePage.has_value()) << "text: " << c.text;
    // For expected misses there is nothing more to compare; the ASSERT above already stopped the
    // test if presence disagreed.
    if (!found) continue;
    EXPECT_EQ(found->CodePage, *c.codePage) << "text: " << c.text;
    EXPECT_EQ(found->Mark, c.mark) << "text: " << c.text;
  }
}

TEST(EncodingCatalogue, EveryListedAliasFindsItsEncoding) {
  for (const int32_t codePage : GetCodePageList()) {
    // The list holds signed ints, hence the casts when it is compared with the unsigned
    // identifiers from lookup.
    const TStrArray aliases = GetCodePageAliases(static_cast<uint32_t>(codePage));
    ASSERT_FALSE(aliases.empty()) << codePage;
    for (const std::string& alias : aliases) {
      const std::optional<TTypedCodePage> found = FindCodePage(alias);
      ASSERT_TRUE(found.has_value()) << alias;
      // "utf-16" stands for UTF-16 LE with mark: the same identifier.
      EXPECT_EQ(found->CodePage, static_cast<uint32_t>(codePage)) << alias;
    }
  }
  // Aliases come in a fixed order, pinned here for 1252: the long name, the short name, then the
  // cp form.
  EXPECT_EQ(GetCodePageAliases(cpWin1252), (TStrArray{"windows-1252", "win-1252", "cp1252"}));
}

TEST(EncodingCatalogue, SelectableListInPickerOrder) {
  // This is not numeric order: the Latin sets follow ASCII, and the variants 64999 (UTF-7 ANSI)
  // and 65002 (UTF-8 BOM) come last.
  EXPECT_EQ(GetCodePageList(), (TIntArray{0, 88591, 88592, 1, 1250, 1251, 1252, 1253, 65000, 65001, 1200,
                                          1201, 12000, 12001, 64999, 65002}));
}

}  // namespace
}  // namespace kalvora
