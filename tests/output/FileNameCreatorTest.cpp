/*
 * Checks how TFileNameCreatorObj turns a source path and three patterns (folder, name and
 * extension) into a target path. Each pattern is either a keep word, which takes that part
 * unchanged from the source, or text whose placeholders are replaced. Placeholders draw on the
 * source's folders and name, on FileNumber and FileCount, or on a date and time read from the
 * IClock passed to the constructor. Tests set the patterns through the setters, call
 * BuildTargetPath, and use Reset to clear all texts and numbers between runs. The fixed clock
 * makes dates predictable, and the ticking clock shows how many readings a build takes.
 */
#include <gtest/gtest.h>

#include "core/base/Languages.h"
#include "core/output/FileNameCreator.h"

namespace kalvora {
namespace {

// 7 May 2024, 09:05:03.
class TFixedClock final : public IClock {
 public:
  // Returns the same value on every call, so any number of readings expands to the same text.
  TLocalDateTime Now() const override { return {2024, 5, 7, 9, 5, 3}; }
};

// A second later on every reading.
class TTickingClock final : public IClock {
 public:
  // Now is const, so the counter must be mutable; the first reading gives second 1 and the second
  // gives 2, so the seconds show how many readings a build took.
  TLocalDateTime Now() const override { return {2024, 5, 7, 9, 5, ++seconds_}; }

