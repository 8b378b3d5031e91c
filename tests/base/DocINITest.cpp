#include <gtest/gtest.h>

#include <functional>

#include "core/base/DocINI.h"
#include "core/common/TextSplit.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

std::string ReplaceAllRef(std::string_view s, std::string_view from, std::string_view to) {
  std::string out;
  size_t pos = 0;
  for (size_t hit; (hit = s.find(from, pos)) != std::string_view::npos; pos = hit + from.size()) {
    out.append(s, pos, hit - pos);
    out += to;
  }
  out.append(s, pos);
  return out;
}

// The stored form exactly as the file format describes it: four replacements in turn.
std::string EscapeRef(std::string_view v) {
  const bool needed = v.find_first_of("\r\n") != std::string_view::npos ||
                      v.find("\\r") != std::string_view::npos || v.find("\\n") != std::string_view::npos;
  if (!needed) return std::string(v);
  std::string s = ReplaceAllRef(v, "\\r", "\\\\r");
  s = ReplaceAllRef(s, "\\n", "\\\\n");
  s = ReplaceAllRef(s, "\r", "\\r");
  return ReplaceAllRef(s, "\n", "\\n");
}

// Reading as described: split at the doubled form, replace in every piece, join with the single form.
std::string UnescapeStepRef(std::string_view s, std::string_view doubled, std::string_view single,
                            std::string_view control) {
  if (s.find(doubled) == std::string_view::npos) return ReplaceAllRef(s, single, control);
  std::string out;
  bool first = true;
  for (const std::string& piece : SplitText(s, doubled)) {
    if (!first) out += single;
    first = false;
    out += ReplaceAllRef(piece, single, control);
  }
  return out;
}

std::string UnescapeRef(std::string_view s) {
  return UnescapeStepRef(UnescapeStepRef(s, "\\\\r", "\\r", "\r"), "\\\\n", "\\n", "\n");
}

TEST(DocINIEscaping, MatchesTheFormatForEveryShortValue) {
  // Every value of up to six characters from the characters that matter, against the plain
  // four-step description; a value comes back exactly unless a backslash stands before CR or LF.
  const std::string alphabet = "\\rn\r\nx";
  std::vector<std::string> values{""};
  for (size_t begin = 0, length = 0; length < 6; ++length) {
    const size_t end = values.size();
    for (size_t i = begin; i < end; ++i) {
      for (const char c : alphabet) values.push_back(values[i] + c);
    }
    begin = end;
  }
  for (const std::string& v : values) {
    const std::string stored = TDocINI::EscapeValue(v);
    ASSERT_EQ(stored, EscapeRef(v)) << "value: " << testing::PrintToString(v);
    ASSERT_EQ(TDocINI::UnescapeValue(stored), UnescapeRef(stored))
        << "stored: " << testing::PrintToString(stored);
    ASSERT_EQ(TDocINI::UnescapeValue(v), UnescapeRef(v)) << "stored: " << testing::PrintToString(v);
    bool backslashBeforeBreak = false;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
      backslashBeforeBreak |= v[i] == '\\' && (v[i + 1] == '\r' || v[i + 1] == '\n');
    }
    EXPECT_EQ(TDocINI::UnescapeValue(stored) == v, !backslashBeforeBreak)
        << "value: " << testing::PrintToString(v);
  }
}

TEST(DocINIEscaping, StoredForms) {
  struct Case {
    std::string value, stored, readBack;
  } cases[] = {
      {"a\nb", "a\\nb", "a\nb"},
      {"a\\n", "a\\\\n", "a\\n"},
      {"x\r\ny", "x\\r\\ny", "x\r\ny"},
      {"C:\\new\\red", "C:\\\\new\\\\red", "C:\\new\\red"},
      {"C:\\temp", "C:\\temp", "C:\\temp"},
      {"", "", ""},
      // The format cannot hold a backslash directly before a line break: it reads back as "\r".
      {"end\\\r", "end\\\\r", "end\\r"},
  };
  for (const Case& c : cases) {
    TDocINI doc;
    doc.WriteString("s", "k", c.value);
    EXPECT_EQ(doc.ToText(), "[s]\r\nk=" + c.stored + "\r\n") << testing::PrintToString(c.value);
    TDocINI loaded;
    ASSERT_TRUE(loaded.FromText(doc.ToText()));
    EXPECT_EQ(loaded.ReadString("s", "k", "?"), c.readBack) << testing::PrintToString(c.value);
  }
}

