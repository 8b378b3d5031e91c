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
      {"blocker", "a file where a folder would be needed"},
      {"my.kvs", "[storage]\r\nfolder=elsewhere\r\n[filelist]\r\nsortcolumn=2\r\n"},
      {"bad.kvs", "\x01\x02 not a settings file\r\nat all\r\n"},
  };
  return tree;
}

struct BatchCase {
  const char* name;
  std::vector<std::string> arguments;
  int exitStatus;
  std::map<std::string, std::string> changed;  // files whose bytes differ from the tree afterwards
  std::vector<std::string> absent;
  std::string out;  // standard output, exactly
  std::vector<std::string> errContains;
};

std::string Utf16(std::string_view ascii) {
  std::string bytes;
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

TEST(BatchModeTest, CommandLinesGiveTheirFilesMessagesAndExitStatus) {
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
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "",
       {"bad.kvs: no settings file could be read from it"}},
      {"Windows-1251 into a pattern path",
       {"-batch", "ru/", "enc-read=win-1251", "enc=utf-8", "save=out/%folder-1%/%name%.txt"},
       0,
       {{"out/ru/p.txt", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n"}},
       {},
       "",
       {}},
      {"unknown encoding name",
       {"-batch", "notes/b.csv", "enc=klingon", "lb=lf"},
       0,
       {{"notes/b.csv", "caf\xC3\xA9\n"}},
       {},
       "",
       {"warning: enc=klingon: unknown encoding, UTF-8 is used"}},
      {"unknown key and missing path",
       {"-batch", "notes/a.txt", "lb=lf", "colour=red", "nothere.txt"},
       2,
       {{"notes/a.txt", "one\ntwo\n"}},
       {},
       "",
       {"unknown key \"colour\" ignored", "nothere.txt: no such file or folder"}},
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
       {"bom=0: use keep, yes or no; keep is used"}},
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
       "{dir}/notes/a.txt -> {dir}/notes/a.txt [US-ASCII, CRLF]\n",
       {"dry-run=yes: the value must be 0 or 1"}},
  };
  for (const BatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    for (const auto& [path, bytes] : Tree()) WriteFile(dir / path, bytes);
    const test::KalvoraResult result = RunKalvora(dir.Path(), c.arguments);
    EXPECT_EQ(result.ExitStatus, c.exitStatus) << result.Err;
    std::string out = c.out;
    for (size_t at = out.find("{dir}"); at != std::string::npos; at = out.find("{dir}", at))
      out.replace(at, 5, dir.Path());
    EXPECT_EQ(result.Out, out);
    for (const std::string& text : c.errContains)
      EXPECT_NE(result.Err.find(text), std::string::npos) << result.Err;
    for (const auto& [path, bytes] : Tree()) {
      if (c.changed.contains(path) || std::find(c.absent.begin(), c.absent.end(), path) != c.absent.end())
        continue;
      EXPECT_EQ(ReadFile(dir / path), bytes) << path;
    }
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