 private:
  // Starts at 0, so the first reading shows as 01 in a two-digit placeholder.
  mutable int seconds_ = 0;
};

// One row for ExpectTargets: the three patterns, the source path, the file number and count, and
// the expected target.
struct TTargetCase {
  const char* folder;
  const char* name;
  const char* extension;
  const char* source;
  // The order is number, then count: in a row, "7, 250" means file 7 of 250.
  int32_t number, count;
  const char* target;
};

// Runs every row on one creator with the fixed clock; Reset before each row keeps an earlier row's
// patterns and numbers out of the next one.
void ExpectTargets(std::initializer_list<TTargetCase> cases) {
  const TFixedClock clock;
  TFileNameCreatorObj creator(clock);
  for (const TTargetCase& c : cases) {
    creator.Reset();
    creator.SetFolderNew(c.folder);
    creator.SetNameNew(c.name);
    creator.SetExtensionNew(c.extension);
    // The numbers are set after Reset, which would otherwise put both back to 1.
    creator.FileCount = c.count;
    creator.FileNumber = c.number;
    // The message names all inputs, since a failing row is hard to find in a long list by its
    // values alone.
    EXPECT_EQ(creator.BuildTargetPath(c.source), c.target)
        << "folder " << c.folder << ", name " << c.name << ", extension " << c.extension << ", source "
        << c.source;
  }
}

// Rows fix these rules. %folder% and its translations are replaced when the folder pattern starts
// with them; "/out/%folder%" stays as written, and so does %folder% in the name. %0num% pads to
// the width of the count (7 of 250 gives 007, 12 of 5 gives 12). Numbered folder levels count from
// the root when positive and from the innermost folder when negative, and a level that does not
// exist gives empty text.
TEST(FileNameCreator, ExamplesOfThePatterns) {
  // More rules shown by the rows. An extension pattern is lower-cased, but a kept extension keeps
  // its letters. English and German date placeholders both work. Keep words count after trimming.
  // An empty extension pattern leaves a trailing dot, and an empty folder pattern, or one that
  // expands to nothing, gives a bare name. Text that the name brings from the source is expanded
  // further, but the kept source folder is not: "/%num%/" stays. Some upper-case forms expand only
  // in some positions, for example %NUM% after %num%.
  ExpectTargets({
      {"<keep>", "%name%-1", "<keep>", "/Texts/Letter.TXT", 1, 1, "/Texts/Letter-1.TXT"},
      {"%folder%/new", "%name%", "TXT", "/Texts/Letter.TXT", 1, 1, "/Texts/new/Letter.txt"},
      {"/out/%folder%", "%name%", "<keep>", "/Texts/Letter.TXT", 1, 1, "/out/%folder%/Letter.TXT"},
      {"%FOLDER%/new", "%name%", "<keep>", "/Texts/Letter.TXT", 1, 1, "%FOLDER%/new/Letter.TXT"},
      {"%folder%/x/%FOLDER%", "%NAME%", "<keep>", "/Texts/a.txt", 1, 1, "/Texts/x//Texts/a.txt"},
      {"%ordner%/neu/%Folder%", "x", "<keep>", "/Texts/a.txt", 1, 1, "/Texts/neu/%Folder%/x.txt"},
      {"%carpeta%", "x", "<keep>", "/Texts/a.txt", 1, 1, "/Texts/x.txt"},
      {"%dossier%/", "x", "<keep>", "/Texts/a.txt", 1, 1, "/Texts/x.txt"},
      {"<keep>", "%folder%", "<keep>", "/Texts/a.txt", 1, 1, "/Texts/%folder%.txt"},
      {"<keep>", "%0num%-%abs%", "<keep>", "/T/a.txt", 7, 250, "/T/007-250.txt"},
      {"<keep>", "%0num%-%abs%", "<keep>", "/T/a.txt", 12, 5, "/T/12-5.txt"},
      {"<keep>", "%NUM%", "<keep>", "/T/a.txt", 3, 9, "/T/%NUM%.txt"},
      {"<keep>", "%num%_%NUM%_%0NUM%", "<keep>", "/T/a.txt", 3, 10, "/T/3_3_%0NUM%.txt"},
      {"<keep>", "%yyyy%-%mm%-%dd%", "<keep>", "/T/a.txt", 1, 1, "/T/2024-05-07.txt"},
      {"<keep>", "%JJJJ%|%jj%|%YY%|%tt%|%T%|%d%|%M%", "<keep>", "/T/a.txt", 1, 1,
       "/T/2024|24|24|07|7|7|5.txt"},
      {"<keep>", "%hh%-%H%-%ii%-%i%-%SS%-%s%", "<keep>", "/T/a.txt", 1, 1, "/T/09-9-05-5-03-3.txt"},
      {"<keep>", "%date%_%TIME%", "<keep>", "/T/a.txt", 1, 1, "/T/2024-05-07_09-05-03.txt"},
      {"%yyyy%", "%mm%", "%dd%", "/T/a.txt", 1, 1, "2024/05.07"},
      // Folder levels: /Projects/2019/Letters has the levels 1 to 3 (and -3 to -1).
      {"<keep>", "%folder1%_%folder3%_%folder4%_%folder-1%_%folder-3%_%folder-4%", "<keep>",
       "/Projects/2019/Letters/a.txt", 1, 1,
       "/Projects/2019/Letters/Projects_Letters__Letters_Projects_.txt"},
      {"<keep>", "%Ordner1%,%CARPETA2%,%dossier-1%,%DIR-2%,%dir1%%dir1%", "<keep>",
       "/Projects/2019/Letters/a.txt", 1, 1,
       "/Projects/2019/Letters/Projects,2019,Letters,2019,ProjectsProjects.txt"},
      {"<keep>", "%folder-1%-%num%", "<keep>", "/a.txt", 1, 1, "/-1.txt"},
      {"<keep>", "%folder1%", "<keep>", "rel/a.txt", 1, 1, "rel/.txt"},
      {"/out/%folder-2%", "%name%", "<keep>", "/home/ann/a.txt", 1, 1, "/out/home/a.txt"},
      {"<keep>", "%folder52%", "<keep>", "/a/b.txt", 1, 1, "/a/%folder52%.txt"},
      // Used as written: no "%", a lone "%", unknown placeholders, wrong keep words.
      {"rel/dir", "<a>|*?", "Txt", "/T/a.txt", 1, 1, "rel/dir/<a>|*?.txt"},
      {"<keep>", "50%", "<keep>", "/T/a.txt", 1, 1, "/T/50%.txt"},
      {"<keep>", "%", "%", "/T/a.txt", 1, 1, "/T/%.%"},
      {"<keep>", "%foo%%name", "<keep>", "/T/a.txt", 1, 1, "/T/%foo%%name.txt"},
      {"<keep>", "<KEEP>", "<keep>", "/T/a.txt", 1, 1, "/T/<KEEP>.txt"},
      {"  <beibehalten>\t", "<preservar>", " <conserver> ", "/T/a.TXT", 1, 1, "/T/a.TXT"},
      {"<keep>", "%name%-1", "", "/T/Letter.TXT", 1, 1, "/T/Letter-1."},
      {"", "%name%", "%ext%", "/T/a.TXT", 1, 1, "a.txt"},
      {"%folder-9%", "%name%", "<keep>", "/T/a.txt", 1, 1, "a.txt"},
      // Placeholders that arrive with the source are expanded by the later steps.
      {"<keep>", "%name%", "<keep>", "/in/x%name%y.txt", 1, 1, "/in/x%name%y.txt"},
      {"<keep>", "%name%", "<keep>", "/in/%folder1%.txt", 1, 1, "/in/in.txt"},
      {"<keep>", "%name%", "<keep>", "/in/%num%-%yy%.txt", 4, 9, "/in/4-24.txt"},
      {"<keep>", "%folder1%", "<keep>", "/%num%/a.txt", 6, 9, "/%num%/6.txt"},
      // Sources without an extension, hidden files, relative paths.
      {"<keep>", "%name%-1", "<keep>", "/home/ann/.bashrc", 1, 1, "/home/ann/.bashrc-1"},
      {"<keep>", "<keep>", "<keep>", "/my.dir/README", 1, 1, "/my.dir/README"},
      {"<keep>", "%name%-1", "TXT", "/my.dir/README", 1, 1, "/my.dir/README-1.txt"},
      {"<keep>", "%name%-1", "<keep>", "Letter.txt", 1, 1, "Letter-1.txt"},
      // Kept parts keep their letters and dots: all kept is the source itself.
      {"<keep>", "<keep>", "<keep>", "/archive.tar.GZ", 1, 1, "/archive.tar.GZ"},
      {"<keep>", "<keep>", "<keep>", "/T/NOTES.TXT", 1, 1, "/T/NOTES.TXT"},
      {"<keep>", "<keep>", "<keep>", "/T/e.", 1, 1, "/T/e."},
      {"<keep>", "<keep>", "<keep>", "rel//x/../a.Txt", 1, 1, "rel//x/../a.Txt"},
      {"/out", "<keep>", "<keep>", "/T/NOTES.TXT", 1, 1, "/out/NOTES.TXT"},
      {"<keep>", "%name%-1", "<keep>", "/T/e.", 1, 1, "/T/e-1."},
      {"<keep>", "<keep>", "%ext%", "/T/NOTES.TXT", 1, 1, "/T/NOTES.txt"},
      // Extensions from a pattern are lower-cased as Unicode; bytes that are not UTF-8 are kept.
      {"<keep>", "<keep>", "\xc3\x84X\xce\xa3", "/T/a.txt", 1, 1, "/T/a.\xc3\xa4x\xcf\x82"},
      {"<keep>", "<keep>", "\xffTX", "/T/a.txt", 1, 1, "/T/a.\xfftx"},
  });
}

// SetFileNameOld splits at the last slash and at the last dot of the name. It returns true only
// when there is a folder and the name has a dot after its first character, so ".bashrc" and
// "README" count as incomplete. The root folder stays "/".
TEST(FileNameCreator, SplittingTheSource) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
    bool complete;
  } cases[] = {
      {"/Texts/Letter.TXT", "/Texts", "Letter", "TXT", true},
      {"/a.txt", "/", "a", "txt", true},
      {"/x/archive.tar.gz", "/x", "archive.tar", "gz", true},
      {"/x/a.", "/x", "a", "", true},
      {"/x/..txt", "/x", ".", "txt", true},
      {"Letter.txt", "", "Letter", "txt", false},
      {"/my.dir/README", "/my.dir", "README", "", false},
      {"/home/ann/.bashrc", "/home/ann", ".bashrc", "", false},
      {"/x/", "/x", "", "", false},
      {"", "", "", "", false},
  };
  // One creator serves all rows, because each SetFileNameOld call replaces all four old parts,
  // including for the empty path at the end.
  TFileNameCreatorObj creator;
  for (const Case& c : cases) {
    EXPECT_EQ(creator.SetFileNameOld(c.path), c.complete) << c.path;
    EXPECT_EQ(creator.FileNameOld(), c.path);
    EXPECT_EQ(creator.FolderOld(), c.folder) << c.path;
    EXPECT_EQ(creator.NameOld(), c.name) << c.path;
    EXPECT_EQ(creator.ExtensionOld(), c.extension) << c.path;
  }
}