TEST(DocINIFromText, LinesBecomeHeadersPairsOrComments) {
  struct Case {
    const char* name;
    std::string text;
    std::string withComments;     // ToText after loading with comments kept
    std::string withoutComments;  // ... and with the flag off
  } cases[] = {
      {"pairs", "[a]\r\nk=v\r\nk2=a=b\r\n", "[a]\r\nk=v\r\nk2=a=b\r\n", "[a]\r\nk=v\r\nk2=a=b\r\n"},
      {"LF lines", "[a]\nk=v\n", "[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n"},
      {"CR lines, no final break", "[a]\rk=v", "[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n"},
      {"one line break type for the whole text", "[a]\r\nk=v\nw=x\r\n", "[a]\r\nk=v\nw=x\r\n",
       "[a]\r\nk=v\nw=x\r\n"},
      {"=x is no pair", "[a]\r\nk=v\r\n=x\r\n", "[a]\r\nk=v\r\n=x\r\n", "[a]\r\nk=v\r\n"},
      {"comment character", "[a]\r\nk=v\r\n#c=d\r\n", "[a]\r\nk=v\r\n#c=d\r\n", "[a]\r\nk=v\r\n"},
      {"spaces stay in key and value", "[a]\r\n k = v \r\n", "[a]\r\n k = v \r\n", "[a]\r\n k = v \r\n"},
      {"comment character later in the key", "[a]\r\nk#=v\r\n", "[a]\r\nk#=v\r\n", "[a]\r\nk#=v\r\n"},
      {"pair before any section", "k=v\r\n[a]\r\nx=1\r\n", "k=v\r\n[a]\r\nx=1\r\n", "[a]\r\nx=1\r\n"},
      {"[] is no header", "[]\r\n[a]\r\nk=v\r\n", "[]\r\n[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n"},
      {"one-character name", "[b]\r\nk=v\r\n", "[b]\r\nk=v\r\n", "[b]\r\nk=v\r\n"},
      {"header trimmed, name not", " \t[ a ] \r\nk=v\r\n", "[ a ]\r\nk=v\r\n", "[ a ]\r\nk=v\r\n"},
      {"first ] must end the header", "[a]\r\nk=v\r\n[x]y]\r\n", "[a]\r\nk=v\r\n[x]y]\r\n", "[a]\r\nk=v\r\n"},
      {"= inside brackets is a header", "[a=b]\r\nk=v\r\n", "[a=b]\r\nk=v\r\n", "[a=b]\r\nk=v\r\n"},
      {"one-character and blank lines dropped", "[a]\r\nx\r\n\r\n  \t\r\nk=v\r\n#\r\n", "[a]\r\nk=v\r\n",
       "[a]\r\nk=v\r\n"},
      {"duplicate sections kept", "[a]\r\nk=1\r\n[a]\r\nk=2\r\n", "[a]\r\nk=1\r\n[a]\r\nk=2\r\n",
       "[a]\r\nk=1\r\n[a]\r\nk=2\r\n"},
      {"empty section dropped", "[e]\r\n[a]\r\nk=v\r\n[z]\r\n", "[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n"},
      {"comment places", "; top 1\r\n; top 2\r\n[a]\r\n; head\r\nk=v\r\n; after k\r\nm=n\r\n",
       "; top 1\r\n; top 2\r\n[a]\r\n; head\r\nk=v\r\n; after k\r\nm=n\r\n", "[a]\r\nk=v\r\nm=n\r\n"},
      {"comment of a dropped section moves up", "[a]\r\nk=v\r\n[e]\r\n; about b\r\n[b]\r\nm=n\r\n",
       "[a]\r\nk=v\r\n; about b\r\n[b]\r\nm=n\r\n", "[a]\r\nk=v\r\n[b]\r\nm=n\r\n"},
      {"... to the top before any section", "; top\r\n[e]\r\n; e\r\n[a]\r\nk=v\r\n",
       "; top\r\n; e\r\n[a]\r\nk=v\r\n", "[a]\r\nk=v\r\n"},
      {"comments only", "; just\r\n; this\r\n", "; just\r\n; this\r\n", ""},
      {"no line break", "[a]", "", ""},
  };
  for (const Case& c : cases) {
    TDocINI kept;
    ASSERT_TRUE(kept.FromText(c.text)) << c.name;
    EXPECT_EQ(kept.ToText(), c.withComments) << c.name;
    TDocINI dropped;
    dropped.KeepComments = false;
    ASSERT_TRUE(dropped.FromText(c.text)) << c.name;
    EXPECT_EQ(dropped.ToText(), c.withoutComments) << c.name;
  }
}

