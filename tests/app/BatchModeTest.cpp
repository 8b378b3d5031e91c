// The batch mode end to end: the built program on a small tree of files, one table row per command
// line, checked by the bytes of the files afterwards, standard output, standard error and the exit
// status.
#include <gtest/gtest.h>

#include <map>

#include "tests/app/KalvoraProcess.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::FileExists;
using test::ReadFile;
using test::RunKalvora;
using test::TempDir;
using test::WriteFile;

// The map is a function-local static, built once and written afresh into each case's temporary
// folder by RunCases. It includes a file standing where a folder is needed (blocker), a folder
// named like a file (dirtarget/a.txt), names differing only in letter case or a trailing dot, and
// names holding a line break or a stray byte. Contents with zero bytes use the length-taking
// std::string constructor, because the literal would otherwise end at the first zero.
const std::map<std::string, std::string>& Tree() {
  static const std::map<std::string, std::string> tree = {
      {"notes/a.txt", "one\r\ntwo\r\n"},
      {"notes/b.csv", "caf\xC3\xA9\r\n"},
      {"notes/sub/c.txt", "\xEF\xBB\xBFx\r\ny"},
      {"notes/report.txt", "r\r\n"},
      {"notes/rep.log", "l\r\n"},
      {"notes/data.bin", std::string("\x00\x01\x02 binary \x00\xFF", 12)},
      {"notes/.hidden.txt", "h\r\n"},
      {"ru/p.txt", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n"},
      {"bin/x.dat", std::string("\x7F"
                                "ELF\x00\x00",
                                6)},
      {"u16/le.txt", std::string("h\0i\0\r\0\n\0", 8)},
      {"blocker", "a file where a folder would be needed"},
      {"my.kvs", "[storage]\r\nfolder=elsewhere\r\n[filelist]\r\nsortcolumn=2\r\n"},
      {"bad.kvs", "\x01\x02 not a settings file\r\nat all\r\n"},
      {"case/NOTES.TXT", "n\r\n"},
      {"case/notes.txt", "sibling\r\n"},
      {"case/e.", "e\r\n"},
      {"case/e", "sibling e\r\n"},
      {"pair/a.csv", "x;y\r\n"},
      {"pair/a.txt", "t\r\n"},
      {"odd/line\nbreak.txt", "l\r\n"},
      {"odd/byte\xFF.txt", "b\r\n"},
      {"dirtarget/a.txt/keep", "k"},
      {"loss/omega.txt", "\xCE\xA9 = ohm\r\n"},
      {"loss/cjk.txt", "\xD0\x96 \xE4\xB8\xAD\xE6\x96\x87\r\n"},
  };
  return tree;
}

struct BatchCase {
  const char* name;
  std::vector<std::string> arguments;
  // In the cases, 2 goes with an unusable argument or nothing to convert, 1 with a run in which a
  // file failed, and 0 with the rest.
  int exitStatus;
  std::map<std::string, std::string> changed;  // files whose bytes differ from the tree afterwards
  // Paths that must not exist afterwards. A tree path listed here, such as a deleted source, is
  // left out of the unchanged-bytes check.
  std::vector<std::string> absent;
  std::string out;  // standard output, exactly
  // Substrings that standard error must contain; {dir} is replaced by the temporary folder first.
  std::vector<std::string> errContains;
};

// Declared ahead because the tests that call it come before its definition.
void RunCases(const std::vector<BatchCase>& cases);

// Replaces each "{dir}" with the folder path, so expected messages can hold absolute paths that
// change with every run.
std::string WithDir(std::string text, const std::string& dir) {
  for (size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}", at))
    text.replace(at, 5, dir);
  return text;
}

// Puts a zero byte after each character, giving UTF-16 little endian for ASCII input: "hi" becomes
// "h\0i\0".
std::string Utf16(std::string_view ascii) {
  std::string bytes;
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

TEST(BatchModeTest, CommandLinesGiveTheirFilesMessagesAndExitStatus) {
  // In the %abs% row, %abs% becomes 5 because data.bin, a binary file, is not counted; the absent
  // names guard against it being written or numbered. In the blocker row, blocker is a file, so
  // blocker/sub cannot be made; the failed file keeps its source despite delfile=1, since RunCases
  // finds notes/a.txt unchanged. In the my.kvs row, the file is read as settings, and with no lb
  // given a.txt counts as not modified.
  const std::vector<BatchCase> cases = {
      {"in place, UTF-8 without mark, LF",
       {"-batch", "notes/", "enc=utf-8", "bom=no", "lb=lf"},
       0,
       {{"notes/a.txt", "one\ntwo\n"},
        {"notes/b.csv", "caf\xC3\xA9\n"},
        {"notes/sub/c.txt", "x\ny"},
        {"notes/report.txt", "r\n"},
        {"notes/rep.log", "l\n"}},
       {},
       "",
       {"5 of 5 files converted (5 modified, 0 not modified), 0 failed"}},
      {"new numbered UTF-16 files",
       {"-batch", "notes/a.txt", "notes/b.csv", "enc=utf-16le", "bom=yes", "save-folder=out",
        "save-name=%name%-%0num%"},
       0,
       {{"out/a-1.txt", "\xFF\xFE" + Utf16("one\r\ntwo\r\n")},
        {"out/b-2.csv", "\xFF\xFE" + Utf16("caf") + std::string("\xE9\0", 2) + Utf16("\r\n")}},
       {},
       "",
       {}},
      {"dry run with filters",
       {"-batch", "notes/", "filter-ext=txt-csv", "filter-name=rep.*", "filter-name-regex=1", "dry-run=1"},
       0,
       {},
       {},
       "{dir}/notes/report.txt -> {dir}/notes/report.txt [US-ASCII, CRLF]\n",
       {"dry run: 1 of 1 files would be converted, nothing was written"}},
      {"filters apply to folders, not to files named alone",
       {"-batch", "notes/b.csv", "ru/", "filter-ext=txt", "filter-name=q", "dry-run=1"},
       0,
       {},
       {},
       "{dir}/notes/b.csv -> {dir}/notes/b.csv [UTF-8, CRLF]\n",
       {"dry run: 1 of 1 files would be converted, nothing was written"}},
      {"settings file, keys keep their defaults",
       {"-batch", "my.kvs", "notes/a.txt"},
       0,
       {},
       {},
       "",
       {"1 of 1 files converted (0 modified, 1 not modified)"}},
      {"settings file that is none",
       {"-batch", "bad.kvs", "notes/a.txt", "lb=lf"},
       2,
       {},
       {},
       "",
       {"bad.kvs: no settings file could be read from it", "nothing was converted"}},
      {"Windows-1251 into a pattern path",
       {"-batch", "ru/", "enc-read=win-1251", "enc=utf-8", "save=out/%folder-1%/%name%.txt"},
       0,
       {{"out/ru/p.txt", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n"}},
       {},
       "",
       {}},
      {"unknown encoding name",
       {"-batch", "notes/b.csv", "enc=klingon", "lb=lf"},
       2,
       {},
       {},
       "",
       {"kalvora: enc=klingon: unknown encoding (kalvora --list-encodings shows the names)\n"}},
      {"unknown key and missing path",
       {"-batch", "notes/a.txt", "lb=lf", "colour=red", "nothere.txt"},
       2,
       {},
       {},
       "",
       {"unknown key \"colour\"", "nothere.txt: no such file or folder"}},
      {"nothing to convert",
       {"-batch", "notes/sub/", "filter-ext=doc"},
       2,
       {},
       {},
       "",
       {"nothing to convert"}},
      {"only binary files found", {"-batch", "bin/", "lb=lf"}, 2, {}, {}, "", {"nothing to convert"}},
      {"file count in names leaves binary files out",
       {"-batch", "notes/", "save-folder=out", "save-name=%name%-%abs%"},
       0,
       {{"out/a-5.txt", "one\r\ntwo\r\n"},
        {"out/b-5.csv", "caf\xC3\xA9\r\n"},
        {"out/c-5.txt", "\xEF\xBB\xBFx\r\ny"},
        {"out/report-5.txt", "r\r\n"},
        {"out/rep-5.log", "l\r\n"}},
       {"out/data-5.bin", "out/data-6.bin"},
       "",
       {"5 of 5 files converted"}},
      {"target folder cannot be made",
       {"-cl", "notes/a.txt", "save-folder=blocker/sub", "delfile=1"},
       1,
       {},
       {},
       "",
       {"notes/a.txt: Error - Invalid Filename", "0 of 1 files converted", "1 failed"}},
      {"new file deletes its source",
       {"-batch", "notes/a.txt", "save-name=%name%-new", "delfile=1", "lb=lf"},
       0,
       {{"notes/a-new.txt", "one\ntwo\n"}},
       {"notes/a.txt"},
       "",
       {}},
      {"in place never deletes",
       {"-batch", "notes/a.txt", "delfile=1", "lb=lf"},
       0,
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "",
       {}},
      {"target path without extension converts nothing",
       {"-batch", "notes/a.txt", "lb=lf", "save=out/noext"},
       2,
       {},
       {"out"},
       "",
       {"save=out/noext: the target needs a file name with an extension"}},
      {"byte order mark words in any case",
       {"-batch", "notes/sub/c.txt", "enc=utf-8", "bom=NO"},
       0,
       {{"notes/sub/c.txt", "x\r\ny"}},
       {},
       "",
       {}},
      {"byte order mark zero is refused",
       {"-batch", "notes/sub/c.txt", "bom=0"},
       2,
       {},
       {},
       "",
       {"kalvora: bom=0: use keep, yes or no\n"}},
      {"verbose lines",
       {"-batch", "notes/a.txt", "verbose=1", "lb=lf"},
       0,
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "{dir}/notes/a.txt -> {dir}/notes/a.txt [Modified]\n",
       {}},
      {"a dry run stays dry with any value",
       {"-batch", "notes/a.txt", "dry-run=yes", "lb=lf"},
       2,
       {},
       {},
       "",
       {"dry-run=yes: the value must be 0 or 1"}},
  };
  // Each row starts from a fresh copy of the tree, so no row sees what another wrote.
  RunCases(cases);
}

// A character the target encoding cannot hold is replaced or left out as the encoding does, but
// never silently; on-loss=skip leaves such a file as it is, and a dry run tells beforehand.
TEST(BatchModeTest, CharactersTheTargetCannotHoldAreNeverLostSilently) {
  // With on-loss=skip the skipped file counts as failed and the exit status is 1. With delfile=1
  // its source stays, because no new file was written, and RunCases confirms omega.txt is
  // unchanged. A dry run with skip fails the file in the same way, while a plain dry run only
  // counts the loss and exits 0.
  const std::vector<BatchCase> cases = {
      {"ISO 8859-1 writes \"?\" for omega and says so",
       {"-batch", "loss/omega.txt", "enc=latin-1"},
       0,
       {{"loss/omega.txt", "? = ohm\r\n"}},
       {},
       "",
       {"kalvora: warning: {dir}/loss/omega.txt: 1 character replaced by \"?\" (ISO-8859-1 cannot hold it)\n",
        "kalvora: 1 of 1 files converted (1 modified, 0 not modified), 0 failed; characters lost in 1 "
        "file\n"}},
      {"Windows-1251 leaves Chinese out and says so",
       {"-batch", "loss/cjk.txt", "enc=win-1251", "lb=lf"},
       0,
       {{"loss/cjk.txt", "\xC6 \n"}},
       {},
       "",
       {"kalvora: warning: {dir}/loss/cjk.txt: 2 characters left out (WIN-1251 cannot hold them)\n"}},
      {"skip leaves such a file as it is and converts the others",
       {"-batch", "loss/omega.txt", "notes/a.txt", "enc=latin-1", "lb=lf", "on-loss=skip"},
       1,
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "",
       {"{dir}/loss/omega.txt: Error - Processing Failed (left as it is: 1 character cannot be written in "
        "ISO-8859-1)\n",
        "1 of 2 files converted (1 modified, 0 not modified), 1 failed; 1 file skipped for lost "
        "characters\n"}},
      {"skip writes no new file and deletes no source",
       {"-batch", "loss/omega.txt", "enc=ascii", "on-loss=SKIP", "save-name=%name%-new", "delfile=1"},
       1,
       {},
       {"loss/omega-new.txt"},
       "",
       {"(left as it is: 1 character cannot be written in US-ASCII)"}},
      {"a dry run counts what would be lost",
       {"-batch", "loss/cjk.txt", "loss/omega.txt", "notes/a.txt", "enc=win-1251", "dry-run=1"},
       0,
       {},
       {},
       "{dir}/loss/cjk.txt -> {dir}/loss/cjk.txt [UTF-8, CRLF; 2 characters left out (WIN-1251 cannot hold "
       "them)]\n"
       "{dir}/loss/omega.txt -> {dir}/loss/omega.txt [UTF-8, CRLF; 1 character left out (WIN-1251 cannot "
       "hold "
       "it)]\n"
       "{dir}/notes/a.txt -> {dir}/notes/a.txt [US-ASCII, CRLF]\n",
       {"dry run: 3 of 3 files would be converted, nothing was written, 0 failed; characters would be lost "
        "in "
        "2 files\n"}},
      {"a dry run with skip fails such a file",
       {"-batch", "loss/omega.txt", "notes/a.txt", "enc=latin-1", "on-loss=skip", "dry-run=1"},
       1,
       {},
       {},
       "{dir}/notes/a.txt -> {dir}/notes/a.txt [US-ASCII, CRLF]\n",
       {"{dir}/loss/omega.txt: Error - Processing Failed (left as it is: 1 character cannot be written in "
        "ISO-8859-1)\n",
        "dry run: 1 of 2 files would be converted, nothing was written, 1 failed; 1 file would be skipped "
        "for "
        "lost characters\n"}},
      {"on-loss takes write or skip",
       {"-batch", "loss/omega.txt", "enc=latin-1", "on-loss=maybe"},
       2,
       {},
       {},
       "",
       {"kalvora: on-loss=maybe: use write or skip\n", "nothing was converted"}},
  };
  RunCases(cases);
}

// Nothing is read or written when an argument cannot be used; every problem has its own line.
TEST(BatchModeTest, ArgumentsTheRunCannotUseStopItBeforeAnyFile) {
  // The first row expects all six problems in one block, in the order they were given, followed by
  // the closing line; "out" must not exist, so nothing was written. A missing path alone is
  // different: the run still converts the rest but exits 2. After "--", my.kvs is converted as a
  // text file and colour=red is looked up as a path.
  const std::vector<BatchCase> cases = {
      {"every unusable argument named",
       {"-batch", "notes/", "sav-folder=out", "delfile=yes", "enc=klingon", "lb-read=newline", "bom=0",
        "jobs=0"},
       2,
       {},
       {"out"},
       "",
       {"kalvora: unknown key \"sav-folder\" (kalvora --help lists the keys)\n"
        "kalvora: delfile=yes: the value must be 0 or 1\n"
        "kalvora: enc=klingon: unknown encoding (kalvora --list-encodings shows the names)\n"
        "kalvora: lb-read=newline: unknown line break; use auto, keep, crlf, lf, cr or system\n"
        "kalvora: bom=0: use keep, yes or no\n"
        "kalvora: jobs=0: use auto or a number from 1 to 64\n"
        "kalvora: nothing was converted: an argument could not be used\n"}},
      {"an identifier outside the catalogue",
       {"-batch", "notes/a.txt", "enc=437"},
       2,
       {},
       {},
       "",
       {"enc=437"}},
      {"a missing path alone still converts the rest",
       {"-batch", "notes/a.txt", "lb=lf", "nothere.txt"},
       2,
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "",
       {"kalvora: nothere.txt: no such file or folder\n", "1 of 1 files converted"}},
      {"usual names: cp1252",
       {"-batch", "notes/b.csv", "enc=cp1252"},
       0,
       {{"notes/b.csv", "caf\xE9\r\n"}},
       {},
       "",
       {}},
      {"usual names: utf-16 is little endian with mark",
       {"-batch", "notes/a.txt", "enc=utf-16"},
       0,
       {{"notes/a.txt", "\xFF\xFE" + Utf16("one\r\ntwo\r\n")}},
       {},
       "",
       {}},
      {"usual names: latin1 read, identifier written",
       {"-batch", "ru/p.txt", "enc-read=latin1", "enc=65001"},
       0,
       {{"ru/p.txt", "\xC3\x8F\xC3\xB0\xC3\xA8\xC3\xA2\xC3\xA5\xC3\xB2\r\n"}},
       {},
       "",
       {}},
      {"after -- every argument is a path",
       {"-batch", "lb=lf", "--", "my.kvs", "colour=red"},
       2,
       {{"my.kvs", "[storage]\nfolder=elsewhere\n[filelist]\nsortcolumn=2\n"}},
       {},
       "",
       {"kalvora: colour=red: no such file or folder\n", "1 of 1 files converted"}},
  };
  RunCases(cases);
}

TEST(BatchModeTest, TheEncodingListNamesEachEncodingWithItsIdentifier) {
  TempDir dir;
  const test::KalvoraResult result = RunKalvora(dir.Path(), {"--list-encodings"});
  EXPECT_EQ(result.ExitStatus, 0);
  // Each expected text starts with a line feed, so a match must begin a line; the padding between
  // identifier and names is part of it.
  for (const char* line : {"\n1252        windows-1252, win-1252, cp1252\n",
                           "\n1200        utf-16 le, utf-16le, utf-16\n", "\n0           ascii, us-ascii\n"})
    EXPECT_NE(result.Out.find(line), std::string::npos) << line << result.Out;
}

// In place is the file itself, however its name is spelled; two jobs never write one file.
TEST(BatchModeTest, EveryTargetIsWrittenByOneJobAndInPlaceIsTheSourceItself) {
  // NOTES.TXT and notes.txt, and e. and e, exist side by side, so writing in place must use the
  // exact spelling or the sibling would change. When three files share one target, only the first
  // is written and only its source is deleted. In the pair folder, a.csv would be saved as a.txt,
  // which is itself a source of the run, so a.csv fails while a.txt converts in place.
  const std::vector<BatchCase> cases = {
      {"in place keeps the letters and the dot of the name",
       {"-batch", "case/NOTES.TXT", "case/e.", "lb=lf", "delfile=1"},
       0,
       {{"case/NOTES.TXT", "n\n"}, {"case/e.", "e\n"}},
       {},
       "",
       {"2 of 2 files converted (2 modified, 0 not modified), 0 failed"}},
      {"a kept extension keeps its letters in a new folder",
       {"-batch", "case/NOTES.TXT", "save-folder=out"},
       0,
       {{"out/NOTES.TXT", "n\r\n"}},
       {"out/notes.txt"},
       "",
       {}},
      {"one target for three files",
       {"-batch", "notes/a.txt", "notes/report.txt", "notes/rep.log", "save=out/x.txt", "lb=lf", "delfile=1"},
       1,
       {{"out/x.txt", "one\ntwo\n"}},
       {"notes/a.txt"},
       "",
       {"{dir}/notes/report.txt: Error - File already exists (target of another file of this run)\n",
        "{dir}/notes/rep.log: Error - File already exists (target of another file of this run)\n",
        "1 of 3 files converted (1 modified, 0 not modified), 2 failed"}},
      {"the target is another source",
       {"-batch", "pair/", "save-ext=txt", "lb=lf", "delfile=1"},
       1,
       {{"pair/a.txt", "t\n"}},
       {},
       "",
       {"{dir}/pair/a.csv: Error - File already exists (target is another source of this run)\n"}},
      {"a dry run shows the refusal",
       {"-batch", "pair/a.csv", "pair/a.txt", "save-ext=txt", "dry-run=1"},
       1,
       {},
       {},
       "{dir}/pair/a.txt -> {dir}/pair/a.txt [US-ASCII, CRLF]\n",
       {"{dir}/pair/a.csv: Error - File already exists (target is another source of this run)\n"}},
  };
  RunCases(cases);
}

TEST(BatchModeTest, BinaryFilesNamedDirectlyAreSkippedWithAMessage) {
  // Builds the warning with the {dir} placeholder, which RunCases later replaces.
  const auto skipped = [](const std::string& path) {
    return "kalvora: warning: {dir}/" + path +
           ": not a text file, left as it is (filter-onlytextfiles=0 converts it)\n";
  };
  // In the numbering row, a.txt gets both %num% 1 and %abs% 1, which shows the binary file was
  // dropped before numbering. In the UTF-16 row, the zero bytes do not mark the file as binary
  // once enc-read names UTF-16; the CR and its zero byte are removed.
  const std::vector<BatchCase> cases = {
      {"skipped beside a text file",
       {"-batch", "bin/x.dat", "notes/a.txt", "lb=lf"},
       0,
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "",
       {skipped("bin/x.dat"), "1 of 1 files converted"}},
      {"skipped before the files are numbered",
       {"-batch", "notes/data.bin", "notes/a.txt", "save-folder=out", "save-name=%name%-%num%-%abs%"},
       0,
       {{"out/a-1-1.txt", "one\r\ntwo\r\n"}},
       {"out/data-1-2.bin", "out/data-1-1.bin"},
       "",
       {skipped("notes/data.bin")}},
      {"alone it leaves nothing to convert",
       {"-batch", "bin/x.dat", "lb=lf"},
       2,
       {},
       {},
       "",
       {skipped("bin/x.dat"), "nothing to convert"}},
      {"judged in the encoding the user says it is read as",
       {"-batch", "u16/le.txt", "enc-read=utf-16le", "enc=utf-16le", "bom=no", "lb=lf"},
       0,
       {{"u16/le.txt", std::string("h\0i\0\n\0", 6)}},
       {},
       "",
       {"1 of 1 files converted"}},
      {"converted when asked for",
       {"-batch", "notes/data.bin", "filter-onlytextfiles=0", "save-folder=out"},
       0,
       {{"out/data.bin", std::string("\x00\x01\x02 binary \x00\xFF", 12)}},
       {},
       "",
       {"1 of 1 files converted"}},
  };
  RunCases(cases);
}

// Every failure says why; every file gets one line, whatever its name holds.
TEST(BatchModeTest, MessagesGiveTheReasonAndOneLinePerFile) {
  // dirtarget/a.txt is a folder, so saving a.txt there fails with the system's own reason and its
  // source stays. report.txt goes through, and its source is deleted. In the odd-names row,
  // standard output shows the line break and the stray byte escaped, so each file stays on a
  // single line.
  const std::vector<BatchCase> cases = {
      {"the reason the system gave",
       {"-batch", "notes/a.txt", "notes/report.txt", "save-folder=dirtarget", "delfile=1"},
       1,
       {{"dirtarget/report.txt", "r\r\n"}},
       {"notes/report.txt"},
       "",
       {"{dir}/notes/a.txt: Error - Saving Failed (Is a directory)\n",
        "1 of 2 files converted (0 modified, 1 not modified), 1 failed"}},
      {"names with a line break and a stray byte",
       {"-batch", "odd/byte\xFF.txt", "odd/line\nbreak.txt", "verbose=1", "lb=lf"},
       0,
       {{"odd/line\nbreak.txt", "l\n"}, {"odd/byte\xFF.txt", "b\n"}},
       {},
       "{dir}/odd/byte\\xFF.txt -> {dir}/odd/byte\\xFF.txt [Modified]\n"
       "{dir}/odd/line\\nbreak.txt -> {dir}/odd/line\\nbreak.txt [Modified]\n",
       {}},
      {"a name filter that is no regular expression",
       {"-batch", "notes/", "filter-name=rep(", "filter-name-regex=1", "dry-run=1"},
       2,
       {},
       {},
       "",
       {"kalvora: warning: filter-name=rep(: no valid regular expression, taken as plain text\n",
        "nothing to convert"}},
  };
  RunCases(cases);
}

// For each case: exact standard output, the expected pieces of standard error, and then every tree
// file not named in changed or absent must keep its original bytes. A write anywhere unexpected
// fails the case.
void RunCases(const std::vector<BatchCase>& cases) {
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const auto& [path, bytes] : Tree()) WriteFile(dir / path, bytes);
    const test::KalvoraResult result = RunKalvora(dir.Path(), c.arguments);
    EXPECT_EQ(result.ExitStatus, c.exitStatus) << result.Err;
    EXPECT_EQ(result.Out, WithDir(c.out, dir.Path()));
    for (const std::string& text : c.errContains)
      EXPECT_NE(result.Err.find(WithDir(text, dir.Path())), std::string::npos) << text << "\n" << result.Err;
    for (const auto& [path, bytes] : Tree()) {
      // Files expected to change or vanish are checked by the two loops below instead.
      if (c.changed.contains(path) || std::find(c.absent.begin(), c.absent.end(), path) != c.absent.end())
        continue;
      EXPECT_EQ(ReadFile(dir / path), bytes) << path;
    }
    // These may be new files outside the tree, such as targets in out/.
    for (const auto& [path, bytes] : c.changed) EXPECT_EQ(ReadFile(dir / path), bytes) << path;
    for (const std::string& path : c.absent) EXPECT_FALSE(std::filesystem::exists(dir / path)) << path;
  }
}

TEST(BatchModeTest, StartSettingsAreNotLoadedInBatchMode) {
  TempDir dir;
  WriteFile(dir / "a.txt", "a\r\n");
  WriteFile(dir / "config/Quillmere/Kalvora/start.kvs",
            "[storage]\r\nfolder=out\r\nname=x\r\nformat=txt\r\n");
  const test::KalvoraResult result = RunKalvora(dir.Path(), {"-batch", "a.txt", "lb=lf"});
  EXPECT_EQ(result.ExitStatus, 0) << result.Err;
  EXPECT_EQ(ReadFile(dir / "a.txt"), "a\n");
  EXPECT_FALSE(FileExists(dir / "out/x.txt"));
}

}  // namespace
}  // namespace kalvora