// Builds /d1/…/d52/f.txt. %folder51% is the 51st level from the root, and %DIR-51% counts back
// from d52 to reach d2. Numbers above 51 stay as text even where such a level exists.
TEST(FileNameCreator, FolderLevelsStopAt51) {
  std::string source;
  for (int i = 1; i <= 52; ++i) source += "/d" + std::to_string(i);
  source += "/f.txt";
  ExpectTargets({{"/out", "%folder51%_%DIR-51%_%folder52%_%folder-52%_%folder-53%", "<keep>", source.c_str(),
                  1, 1, "/out/d51_d2_%folder52%_%folder-52%_%folder-53%.txt"}});
}

// The setters cut leading and trailing whitespace and control bytes such as \x01; BuildTargetPath
// uses the trimmed values.
TEST(FileNameCreator, SettersTrimAndResetKeepsTheCaseFlag) {
  TFileNameCreatorObj creator;
  EXPECT_TRUE(creator.ExtensionAlwaysLowerCase);
  creator.SetFolderNew("\t /out \r\n");
  creator.SetNameNew("  a b  ");
  creator.SetExtensionNew(" TXT\x01");
  EXPECT_EQ(creator.FolderNew(), "/out");
  EXPECT_EQ(creator.NameNew(), "a b");
  EXPECT_EQ(creator.ExtensionNew(), "TXT");
  // With the flag off, the extension pattern keeps its own letters: TXT stays TXT instead of
  // following the source's ".Md".
  creator.ExtensionAlwaysLowerCase = false;
  EXPECT_EQ(creator.BuildTargetPath("/in/x.Md"), "/out/a b.TXT");
  creator.FileNumber = 5;
  creator.FileCount = 9;
  // Reset puts both numbers back to 1 and empties every text, including the old parts filled in by
  // BuildTargetPath. ExtensionAlwaysLowerCase keeps the false set above.
  creator.Reset();
  EXPECT_FALSE(creator.ExtensionAlwaysLowerCase);
  EXPECT_EQ(creator.FileNumber, 1);
  EXPECT_EQ(creator.FileCount, 1);
  // Pointers let one loop check seven accessors that return references.
  for (const std::string* text :
       {&creator.FileNameOld(), &creator.FolderOld(), &creator.NameOld(), &creator.ExtensionOld(),
        &creator.FolderNew(), &creator.NameNew(), &creator.ExtensionNew()}) {
    EXPECT_EQ(*text, "");
  }
}