TEST(DocINIFromText, ValuesAreReadAsStoredAndFirstSectionWins) {
  TDocINI doc;
  ASSERT_TRUE(
      doc.FromText("[a]\r\n k = v \r\nesc=x\\ny\r\n[a]\r\nesc=second\r\nonly=2\r\n[A]\r\nesc=upper\r\n"));
  EXPECT_EQ(doc.ReadString("a", " k ", "?"), " v ");
  EXPECT_EQ(doc.ReadString("a", "k", "?"), "?");
  EXPECT_EQ(doc.ReadString("a", "esc", "?"), "x\ny");
  EXPECT_EQ(doc.ReadString("a", "only", "?"), "?");  // only in the second [a]
  EXPECT_EQ(doc.ReadString("A", "esc", "?"), "upper");
  EXPECT_EQ(doc.Comments(), TStrArray2D{});
}

TEST(DocINIFromText, EmptyTextFailsAndChangesNothing) {
  TDocINI doc;
  doc.WriteString("a", "k", "v");
  EXPECT_FALSE(doc.FromText(""));
  EXPECT_EQ(doc.ToText(), "[a]\r\nk=v\r\n");
}

TEST(DocINIFromText, IntoAFilledDocumentReplacesPairsOfFirstSection) {
  TDocINI doc;
  ASSERT_TRUE(doc.FromText("[a]\r\nk=1\r\nx=2\r\n[b]\r\ny=3\r\n[a]\r\ndup=1\r\n"));
  ASSERT_TRUE(doc.FromText("[a]\r\nk=9\r\n[c]\r\nz=1\r\n[b]\r\n[a]\r\nq=0\r\n"));
  EXPECT_EQ(doc.ToText(), "[a]\r\nq=0\r\n[b]\r\ny=3\r\n[a]\r\ndup=1\r\n[c]\r\nz=1\r\n");
}

TEST(DocINIAccess, WriteReadAndDelete) {
  TDocINI doc;
  doc.WriteString("S", "K", "1");
  doc.WriteString("S", "k", "2");
  doc.WriteString("T", "x", "3");
  doc.WriteString("S", "K", "changed");  // replaced in place
  doc.WriteBool("T", "on", true);
  doc.WriteBool("T", "off", false);
  doc.WriteInteger("T", "n", -42);
  EXPECT_EQ(doc.ToText(), "[S]\r\nK=changed\r\nk=2\r\n[T]\r\nx=3\r\non=1\r\noff=0\r\nn=-42\r\n");

  EXPECT_EQ(doc.ReadString("s", "K", "def"), "def");  // names and keys compare by exact case
  EXPECT_EQ(doc.ReadString("S", "k", "def"), "2");
  std::string text = "stale";
  EXPECT_FALSE(doc.TryReadString("S", "missing", text));
  EXPECT_EQ(text, "");
  EXPECT_TRUE(doc.TryReadString("S", "K", text));
  EXPECT_EQ(text, "changed");
  EXPECT_TRUE(doc.SectionExists("S"));
  EXPECT_FALSE(doc.SectionExists("s"));

  EXPECT_TRUE(doc.DeleteKey("S", "K"));
  EXPECT_FALSE(doc.DeleteKey("S", "K"));
  EXPECT_FALSE(doc.DeleteKey("none", "k"));
  EXPECT_EQ(doc.ReadString("S", "K", "gone"), "gone");
}

