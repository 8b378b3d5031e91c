/*
 * Tests the search filters and their helpers. UpperCaseUtf8 and the name-splitting functions
 * prepare text. TFileExtensionFilterObj keeps a current and a general list of upper-case
 * extensions. TFileNameFilterObj tests the base name of a path, either by substring or by a
 * regular expression that must cover the whole name. For the extension filter, the second Matches
 * argument chooses between the current list and the general one, and a general list, when set,
 * limits what the current list may hold. The name filter falls back to a substring test when an
 * expression does not compile, and direct field writes take effect only through CopyFrom.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/search/FileFilterObjects.h"

namespace kalvora {
namespace {

// Upper-cases by Unicode rules, so ß grows to SS, and passes bytes that are not valid UTF-8
// through unchanged, including a lead byte cut off at the end.
TEST(UpperCaseUtf8, AsciiWordsUnicodeAndStrayBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"abc", "ABC"},
      // The bytes next to 'a' and 'z' must not move, in the word-at-a-time path too.
      {"`az{@AZ[`az{@AZ[0189", "`AZ{@AZ[`AZ{@AZ[0189"},
      {"stra\xc3\x9f"
       "e",
       "STRASSE"},
      {"\xc3\xa4rger.txt", "\xc3\x84RGER.TXT"},
      {"\xd0\xb6"
       "abcdefgh",
       "\xd0\x96"
       "ABCDEFGH"},
      {"a\xff"
       "b\xc3",
       "A\xff"
       "B\xc3"},
  };
  for (const auto& c : cases) EXPECT_EQ(UpperCaseUtf8(c.in), c.out) << c.in;
}

// Only a leading dot is skipped, so ".config.ini" splits into ".config" and "ini"; "file." gives
// an empty extension and loses its dot in the base.
TEST(FileNameParts, ExtensionIsAfterTheLastDotButNotALeadingOne) {
  const struct {
    std::string name, base, extension;
  } cases[] = {
      {"report.final.txt", "report.final", "txt"},
      {".bashrc", ".bashrc", ""},
      {".config.ini", ".config", "ini"},
      {"noext", "noext", ""},
      {"file.", "file", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BaseNameOfName(c.name), c.base) << c.name;
    EXPECT_EQ(ExtensionOfName(c.name), c.extension) << c.name;
  }
}

// Entries are split at ";", "," and whitespace, and a leading "*." or "." is cut. Remaining dots
// are removed, so tar.gz becomes TARGZ, and entries made only of wildcards and dots are dropped.
// Duplicates stay, and an empty list sets AllowAllExtensions.
TEST(FileExtensionFilter, NormalisesFilterTexts) {
  const struct {
    std::string text;
    TStrArray extensions;
  } cases[] = {
      {"*.txt;.Log,csv", {"TXT", "LOG", "CSV"}},
      {"tar.gz", {"TARGZ"}},
      {" \t txt\r\n , ,;;", {"TXT"}},
      {"txt,TXT", {"TXT", "TXT"}},
      {"*.*, . ,*", {}},
      {"", {}},
      {"stra\xc3\x9f"
       "e;\xc3\xa4pfel",
       {"STRASSE", "\xc3\x84PFEL"}},
  };
  for (const auto& c : cases) {
    TFileExtensionFilterObj filter(c.text);
    EXPECT_EQ(filter.CurrentExtensions(), c.extensions) << c.text;
    EXPECT_EQ(filter.AllowAllExtensions, c.extensions.empty()) << c.text;
  }
}

// Matches compares exactly, so callers pass upper-case extensions and "txt" fails.
// DialogFilterText is empty while a list is set and gives StrAllFiles|*.* when all extensions are
// allowed.
TEST(FileExtensionFilter, MatchesUpperCaseExtensionsOfTheCurrentList) {
  TFileExtensionFilterObj filter(".TXT, *.log;csv");
  const struct {
    std::string extension;
    bool passes;
  } cases[] = {{"TXT", true}, {"LOG", true}, {"CSV", true}, {"BAK", false}, {"", false}, {"txt", false}};
  for (const auto& c : cases) EXPECT_EQ(filter.Matches(c.extension, false), c.passes) << c.extension;
  EXPECT_EQ(filter.CurrentText(";"), "TXT;LOG;CSV");
  EXPECT_EQ(filter.DialogFilterText(), "");

  TFileExtensionFilterObj empty;
  EXPECT_TRUE(empty.AllowAllExtensions);
  EXPECT_TRUE(empty.Matches("", false));
  EXPECT_TRUE(empty.Matches("ANY", true));
  EXPECT_EQ(empty.DialogFilterText(), "All Files|*.*");
  empty.StrAllFiles = "Alle Dateien";
  EXPECT_EQ(empty.DialogFilterText(), "Alle Dateien|*.*");
}

// The current list keeps only generally allowed entries, so DOC is dropped. With true as the
// second argument, Matches tests the general list, or passes everything when there is none.
TEST(FileExtensionFilter, GeneralListLimitsTheChoiceAndStandsInForAnEmptyCurrentList) {
  TFileExtensionFilterObj filter("txt,doc", "TXT;log");
  EXPECT_TRUE(filter.ContainsGeneralAllowedExtensions());
  EXPECT_EQ(filter.CurrentExtensions(), TStrArray{"TXT"});
  EXPECT_EQ(filter.GeneralText(","), "TXT,LOG");
  EXPECT_FALSE(filter.Matches("LOG", false));
  EXPECT_TRUE(filter.Matches("LOG", true));
  EXPECT_FALSE(filter.Matches("DOC", true));

  filter.SetCurrentExtensions("doc");  // refused: not generally allowed
  EXPECT_TRUE(filter.CurrentExtensions().empty());
  EXPECT_FALSE(filter.AllowAllExtensions);
  // With an empty current list and AllowAllExtensions false, the general list decides.
  EXPECT_TRUE(filter.Matches("LOG", false));
  EXPECT_FALSE(filter.Matches("DOC", false));

  TFileExtensionFilterObj noGeneral("txt");
  EXPECT_FALSE(noGeneral.ContainsGeneralAllowedExtensions());
  EXPECT_TRUE(noGeneral.Matches("DOC", true));
}

TEST(FileExtensionFilter, ListOperationsKeepListsSetsAndFlagsInStep) {
  TFileExtensionFilterObj filter("txt", "");
  // The given separator is used instead of the default ones, and entries are normalised as in the
  // constructor; false appends and true replaces the list.
  filter.AddCurrentExtensions("log-.csv-*.md;ini", "-", false);
  EXPECT_EQ(filter.CurrentText(","), "TXT,LOG,CSV,MD,INI");
  EXPECT_TRUE(filter.Matches("INI", false));
  filter.AddCurrentExtensions("xml", "-", true);
  EXPECT_EQ(filter.CurrentText(","), "XML");
  EXPECT_FALSE(filter.Matches("TXT", false));

  TFileExtensionFilterObj copy;
  copy.CopyFrom(filter);
  EXPECT_EQ(copy.CurrentExtensions(), TStrArray{"XML"});
  EXPECT_FALSE(copy.AllowAllExtensions);
  // Copying a filter onto itself keeps its list.
  copy.CopyFrom(copy);
  EXPECT_EQ(copy.CurrentExtensions(), TStrArray{"XML"});

  // Empty lists allow all extensions; Reset then goes back to the lists given to the constructor,
  // not the latest ones.
  filter.SetLists("", "");
  EXPECT_TRUE(filter.AllowAllExtensions);
  EXPECT_TRUE(filter.Matches("TXT", false));
  filter.Reset();
  EXPECT_EQ(filter.CurrentText(","), "TXT");
  EXPECT_FALSE(filter.Matches("XML", false));
}

struct NameCase {
  std::string filter;
  bool regex;
  bool matchCase;
  std::string path;
  bool passes;
};

// Each row gets a fresh filter built from its own text and flags.
void ExpectNames(const NameCase* begin, const NameCase* end) {
  for (const NameCase* c = begin; c != end; ++c) {
    const TFileNameFilterObj filter(c->filter, c->regex, c->matchCase);
    EXPECT_EQ(filter.Matches(c->path), c->passes) << "filter '" << c->filter << "' regex " << c->regex
                                                  << " case " << c->matchCase << " on '" << c->path << "'";
  }
}

// Only the base name is searched. Without matchCase both sides are upper-cased by Unicode rules,
// so straße finds STRASSE, and an empty filter passes every name in both modes.
TEST(FileNameFilter, SubstringTestOnTheNameWithoutFolderAndExtension) {
  const NameCase cases[] = {
      {"port", false, false, "REPORT.TXT", true},
      {"port", false, false, "export.txt", true},
      {"port", false, true, "REPORT.TXT", false},
      {"port", false, true, "export.txt", true},
      {"port", false, true, "/home/port/a.txt", false},  // the folder is not tested
      {"txt", false, false, "report.txt", false},        // nor the extension
      {"*.txt", false, true, "a.txt", false},            // no wildcards
      {"*.txt", false, true, "x*.txt.bak", true},
      {"?", false, true, "what?.md", true},
      {"bash", false, true, ".bashrc", true},
      {"stra\xc3\x9f"
       "e",
       false, false, "STRASSE.txt", true},
      {"\xc3\xa4", false, false, "\xc3\x84rger.txt", true},
      {"\xc3\xa4", false, true, "\xc3\x84rger.txt", false},
      {"b", false, false,
       "a\xff"
       "b.txt",
       true},
      {"", false, true, "anything.txt", true},
      {"", true, true, "anything.txt", true},
  };
  ExpectNames(std::begin(cases), std::end(cases));
}

// An expression passes only when a match from the start of the base name covers all of it, so
// rep.* fails on myreport. Without matchCase the expression is made caseless, and (?i) works in
// both modes.
TEST(FileNameFilter, ExpressionMustCoverTheWholeName) {
  const NameCase cases[] = {
      {"rep.*", true, true, "report.txt", true},
      {"rep.*", true, true, "myreport.txt", false},
      {"rep.*", true, true, "/data/report.final.txt", true},
      {"report.*", true, true, "report.final.txt", true},
      {"port", true, true, "report.txt", false},
      {"a|ab", true, true, "ab.txt", false},  // the first match is shorter than the name
      {"a|ab", true, true, "a.txt", true},
      {"ab|a", true, true, "ab.txt", true},
      {"rep.*", true, true, "REPORT.txt", false},
      {"rep.*", true, false, "REPORT.txt", true},
      {"REP.*", true, false, "report.txt", true},
      {"(?i)rep.*", true, true, "REPORT.txt", true},
      {"(?i)rep.*", true, false, "Report.txt", true},
      // Escapes, POSIX classes and named groups keep their meaning in a caseless expression.
      {"\\d+", true, false, "2024.txt", true},
      {"\\d+", true, false, "abc.txt", false},
      {"\\w+\\s\\d", true, false, "ab 1.txt", true},
      {"[[:alpha:]]+", true, false, "abc.txt", true},
      {"[[:alpha:]]+", true, false, "ab1.txt", false},
      {"(?<w>x)\\k<w>", true, false, "XX.txt", true},
      {"\\p{Ll}+", true, true, "abc.txt", true},
      {"\\Qa.b\\E", true, false, "A.B.txt", true},
      {"\\Qa.b\\E", true, false, "axb.txt", false},
      {"(\\w)\\1", true, true, "aa.md", true},
      {"x{2,3}", true, true, "xxx.md", true},
      {"x{2,3}", true, true, "xxxx.md", false},
      {"stra\xc3\x9f"
       "e",
       true, false, "STRASSE.txt", true},
      {"\\w+", true, false,
       "gr\xc3\xbc\xc3\x9f"
       "e.txt",
       true},
      // A name that is not valid UTF-8: each stray byte counts as one character.
      {".*", true, true, "\xff\xfe.txt", true},
      {"x.y", true, true, "x\xffy.txt", true},
      {"x.y", true, false, "x\xffy.txt", true},
      {"\\.bashrc", true, true, ".bashrc", true},
  };
  ExpectNames(std::begin(cases), std::end(cases));
}

// An unfinished bracket and a filter that is not valid UTF-8 both fail to compile.
// FilterStrIsRegex then turns false and the text is searched as written.
TEST(FileNameFilter, ExpressionThatDoesNotCompileBecomesASubstringTest) {
  for (const bool matchCase : {true, false}) {
    const TFileNameFilterObj filter("[a-", true, matchCase);
    EXPECT_FALSE(filter.FilterStrIsRegex);
    EXPECT_FALSE(filter.HasCompiledExpression());
    EXPECT_TRUE(filter.Matches("x[a-y.txt"));
    EXPECT_FALSE(filter.Matches("abc.txt"));
  }
  const TFileNameFilterObj invalidUtf8("a\xff", true, true);
  EXPECT_FALSE(invalidUtf8.FilterStrIsRegex);
  EXPECT_TRUE(
      invalidUtf8.Matches("ba\xff"
                          "c.txt"));
}

// Nested repetition against 250 a's followed by b forces heavy backtracking; the filter gives up
// and counts this as no match, while the run without b still matches.
TEST(FileNameFilter, BadlyBacktrackingExpressionEndsAsNoMatch) {
  const TFileNameFilterObj filter("(a+)+$", true, true);
  ASSERT_TRUE(filter.HasCompiledExpression());
  EXPECT_FALSE(filter.Matches(std::string(250, 'a') + "b.txt"));
  EXPECT_TRUE(filter.Matches(std::string(250, 'a') + ".txt"));
}

TEST(FileNameFilter, DirectWritesChangeOneMemberAndCopiesApplyThem) {
  TFileNameFilterObj filter;
  // A direct write leaves AllowAllNames and the upper-case copy as they were, so every name still
  // passes.
  filter.FilterStr = "port";
  EXPECT_TRUE(filter.AllowAllNames);
  EXPECT_TRUE(filter.Matches("other.txt"));

  TFileNameFilterObj copy;
  // CopyFrom rebuilds the derived members from the copied fields, and compiles an expression when
  // FilterStrIsRegex is set.
  copy.CopyFrom(filter);
  EXPECT_FALSE(copy.AllowAllNames);
  EXPECT_EQ(copy.FilterStrUpper(), "PORT");
  EXPECT_TRUE(copy.Matches("report.txt"));
  EXPECT_FALSE(copy.Matches("other.txt"));

  // The expression flag written without a compiled expression keeps the substring test.
  copy.FilterStr = "rep.*";
  copy.FilterStrIsRegex = true;
  EXPECT_TRUE(copy.Matches("xrep.*y.txt"));
  EXPECT_FALSE(copy.Matches("report.txt"));
  TFileNameFilterObj regex;
  regex.CopyFrom(copy);
  EXPECT_TRUE(regex.HasCompiledExpression());
  EXPECT_TRUE(regex.Matches("report.txt"));
}

// Reset brings back the constructor's text and expression flag; FilterStrMatchCase keeps the false
// from SetFilter, so the restored expression matches REPORT.
TEST(FileNameFilter, ResetRestoresTheInitialTextAndExpressionFlagButKeepsMatchCase) {
  TFileNameFilterObj filter("rep.*", true, true);
  filter.SetFilter("", false, false);
  EXPECT_TRUE(filter.AllowAllNames);
  EXPECT_TRUE(filter.FilterStrUpper().empty());
  filter.Reset();
  EXPECT_EQ(filter.FilterStr, "rep.*");
  EXPECT_TRUE(filter.FilterStrIsRegex);
  EXPECT_FALSE(filter.FilterStrMatchCase);
  EXPECT_TRUE(filter.Matches("REPORT.txt"));
}

}  // namespace
}  // namespace kalvora