// The folder's %ss% shows 01, and all three time placeholders in the name show 02, so each pattern
// reads the clock once. In the second build the folder has no time placeholder and takes no
// reading, so the name gets 03 and not 04.
TEST(FileNameCreator, OneClockReadingPerExpansion) {
  const TTickingClock clock;
  TFileNameCreatorObj creator(clock);
  creator.SetFolderNew("/out/%ss%");
  creator.SetNameNew("%ss%-%s%-%time%");
  creator.SetExtensionNew("<keep>");
  EXPECT_EQ(creator.BuildTargetPath("/in/a.txt"), "/out/01/02-2-09-05-02.txt");
  creator.SetFolderNew("/no/time");
  EXPECT_EQ(creator.BuildTargetPath("/in/a.txt"), "/no/time/03-3-09-05-03.txt");
}

TEST(FileNameCreator, HugeExpansionsEnd) {
  const TFixedClock clock;
  TFileNameCreatorObj creator(clock);
  creator.SetFolderNew("<keep>");
  creator.SetExtensionNew("<keep>");
  creator.FileNumber = 7;

  std::string many;
  // 10000 copies of %num% each become "7", so the name grows to exactly 10000 bytes.
  for (int i = 0; i < 10000; ++i) many += "%num%";
  creator.SetNameNew(many);
  EXPECT_EQ(creator.BuildTargetPath("/in/a.txt"), "/in/" + std::string(10000, '7') + ".txt");

  // No placeholder word stands between any two percent signs, so the whole run is kept as written.
  const std::string percents(10001, '%');
  creator.SetNameNew(percents);
  EXPECT_EQ(creator.BuildTargetPath("/in/a.txt"), "/in/" + percents + ".txt");

  // Every folder names the next level a thousand times, so each level would make the text a
  // thousand times longer: the first replacement fits below the size limit, the second is not made.
  std::string source;
  for (int level = 1; level <= 5; ++level) {
    source += '/';
    // Level n holds 1000 copies of %folder{n+1}%. %folder1% therefore gives 9000 bytes of
    // %folder2%, and expanding those would need 1000 × 9000 bytes of level-3 text.
    for (int i = 0; i < 1000; ++i) source += "%folder" + std::to_string(level + 1) + "%";
  }
  source += "/a.txt";
  creator.SetFolderNew("/out");
  creator.SetNameNew("%folder1%");
  std::string expected = "/out/";
  for (int i = 0; i < 1000; ++i) expected += "%folder2%";
  EXPECT_EQ(creator.BuildTargetPath(source), expected + ".txt");
}