TEST(DocINIAccess, BooleansAndIntegers) {
  struct Case {
    const char* stored;
    bool readBoolDefaultTrue, readBoolDefaultFalse, tryBool;
    bool intFound;
    int32_t intValue;
  } cases[] = {
      {"1", true, true, true, true, 1},
      {"0", false, false, false, true, 0},
      {"true", true, false, false, false, 0},
      {"", true, false, false, false, 0},
      {"-5", true, false, false, true, -5},
      {"+7", true, false, false, true, 7},
      {"007", true, false, false, true, 7},
      {"2147483647", true, false, false, true, 2147483647},
      {"-2147483648", true, false, false, true, INT32_MIN},
      {"2147483648", true, false, false, false, 0},
      {"12a", true, false, false, false, 0},
      {" 1", true, false, false, false, 0},
      {"+-5", true, false, false, false, 0},
      {"-", true, false, false, false, 0},
      {"0x10", true, false, false, false, 0},
      {"1.0", true, false, false, false, 0},
  };
  for (const Case& c : cases) {
    TDocINI doc;
    doc.WriteString("s", "k", c.stored);
    EXPECT_EQ(doc.ReadBool("s", "k", true), c.readBoolDefaultTrue) << c.stored;
    EXPECT_EQ(doc.ReadBool("s", "k", false), c.readBoolDefaultFalse) << c.stored;
    bool flag = !c.tryBool;
    EXPECT_TRUE(doc.TryReadBool("s", "k", flag)) << c.stored;
    EXPECT_EQ(flag, c.tryBool) << c.stored;
    int32_t number = 99;
    EXPECT_EQ(doc.TryReadInteger("s", "k", number), c.intFound) << c.stored;
    EXPECT_EQ(number, c.intValue) << c.stored;
  }
  TDocINI empty;
  bool flag = true;
  int32_t number = 99;
  EXPECT_TRUE(empty.ReadBool("s", "k", true));
  EXPECT_FALSE(empty.TryReadBool("s", "k", flag));
  EXPECT_FALSE(flag);
  EXPECT_FALSE(empty.TryReadInteger("s", "k", number));
  EXPECT_EQ(number, 0);
}

TEST(DocINIAccess, WriteSectionReplacesOrAppendsWithoutEscaping) {
  TDocINI doc;
  doc.WriteString("a", "old", "1");
  TKeyValueArrayObj pairs;
  pairs.Add("k", "x\\ny");  // taken as stored, so it reads back with a line break
  pairs.Add("k", "dup");
  doc.WriteSection("a", pairs, false);
  doc.WriteSection("a", pairs, true);
  doc.WriteSection("new", TKeyValueArrayObj{}, false);
  EXPECT_EQ(doc.ToText(), "[a]\r\nk=x\\ny\r\nk=dup\r\n[a]\r\nk=x\\ny\r\nk=dup\r\n[new]\r\n");
  EXPECT_EQ(doc.ReadString("a", "k", "?"), "x\ny");
  EXPECT_EQ(doc.ReadString("a", "old", "?"), "?");
}

TEST(DocINIAccess, DeleteKeyKeepsCommentsWithTheirPairs) {
  TDocINI doc;
  ASSERT_TRUE(doc.FromText("[a]\r\nk1=1\r\n; c1\r\nk2=2\r\n; c2\r\nk3=3\r\n"));
  EXPECT_TRUE(doc.DeleteKey("a", "k1"));
  EXPECT_EQ(doc.ToText(), "[a]\r\nk2=2\r\n; c2\r\nk3=3\r\n");
}

TEST(DocINIArray2D, WriteAndReadRows) {
  TDocINI doc;
  doc.WriteString("t", "k", "plain key stays");
  doc.WriteString("t", "kk|0|0", "other prefix stays");
  doc.WriteStrArray2D("t", "k", {{"a", "b\r\nc"}, {"d"}, {"", "e"}});
  TStrArray2D rows;
  ASSERT_TRUE(doc.ReadStrArray2D("t", "k", rows));
  EXPECT_EQ(rows, (TStrArray2D{{"a", "b\r\nc"}, {"d"}, {"", "e"}}));

  doc.WriteStrArray2D("t", "k", {{"z"}, {}, {"after an empty row"}});
  EXPECT_EQ(
      doc.ToText(),
      "[t]\r\nk=plain key stays\r\nkk|0|0=other prefix stays\r\nk|0|0=z\r\nk|2|0=after an empty row\r\n");
  ASSERT_TRUE(doc.ReadStrArray2D("t", "k", rows));
  EXPECT_EQ(rows, (TStrArray2D{{"z"}}));  // a row without column 0 ends the array

  doc.WriteString("gaps", "g|0|0", "a");
  doc.WriteString("gaps", "g|0|2", "c");  // column 1 missing: the row ends there
  doc.WriteString("gaps", "g|1|1", "no column 0");
  ASSERT_TRUE(doc.ReadStrArray2D("gaps", "g", rows));
  EXPECT_EQ(rows, (TStrArray2D{{"a"}}));

  EXPECT_FALSE(doc.ReadStrArray2D("t", "missing", rows));
  EXPECT_TRUE(rows.empty());
  EXPECT_FALSE(doc.ReadStrArray2D("none", "k", rows));
  doc.WriteStrArray2D("fresh", "k", {});
  EXPECT_FALSE(doc.SectionExists("fresh"));
}

