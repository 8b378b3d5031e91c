/*
 * Tests TFileFinderObj, the folder walker: each test builds a small tree in a temporary folder,
 * sets the finder's options, filters and event handlers, runs Execute, and compares the collected
 * Files, Folders, detail records, TotalSize and Counters with expected values. Paths are compared
 * relative to the root and as multisets, because walk order depends on the file system; the one
 * exception is a test whose tree is a single chain. Tests about links, locked folders and
 * descriptor limits run the finder in a forked child as the user nobody, so folder permissions
 * apply even when the suite runs as root. Those children send their results back as text.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/search/FileFinderObjects.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::WriteFile;
using TPathSet = std::multiset<std::string>;

// Paths below root, so expectations do not depend on the temporary folder.
TPathSet Relative(const TStrArray& paths, const std::string& root) {
  // A multiset keeps duplicates, so a path that is reported twice shows up in the comparison
  // instead of being merged away.
  TPathSet out;
  for (const std::string& path : paths) {
    // A path outside root is reported here, but it is still cut by the same number of characters,
    // so it appears mangled in the set rather than stopping the loop.
    EXPECT_EQ(path.compare(0, root.size() + 1, root + "/"), 0) << path;
    out.insert(path.substr(root.size() + 1));
  }
  return out;
}

void SetModified(const std::string& path, time_t seconds) {
  // utimensat takes access time first, then modification time; both are set to the same whole
  // second.
  const timespec times[2] = {{seconds, 0}, {seconds, 0}};
  // AT_SYMLINK_NOFOLLOW changes the times of a link itself rather than those of its target.
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// root: a.txt B.TXT noext c.log .hidden.txt sub/d.txt sub/deep/e.txt .hid/f.txt
class FinderTree : public ::testing::Test {
 protected:
  // Every file holds "text\n", which is 5 bytes, so TotalSize in these tests is always 5 times the
  // number of accepted files. .hidden.txt is a hidden file and .hid is a hidden folder.
  void SetUp() override {
    for (const char* name :
         {"a.txt", "B.TXT", "noext", "c.log", ".hidden.txt", "sub/d.txt", "sub/deep/e.txt", ".hid/f.txt"}) {
      WriteFile(dir_ / name, "text\n");
    }
  }
  [[nodiscard]] const std::string& Root() const { return dir_.Path(); }

  TempDir dir_;
};

TEST_F(FinderTree, WalkOptionsAndFilters) {
  // One row per option mix. For example, in "folders and files, not recursive" only the root is
  // read, with hidden entries included. That finds 5 files plus the folders sub and .hid; both
  // folders are accepted, but only c.log passes the "log" filter, giving {2, 2, 5, 1}.
  const struct {
    const char* label;
    bool recursive, hidden, folders, files;
    const char* extensions;
    const char* name;
    bool upperCase;
    TPathSet expectedFiles, expectedFolders;
    // Counter rows give folders found, folders accepted, files found and files accepted. The root
    // is never counted: a plain recursive walk finds 2 folders (sub and sub/deep), and a
    // non-recursive one finds 1.
    TFinderCounters counters;
  } cases[] = {
      // clang-format off
      {"recursive", true, false, false, true, "", "", true,
       {"a.txt", "B.TXT", "noext", "c.log", "sub/d.txt", "sub/deep/e.txt"}, {}, {2, 0, 6, 6}},
      {"only the root folder", false, false, false, true, "", "", true,
       {"a.txt", "B.TXT", "noext", "c.log"}, {}, {1, 0, 4, 4}},
      {"hidden files and folders", true, true, false, true, "", "", true,
       {"a.txt", "B.TXT", "noext", "c.log", ".hidden.txt", "sub/d.txt", "sub/deep/e.txt", ".hid/f.txt"}, {},
       {3, 0, 8, 8}},
      {"folders only, still entered", true, false, true, false, "", "", true,
       {}, {"sub", "sub/deep"}, {2, 2, 6, 0}},
      {"folders and files, not recursive", false, true, true, true, "log", "", true,
       {"c.log"}, {"sub", ".hid"}, {2, 2, 5, 1}},
      {"extension filter", true, false, false, true, "TXT", "", true,
       {"a.txt", "B.TXT", "sub/d.txt", "sub/deep/e.txt"}, {}, {2, 0, 6, 4}},
      {"extension filter without upper-casing", true, false, false, true, "TXT", "", false,
       {"B.TXT"}, {}, {2, 0, 6, 1}},
      {"extension and name filter", true, true, false, true, "txt", "e", true,
       {".hidden.txt", "sub/deep/e.txt"}, {}, {3, 0, 8, 2}},
      // clang-format on
  };
  for (const auto& c : cases) {
    // A fresh finder for each row, so no results or counters carry over from the previous row.
    TFileFinderObj finder(Root(), c.recursive);
    finder.IncludeHidden = c.hidden;
    finder.IncludeFolders = c.folders;
    finder.IncludeFiles = c.files;
    // With upper-casing on, the filter "TXT" matches a.txt and sub/d.txt too; with it off, only
    // B.TXT matches. Even the lower-case list "txt" still matches when upper-casing is on.
    finder.UpperCaseExtensions = c.upperCase;
    finder.ExtensionFilter.SetLists(c.extensions, "");
    // The name filter "e" keeps .hidden.txt and e.txt but drops d.txt and f.txt. The name noext
    // contains an e, but it has already failed the extension filter.
    finder.NameFilter.SetFilter(c.name, false, false);
    ASSERT_TRUE(finder.Execute()) << c.label;
    EXPECT_EQ(Relative(finder.Files, Root()), c.expectedFiles) << c.label;
    EXPECT_EQ(Relative(finder.Folders, Root()), c.expectedFolders) << c.label;
    // One detail record is expected for each collected path.
    EXPECT_EQ(finder.FileDetails.size(), c.expectedFiles.size()) << c.label;
    EXPECT_EQ(finder.FolderDetails.size(), c.expectedFolders.size()) << c.label;
    EXPECT_EQ(finder.TotalSize, 5 * static_cast<int64_t>(c.expectedFiles.size())) << c.label;
    const TFinderCounters& n = finder.Counters();
    EXPECT_EQ(n.FoldersFound, c.counters.FoldersFound) << c.label;
    EXPECT_EQ(n.FoldersAccepted, c.counters.FoldersAccepted) << c.label;
    EXPECT_EQ(n.FilesFound, c.counters.FilesFound) << c.label;
    EXPECT_EQ(n.FilesAccepted, c.counters.FilesAccepted) << c.label;
  }
}

TEST_F(FinderTree, MissingRootOrFileRootGivesFalseWithoutEvents) {
  // A missing path, a regular file and an empty string must each make Execute fail before any
  // folder is entered or any entry is finished.
  for (const std::string& root : {dir_ / "missing", dir_ / "a.txt", std::string()}) {
    TFileFinderObj finder(root, true);
    bool raised = false;
    finder.OnFolderEnter = [&](TFileFinderObj&, std::string_view, const TFinderCounters&) { raised = true; };
    finder.OnEntryDone = [&](TFileFinderObj&, std::string_view, std::string_view, const TFinderCounters&) {
      raised = true;
    };
    EXPECT_FALSE(finder.Execute()) << root;
    EXPECT_FALSE(raised) << root;
  }
}

TEST_F(FinderTree, RepeatedRunsRestartCountersAndKeepCollecting) {
  // A root given with a trailing slash, walked twice by the same finder.
  TFileFinderObj finder(Root() + "/", false);
  ASSERT_TRUE(finder.Execute());
  ASSERT_TRUE(finder.Execute());
  // Counters start again on each run: 4 root files, not 8.
  EXPECT_EQ(finder.Counters().FilesFound, 4);
  // Collected results are not cleared between runs, so the second run appends another 4 paths;
  // TotalSize likewise adds up to 8 × 5 = 40.
  EXPECT_EQ(finder.Files.size(), 8u);
  EXPECT_EQ(finder.TotalSize, 40);
  // Joining the slash-terminated root with a name must not produce a doubled slash.
  EXPECT_EQ(finder.Files.front().find("//"), std::string::npos);
}

TEST_F(FinderTree, NoCollectionStillCountsAndReports) {
  TFileFinderObj finder(Root(), true);
  finder.CollectResults = false;
  finder.CollectDetails = false;
  TStrArray reported;
  finder.OnItemFound = [&](TFileFinderObj&, std::string_view path, bool, const TFinderCounters&) {
    reported.emplace_back(path);
  };
  ASSERT_TRUE(finder.Execute());
  EXPECT_TRUE(finder.Files.empty());
  EXPECT_TRUE(finder.FileDetails.empty());
  // With collection off, items are still reported through OnItemFound.
  EXPECT_EQ(Relative(reported, Root()),
            (TPathSet{"a.txt", "B.TXT", "noext", "c.log", "sub/d.txt", "sub/deep/e.txt"}));
  // TotalSize is still summed without collection: 6 files × 5 bytes = 30.
  EXPECT_EQ(finder.TotalSize, 30);
}

// Every event in order, for a tree whose order does not depend on the file system.
TEST(FileFinder, EventsComeDepthFirstWithTheirData) {
  // The tree is a single chain, root → sub → x.txt, so the event order is fixed.
  TempDir dir;
  WriteFile(dir / "sub/x.txt", "12345678");
  SetModified(dir / "sub/x.txt", 1'600'000'000);
  // This is set after x.txt is written, because creating a file in sub updates sub's own
  // modification time.
  SetModified(dir / "sub", 1'500'000'000);
  // With the slash, rel() turns ".../sub/x.txt" into "sub/x.txt".
  const std::string root = dir.Path() + "/";

  TFileFinderObj finder(dir.Path(), true);
  finder.IncludeFolders = true;
  std::vector<std::string> log;
  // Joins the four counters into one string; for example, " 1111" means one folder found and
  // accepted and one file found and accepted.
  const auto count = [](const TFinderCounters& n) {
    return " " + std::to_string(n.FoldersFound) + std::to_string(n.FoldersAccepted) +
           std::to_string(n.FilesFound) + std::to_string(n.FilesAccepted);
  };
  const auto rel = [&](std::string_view path) { return std::string(path.substr(root.size())); };
  finder.OnFolderEnter = [&](TFileFinderObj& sender, std::string_view folder, const TFinderCounters& n) {
    EXPECT_EQ(&sender, &finder);
    // The folder passed to OnFolderEnter ends with a slash, so the root logs as "/" and the
    // subfolder as "/sub/".
    log.push_back("enter " + std::string(folder.substr(dir.Path().size())) + count(n));
  };
  finder.OnItemFound = [&](TFileFinderObj&, std::string_view path, bool isFolder, const TFinderCounters& n) {
    log.push_back("found " + rel(path) + (isFolder ? " dir" : " file") + count(n));
  };
  finder.OnItemDetails = [&](TFileFinderObj&, std::string_view path, bool, const TFinderCounters&,
                             int64_t total, double date, int64_t size) {
    log.push_back("details " + rel(path) + " " + std::to_string(total) + " " + std::to_string(size));
    // The folder must carry the 1'500'000'000 time and the file the 1'600'000'000 time, each
    // converted by LocalDateTimeOf.
    EXPECT_DOUBLE_EQ(date, LocalDateTimeOf({rel(path) == "sub" ? 1'500'000'000 : 1'600'000'000, 0}));
  };
  finder.OnItemRecord = [&](TFileFinderObj&, std::string_view path, bool isFolder, const TFinderCounters&,
                            int64_t total, const TFinderEntry& entry) {
    log.push_back("record " + rel(path) + " " + std::to_string(total) + " " + std::string(entry.Name) +
                  (entry.IsFolder == isFolder ? "" : " mismatch") + " " + std::to_string(entry.Size) + " " +
                  std::to_string(entry.ModifiedTime.tv_sec));
  };
  finder.OnEntryDone = [&](TFileFinderObj&, std::string_view folder, std::string_view path,
                           const TFinderCounters& n) {
    log.push_back("done " + std::string(folder.substr(dir.Path().size())) + " " + rel(path) + count(n));
  };
  ASSERT_TRUE(finder.Execute());
  // Trace: the root is entered at 0000. Finding sub raises folders found and accepted to 1100, and
  // its details and record show a running total of 0 and a size of 0. x.txt then brings the
  // counters to 1111 and the total to 8. OnEntryDone fires after an entry's whole subtree, so the
  // inner entry finishes first.
  const std::vector<std::string> expected = {
      "enter / 0000",
      "found sub dir 1100",
      "details sub 0 0",
      "record sub 0 sub 0 1500000000",
      "enter /sub/ 1100",
      "found sub/x.txt file 1111",
      "details sub/x.txt 8 8",
      "record sub/x.txt 8 x.txt 8 1600000000",
      "done /sub/ sub/x.txt 1111",
      "done / sub 1111",
  };
  EXPECT_EQ(log, expected);

  ASSERT_EQ(finder.FileDetails.size(), 1u);
  const TFileDetailRecord& file = finder.FileDetails[0];
  EXPECT_EQ(file.Path, root + "sub/x.txt");
  EXPECT_EQ(file.Folder, root + "sub/");
  // The detail Name drops the extension ("x"), while Folder keeps its trailing slash.
  EXPECT_EQ(file.Name, "x");
  EXPECT_EQ(file.Size, 8);
  ASSERT_EQ(finder.FolderDetails.size(), 1u);
  // A folder's detail record names its parent as Folder and itself as Name.
  EXPECT_EQ(finder.FolderDetails[0].Folder, root);
  EXPECT_EQ(finder.FolderDetails[0].Name, "sub");
}

TEST(FileFinder, CancelFromEventsStopsTheWalk) {
  TempDir dir;
  for (int i = 0; i < 20; ++i) {
    WriteFile(dir / ("f" + std::to_string(i) + ".txt"), "x");
    WriteFile(dir / ("sub/g" + std::to_string(i) + ".txt"), "x");
  }
  // Ends with a slash, to match the form in which OnFolderEnter reports folders.
  const std::string sub = dir / "sub/";
  {
    TFileFinderObj finder(dir.Path(), true);
    std::vector<std::string> doneAfterCancel;
    finder.OnFolderEnter = [&](TFileFinderObj& sender, std::string_view folder, const TFinderCounters&) {
      // Cancels just as sub is entered, before any of its 20 files are read.
      if (folder == sub) sender.Cancelled = true;
    };
    finder.OnEntryDone = [&](TFileFinderObj& sender, std::string_view, std::string_view path,
                             const TFinderCounters&) {
      if (sender.Cancelled) doneAfterCancel.emplace_back(path);
    };
    // A cancelled walk still reports success.
    EXPECT_TRUE(finder.Execute());
    // Only the folder entry that was being examined finishes.
    EXPECT_EQ(doneAfterCancel, std::vector<std::string>{dir / "sub"});
    // Every file that was counted was also collected, so counting and collecting stop together.
    EXPECT_EQ(finder.Files.size(), static_cast<size_t>(finder.Counters().FilesFound));
    // No file inside sub may have been collected.
    for (const std::string& path : finder.Files) EXPECT_EQ(path.find(sub), std::string::npos) << path;
  }
  {
    TFileFinderObj finder(dir.Path(), true);
    finder.OnItemFound = [](TFileFinderObj& sender, std::string_view, bool, const TFinderCounters&) {
      // Cancels on the very first item, so the walk stops after one entry.
      sender.Cancelled = true;
    };
    EXPECT_TRUE(finder.Execute());
    EXPECT_EQ(finder.Files.size(), 1u);
    EXPECT_EQ(finder.Counters().FilesFound, 1);
  }
}

TEST(FileFinder, SortsFileResultsByTheChosenKey) {
  TempDir dir;
  const struct {
    const char* name;
    int size;
    time_t date;
  } files[] = {{"a/m.txt", 5, 300}, {"a/Y.txt", 2, 100}, {"b/B.txt", 1, 400}, {"b/x.txt", 3, 200}};
  for (const auto& f : files) {
    WriteFile(dir / f.name, std::string(static_cast<size_t>(f.size), 'x'));
    SetModified(dir / f.name, 1'000'000'000 + f.date);
  }
  // Name order ignores case (B < m < x < Y). Grouping orders by folder first, so a/ comes before
  // b/. Descending reverses both the folder order and the order within each folder. When several
  // keys are set, name wins over date and date wins over size.
  const struct {
    bool byName, byDate, bySize, group, ascending;
    std::vector<std::string> expected;
  } cases[] = {
      {true, false, false, true, true, {"a/m.txt", "a/Y.txt", "b/B.txt", "b/x.txt"}},
      {true, false, false, false, true, {"b/B.txt", "a/m.txt", "b/x.txt", "a/Y.txt"}},
      {true, false, false, false, false, {"a/Y.txt", "b/x.txt", "a/m.txt", "b/B.txt"}},
      {false, false, true, false, true, {"b/B.txt", "a/Y.txt", "b/x.txt", "a/m.txt"}},
      {false, false, true, true, true, {"a/Y.txt", "a/m.txt", "b/B.txt", "b/x.txt"}},
      {false, false, true, true, false, {"b/x.txt", "b/B.txt", "a/m.txt", "a/Y.txt"}},
      {false, true, false, false, true, {"a/Y.txt", "b/x.txt", "a/m.txt", "b/B.txt"}},
      {true, true, true, false, true, {"b/B.txt", "a/m.txt", "b/x.txt", "a/Y.txt"}},   // name wins
      {false, true, true, false, true, {"a/Y.txt", "b/x.txt", "a/m.txt", "b/B.txt"}},  // date wins
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    TFileFinderObj finder(dir.Path(), true);
    finder.SortByName = c.byName;
    finder.SortByDate = c.byDate;
    finder.SortBySize = c.bySize;
    finder.SortGroupByFolder = c.group;
    finder.SortAscending = c.ascending;
    ASSERT_TRUE(finder.Execute());
    std::vector<std::string> sorted;
    for (size_t k = 0; k < finder.Files.size(); ++k) {
      sorted.push_back(finder.Files[k].substr(dir.Path().size() + 1));
      // FileDetails must be sorted in step with Files.
      EXPECT_EQ(finder.FileDetails[k].Path, finder.Files[k]) << "case " << i;
    }
    EXPECT_EQ(sorted, c.expected) << "case " << i;
  }
}

TEST(FileFinder, NamesAreReportedByteForByte) {
  TempDir dir;
  // The names contain unusual bytes, a newline, a backslash, a leading dash and spaces; all must
  // come back unchanged.
  const TPathSet names = {"bad\xff\xfe.txt", "new\nline.txt", "back\\slash.txt", "-dash.txt", "sp ace .txt"};
  for (const std::string& name : names) WriteFile(dir / name, "x");
  for (const bool filtered : {false, true}) {
    TFileFinderObj finder(dir.Path(), false);
    if (filtered) {
      finder.ExtensionFilter.SetLists("txt", "");
      // "(?s)" lets "." match the newline too, so every name, including new\nline.txt, must pass
      // both filters.
      finder.NameFilter.SetFilter("(?s).+", true, false);
    }
    ASSERT_TRUE(finder.Execute());
    EXPECT_EQ(Relative(finder.Files, dir.Path()), names) << filtered;
  }
}

TEST(FileFinder, OnlyTextFilesSkipsBinaryFilesAndSpecialEntries) {
  TempDir dir;
  WriteFile(dir / "text.txt", "plain text\r\n");
  // The explicit length 10 is needed because the literal contains zero bytes that would otherwise
  // end the string early. Those bytes, followed by 64 zero bytes, must be rejected as not being
  // text.
  WriteFile(dir / "binary.dat", std::string("\x7f"
                                            "ELF\x02\x01\x01\x00\x00\x00",
                                            10) +
                                    std::string(64, '\0'));
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  TFileFinderObj finder(dir.Path(), false);
  finder.OnlyTextFiles = true;
  ASSERT_TRUE(finder.Execute());
  EXPECT_EQ(Relative(finder.Files, dir.Path()), TPathSet{"text.txt"});
  // The named pipe is neither counted nor collected: only the 2 regular files are found.
  EXPECT_EQ(finder.Counters().FilesFound, 2);
}

TEST(FileFinder, LocalDateTimeCountsDaysSince1899) {
  const char* saved = std::getenv("TZ");
  const std::string old = saved ? saved : "";
  // Worked cases: in UTC, time 0 is day 25569. Then 86400 + 43200 seconds is 1.5 days more, and
  // 0.5 s adds 0.5 / 86400 of a day. POSIX zone "XST-2" is two hours ahead of UTC, which adds
  // 2/24; "XST+5" subtracts 5/24.
  const struct {
    const char* zone;
    timespec time;
    double days;
  } cases[] = {
      {"UTC0", {0, 0}, 25569.0},
      {"UTC0", {86400 + 43200, 500'000'000}, 25570.5 + 0.5 / 86400},
      {"XST-2", {0, 0}, 25569.0 + 2.0 / 24},
      {"XST+5", {0, 0}, 25569.0 - 5.0 / 24},
  };
  for (const auto& c : cases) {
    setenv("TZ", c.zone, 1);
    // tzset makes the C library read the new TZ value before the conversion.
    tzset();
    EXPECT_NEAR(LocalDateTimeOf(c.time), c.days, 1e-9) << c.zone << " " << c.time.tv_sec;
  }
  // Restores the caller's TZ, or removes it, so later tests see the original zone.
  if (saved) {
    setenv("TZ", old.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// The files a walk that follows links finds as the user nobody (root reads every folder),
// relative to root.
TPathSet FilesFoundAsNobody(const std::string& root) {
  const std::optional<std::string> found = test::RunAsNobody([&root] {
    TFileFinderObj finder(root, true);
    finder.IncludeHidden = true;
    finder.FollowLinks = true;
    // The result is ignored; only the collected files matter here.
    finder.Execute();
    std::string out;
    // Separated by NUL bytes, since a file name cannot contain NUL but may contain newlines.
    for (const std::string& path : finder.Files) out += path.substr(root.size() + 1) + '\0';
    return out;
  });
  // A single sentinel entry makes the caller's size assertion fail and print this text.
  if (!found) return {"the child failed"};
  TPathSet files;
  // Splits at each NUL; every entry, including the last, is terminated by one.
  for (size_t start = 0, end; (end = found->find('\0', start)) != std::string::npos; start = end + 1) {
    files.insert(found->substr(start, end - start));
  }
  return files;
}

TEST(FileFinder, LinkLoopsDanglingLinksAndLockedFoldersEndTheWalk) {
  TempDir dir;
  const std::string root = dir / "tree";
  const std::string outside = dir / "outside";
  WriteFile(root + "/a.txt", "a");
  WriteFile(root + "/sub/s.txt", "s");
  WriteFile(root + "/locked/secret.txt", "x");
  WriteFile(outside + "/o.txt", "o");
  fs::create_symlink(root, root + "/up");             // loop to the root
  fs::create_symlink("..", root + "/sub/parent");     // loop to the parent
  fs::create_symlink("self", root + "/self");         // a link to itself
  fs::create_symlink("nowhere", root + "/dangling");  // leads nowhere
  fs::create_symlink(outside, root + "/out1");        // two links to one folder outside
  fs::create_symlink(outside, root + "/sub/out2");
  // nobody must be able to reach the tree but not the locked folder.
  for (const std::string& path : {dir.Path(), root, root + "/sub", outside}) chmod(path.c_str(), 0755);
  for (const std::string& path : {root + "/a.txt", root + "/sub/s.txt", outside + "/o.txt"})
    chmod(path.c_str(), 0644);
  // Mode 0 keeps nobody from listing this folder; root could still read it.
  chmod((root + "/locked").c_str(), 0);

  const TPathSet files = FilesFoundAsNobody(root);
  // Exactly three files: a.txt, sub/s.txt, and o.txt through whichever of the two links is reached
  // first. The loops, the self link, the dangling link and the locked folder add nothing.
  ASSERT_EQ(files.size(), 3u) << ::testing::PrintToString(files);
  EXPECT_EQ(files.count("a.txt"), 1u);
  EXPECT_EQ(files.count("sub/s.txt"), 1u);
  EXPECT_EQ(files.count("out1/o.txt") + files.count("sub/out2/o.txt"), 1u);
}

// A folder left out is never silent: locked ones, and those beyond the descriptors a deep tree needs.
TEST(FileFinder, FoldersThatCannotBeReadAreReportedWithTheirReason) {
  TempDir dir;
  const std::string root = dir / "tree";
  WriteFile(root + "/a.txt", "a");
  WriteFile(root + "/locked/secret.txt", "x");
  std::string deep = root + "/deep";
  // A chain of 40 nested folders, deeper than the descriptor limit set below allows.
  for (int i = 0; i < 40; ++i) deep += "/d";
  WriteFile(deep + "/bottom.txt", "b");
  for (const std::string& path : {dir.Path(), root}) chmod(path.c_str(), 0755);
  chmod((root + "/locked").c_str(), 0);
  const std::optional<std::string> reports = test::RunAsNobody([&root] {
    // With only 24 descriptors, the walk is expected to run out somewhere inside the deep chain.
    const rlimit few{24, 24};
    // If the limit cannot be set, this text makes the final comparison fail visibly.
    if (setrlimit(RLIMIT_NOFILE, &few) != 0) return std::string("no limit");
    TFileFinderObj finder(root, true);
    int locked = 0, tooDeep = 0;
    finder.OnFolderUnreadable = [&](TFileFinderObj&, std::string_view folder, int error) {
      if (folder == root + "/locked/") locked = error;
      // Keeps only the first error reported under deep.
      if (folder.starts_with(root + "/deep/") && tooDeep == 0) tooDeep = error;
    };
    finder.Execute();
    return std::to_string(locked) + " " + std::to_string(tooDeep) + " " +
           std::to_string(finder.Counters().FoldersUnreadable);
  });
  ASSERT_TRUE(reports.has_value());
  // EACCES for the locked folder and EMFILE for the deep chain. The counter of 2 shows that only
  // one deep folder is reported, not every level below it.
  EXPECT_EQ(*reports, std::to_string(EACCES) + " " + std::to_string(EMFILE) + " 2");
}

TEST(FileFinder, LinkToAFileIsAFile) {
  TempDir dir;
  WriteFile(dir / "real.txt", "abc");
  fs::create_symlink("real.txt", dir / "link.txt");
  TFileFinderObj finder(dir.Path(), false);
  // A followed link to a file is collected as a file, next to its target.
  finder.FollowLinks = true;
  std::set<std::string> links;
  finder.OnItemRecord = [&](TFileFinderObj&, std::string_view, bool, const TFinderCounters&, int64_t,
                            const TFinderEntry& entry) {
    if (entry.IsLink) links.emplace(entry.Name);
    // The record of a link gives the size of the target: 3 bytes.
    EXPECT_EQ(entry.Size, 3);
  };
  ASSERT_TRUE(finder.Execute());
  EXPECT_EQ(Relative(finder.Files, dir.Path()), (TPathSet{"real.txt", "link.txt"}));
  EXPECT_EQ(links, std::set<std::string>{"link.txt"});
}

// Links found in the tree are skipped unless followed; a root that is a link is always entered.
TEST(FileFinder, FoundLinksAreFollowedOnlyWhenAsked) {
  // Links are skipped unless FollowLinks is set, but a root that is itself a link is always
  // entered.
  TempDir dir;
  const std::string root = dir / "tree";
  WriteFile(root + "/a.txt", "a");
  WriteFile(root + "/sub/s.txt", "s");
  WriteFile(dir / "outside/o.txt", "o");
  WriteFile(dir / "outside/deep/d.txt", "d");
  fs::create_symlink("../outside/o.txt", root + "/file-link.txt");
  fs::create_symlink("../outside/deep", root + "/folder-link");
  // sub/loop points back to the tree itself.
  fs::create_symlink("..", root + "/sub/loop");
  fs::create_symlink("tree", dir / "root-link");
  const struct {
    const char* label;
    const char* start;
    bool follow;
    TPathSet files, folders;
    // With links followed, sub/loop is listed as a folder, but its contents are not walked again,
    // so no file appears twice: 3 folders and 4 files.
    TFinderCounters counters;
  } cases[] = {
      {"found links skipped", "tree", false, {"a.txt", "sub/s.txt"}, {"sub"}, {1, 1, 2, 2}},
      {"found links followed, the loop's folder entered once",
       "tree",
       true,
       {"a.txt", "file-link.txt", "folder-link/d.txt", "sub/s.txt"},
       {"sub", "folder-link", "sub/loop"},
       {3, 3, 4, 4}},
      {"the root through a link", "root-link", false, {"a.txt", "sub/s.txt"}, {"sub"}, {1, 1, 2, 2}},
  };
  for (const auto& c : cases) {
    // Tags every failure inside this iteration with the row's label.
    SCOPED_TRACE(c.label);
    TFileFinderObj finder(dir / c.start, true);
    finder.IncludeFolders = true;
    finder.FollowLinks = c.follow;
    ASSERT_TRUE(finder.Execute());
    EXPECT_EQ(Relative(finder.Files, dir / c.start), c.files);
    EXPECT_EQ(Relative(finder.Folders, dir / c.start), c.folders);
    const TFinderCounters& counters = finder.Counters();
    EXPECT_EQ(counters.FoldersFound, c.counters.FoldersFound);
    EXPECT_EQ(counters.FoldersAccepted, c.counters.FoldersAccepted);
    EXPECT_EQ(counters.FilesFound, c.counters.FilesFound);
    EXPECT_EQ(counters.FilesAccepted, c.counters.FilesAccepted);
    // None of these cases may leave a folder unread.
    EXPECT_EQ(counters.FoldersUnreadable, 0);
  }
}

}  // namespace
}  // namespace kalvora