// IsKeepWord accepts only the exact lower-case words in the four languages, with no spaces around
// them and not doubled; an empty text is not a keep word.
TEST(FileNameCreator, KeepWords) {
  for (const char* word : {"<keep>", "<beibehalten>", "<preservar>", "<conserver>"}) {
    EXPECT_TRUE(TFileNameCreatorObj::IsKeepWord(word)) << word;
  }
  for (const char* word : {"<Keep>", " <keep>", "keep", "<keep><keep>", ""}) {
    EXPECT_FALSE(TFileNameCreatorObj::IsKeepWord(word)) << word;
  }
  struct Case {
    const char* text;
    int32_t language;
    const char* translated;
  } cases[] = {
      {"<keep>", langNumDE, "<beibehalten>"},
      {"<preservar>", langNumFR, "<conserver>"},
      {"<conserver>", langNumEN, "<keep>"},
      {"<beibehalten>", langNumPL, "<keep>"},
      {"a<keep>b<beibehalten><conserver>", langNumES, "a<preservar>b<preservar><preservar>"},
      {"<KEEP>", langNumDE, "<KEEP>"},
      {"%name%", langNumDE, "%name%"},
  };
  // Every keep word of any language, anywhere in the text, becomes the word of the target
  // language; Polish gives the English word. Other text, including a keep word in other letter
  // case, is left unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(TFileNameCreatorObj::TranslateKeepWords(c.text, c.language), c.translated) << c.text;
  }
}

}  // namespace
}  // namespace kalvora