// Documents the program writes come back byte for byte after a save and a load.
TEST(DocINIFiles, SaveLoadSaveIsByteIdentical) {
  struct Case {
    const char* name;
    std::function<void(TDocINI&)> fill;
  } cases[] = {
      {"empty", [](TDocINI&) {}},
      {"typed values",
       [](TDocINI& d) {
         d.WriteString("storage", "folder", "<keep>");
         d.WriteString("storage", "name", "%name%-1");
         d.WriteBool("storage", "overwrite_file", false);
         d.WriteInteger("windowsize", "width", 1024);
         d.WriteString("Storage", "folder", "case differs");
       }},
      {"values that need escaping",
       [](TDocINI& d) {
         const char* values[] = {"a\nb",     "a\\nb",      "C:\\new\\red", "\\r\\n", "x\r\ny\r", "\n\n",
                                 " padded ", "trailing\\", "\\\\n",        "=",      "[x]"};
         int i = 0;
         for (const char* v : values) d.WriteString("v", "k" + std::to_string(i++), v);
       }},
      {"UTF-8 names and values",
       [](TDocINI& d) { d.WriteString("\xc3\xa9t\xc3\xa9", "cl\xc3\xa9", "\xe2\x82\xac \xf0\x9f\x98\x80"); }},
      {"two-dimensional array",
       [](TDocINI& d) {
         d.WriteStrArray2D("filelist", "columns", {{"name", "200"}, {"size", "80\r\n"}});
       }},
      {"loaded with comments and duplicate sections",
       [](TDocINI& d) {
         ASSERT_TRUE(
             d.FromText("; made by hand\n[a]\n; head\nk=v\n# note\n[a]\nk=w\n[e]\n; lost?\n[b]\nx==y\n"));
       }},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    TDocINI original;
    c.fill(original);
    const std::string first = dir / "first.kvs";
    const std::string second = dir / "second.kvs";
    ASSERT_TRUE(original.SaveToFile(first)) << c.name;
    TDocINI loaded;
    loaded.LoadFromFile(first);
    ASSERT_TRUE(loaded.SaveToFile(second)) << c.name;
    EXPECT_EQ(test::ReadFile(second), test::ReadFile(first)) << c.name;
    EXPECT_EQ(test::ReadFile(first), original.ToText()) << c.name;
  }
}

TEST(DocINIFiles, LoadAndSaveResults) {
  test::TempDir dir;
  TDocINI doc;
  doc.WriteString("a", "k", "v");
  EXPECT_FALSE(doc.LoadFromFile(dir / "missing.kvs"));
  test::WriteFile(dir / "empty.kvs", "");
  EXPECT_FALSE(doc.LoadFromFile(dir / "empty.kvs"));
  test::WriteFile(dir / "bom-only.kvs", "\xef\xbb\xbf");
  EXPECT_FALSE(doc.LoadFromFile(dir / "bom-only.kvs"));
  EXPECT_EQ(doc.ToText(), "[a]\r\nk=v\r\n");

  test::WriteFile(dir / "bom.kvs", "\xef\xbb\xbf[b]\r\nx=1\r\n");
  const TConfigSaver withBOM(dir / "bom.kvs");
  EXPECT_TRUE(withBOM.SectionExists("b"));
  EXPECT_EQ(withBOM.ToText(), "[b]\r\nx=1\r\n");

  const std::string nested = dir / "new/deeper/s.kvs";
  ASSERT_TRUE(doc.SaveToFile(nested));
  EXPECT_EQ(test::ReadFile(nested), "[a]\r\nk=v\r\n");

  test::WriteFile(dir / "plain-file", "x");
  EXPECT_FALSE(doc.SaveToFile(dir / "plain-file/s.kvs"));  // the folder cannot exist
  EXPECT_FALSE(doc.SaveToFile(dir.Path()));                // a folder is no file
}

}  // namespace
}  // namespace kalvora
