/*
 * Exercises SaveBytesToFile and TSafeSaveFile, which write the new content apart from the target
 * and make it visible only when committed. The tests check the bytes, the kept mode, owner and
 * extended attributes, how links are followed, the result codes and error reasons of refused
 * saves, and that no ".kvtmp-" file is left behind. Steps that only a whole process can take
 * (another user, a file size limit, a small tmpfs in a private mount namespace) run in a forked
 * child that reports through its exit code, with kChildSkip turning a setup the system refuses
 * into a skipped test. A TSafeSaveFile is used as Prepare, then Write one or more times,
 * optionally Close, then Commit, or else Abort or destruction.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "core/common/SafeSave.h"
#include "tests/convert/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;
namespace fs = std::filesystem;

// The exit code a child returns when the system refuses its setup, such as a namespace, a mount or
// a resource limit; it is kept apart from the small codes the children otherwise return.
constexpr int kChildSkip = 77;

// Walks folder at any depth and collects every path whose file name contains ".kvtmp-", the marker
// of the save's temporary names. A missing or unreadable folder ends the walk quietly and returns
// what was found so far, so an empty result can also come from an error.
std::vector<std::string> TempFilesBelow(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  // The error_code forms of the constructor and of increment keep a vanishing entry or a
  // permission error from throwing.
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().find(".kvtmp-") != std::string::npos) found.push_back(it->path());
  }
  return found;
}

// Returns the stat of path and records a non-fatal failure if stat fails; the struct is then left
// zeroed, so the comparisons that follow still run.
struct stat StatOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
  return st;
}

TEST(SafeSave, WritesExactBytesAndLeavesNoTemporaryFile) {
  struct Case {
    const char* what;
    std::string name;
    std::optional<std::string> old;
    std::string bytes;
  } cases[] = {
      {"new file", "new.txt", std::nullopt, "hello"},
      {"missing folders are created", "a/b/c/new.txt", std::nullopt, "x"},
      {"longer file replaced by a shorter one", "f.txt", "old content that is longer", "new"},
      {"empty content", "e.txt", "old", ""},
      {"every kind of byte", "bin.dat", std::nullopt, std::string("\0\xFF\r\n\x1A", 5)},
      {"name too long for a temporary name of the same length", std::string(250, 'n'), "old", "x"},
      {"UTF-8 name", "caf\xC3\xA9 \xE2\x82\xAC.txt", "old", "x"},
  };
  // Each case gets its own TempDir, so an old file exists only when the case supplies one.
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir / c.name;
    // The case with the 250-character name leaves no room for a temporary name that is the
    // target's name with more added, as its description says, yet the save must still succeed.
    if (c.old) WriteFile(path, *c.old);
    EXPECT_EQ(SaveBytesToFile(path, c.bytes), TSaveResult::Ok) << c.what;
    EXPECT_EQ(ReadFile(path), c.bytes) << c.what;
    // Comparing against an empty vector prints any leftover temporary paths when the check fails.
    EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{}) << c.what;
  }
}

// Replacing a file gives it a new inode, so the save must carry the mode, owner, group and the
// user extended attribute over to the new file.
TEST(SafeSave, KeepsModeOwnerGroupAndExtendedAttributes) {
  TempDir dir;
  const std::string path = dir / "kept.txt";
  WriteFile(path, "old");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  // Only root can give the file away; for any other user the owner stays the caller, and the
  // before and after comparison still applies.
  if (geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  }
  // Where the file system refuses user extended attributes, setxattr fails and the attribute check
  // below is skipped rather than failed.
  const bool xattrs = setxattr(path.c_str(), "user.kalvora", "v1", 2, 0) == 0;
  const struct stat before = StatOf(path);

  ASSERT_EQ(SaveBytesToFile(path, "new"), TSaveResult::Ok);
  const struct stat after = StatOf(path);
  EXPECT_NE(after.st_ino, before.st_ino);  // replaced, not rewritten in place
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (xattrs) {
    char value[8] = {};
    // getxattr returns the value's length, 2; the buffer was zeroed beforehand, so EXPECT_STREQ
    // finds a terminator after "v1".
    EXPECT_EQ(getxattr(path.c_str(), "user.kalvora", value, sizeof value), 2);
    EXPECT_STREQ(value, "v1");
  }

  // A new file gets the usual mode, not the private one of the temporary file.
  const mode_t mask = umask(022);
  // The umask can only be read by setting it, so it is set and at once restored; the value set
  // briefly does not matter, because the old mask is back before the save.
  umask(mask);
  ASSERT_EQ(SaveBytesToFile(dir / "fresh.txt", "x"), TSaveResult::Ok);
  // With a mask of 022 the expected mode is 0666 & ~022 = 0644; the & 07777 drops the file-type
  // bits that st_mode also holds.
  EXPECT_EQ(StatOf(dir / "fresh.txt").st_mode & 07777, 0666 & ~mask);
}

TEST(SafeSave, ALinkAsTargetReplacesWhatItPointsTo) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, text ("/..." is below the folder)
    std::string written;                                     // the file that receives the bytes
  } cases[] = {
      {"relative link", {{"link", "real.txt"}}, "real.txt"},
      {"link into a subfolder", {{"link", "sub/real.txt"}}, "sub/real.txt"},
      {"chain of links", {{"link", "middle"}, {"middle", "sub/real.txt"}}, "sub/real.txt"},
      {"dangling link into a missing folder", {{"link", "new/made.txt"}}, "new/made.txt"},
      {"absolute link", {{"link", "/real.txt"}}, "real.txt"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // Every case except the dangling link gets an existing file to write over; find("new/") != 0
    // means the path does not start with "new/".
    if (c.written.find("new/") != 0) WriteFile(dir / c.written, "old");
    for (const auto& [name, text] : c.links) {
      // A leading '/' in a link text is taken relative to the folder and made absolute by
      // prefixing dir.Path(): "/real.txt" becomes the folder's real.txt.
      const std::string target = text.front() == '/' ? dir.Path() + text : text;
      ASSERT_EQ(symlink(target.c_str(), (dir / name).c_str()), 0) << c.what;
    }
    // The save always targets "link"; in the chain case it resolves link to middle, and middle to
    // sub/real.txt.
    ASSERT_EQ(SaveBytesToFile(dir / "link", "new"), TSaveResult::Ok) << c.what;
    EXPECT_EQ(ReadFile(dir / c.written), "new") << c.what;
    // Each link must still be a link afterwards: the bytes went to the file at the end of the
    // chain, not to a new file put in the link's place.
    for (const auto& [name, text] : c.links)
      EXPECT_TRUE(fs::is_symlink(dir / name)) << c.what << ": " << name;
    EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{}) << c.what;
  }
}

TEST(SafeSave, RefusedTargetsStayAsTheyWere) {
  struct Case {
    const char* what;
    const char* target;
    TSaveResult expected;
  } cases[] = {
      {"read-only file (also for root)", "readonly.txt", TSaveResult::NotWritable},
      {"a folder", "folder", TSaveResult::NotWritable},
      {"folder part is a file", "plain.txt/x.txt", TSaveResult::FolderFailed},
      {"empty name", "missing/", TSaveResult::CreateFailed},
  };
  // The read-only file, the plain file and the folder are created in every round, so each case
  // also checks that a refused save left all three as they were.
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "readonly.txt", "old");
    // Root passes the kernel's permission checks, so the NotWritable that the read-only case
    // expects for root as well must come from the save's own look at the mode bits.
    ASSERT_EQ(chmod((dir / "readonly.txt").c_str(), 0444), 0);
    WriteFile(dir / "plain.txt", "old");
    fs::create_directory(dir / "folder");
    // "plain.txt/x.txt" needs plain.txt to be a folder, which gives FolderFailed; "missing/" ends
    // in an empty file name, which gives CreateFailed.
    EXPECT_EQ(SaveBytesToFile(dir / c.target, "new"), c.expected) << c.what;
    EXPECT_EQ(ReadFile(dir / "readonly.txt"), "old") << c.what;
    EXPECT_EQ(ReadFile(dir / "plain.txt"), "old") << c.what;
    EXPECT_TRUE(fs::is_directory(dir / "folder")) << c.what;
    EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{}) << c.what;
  }
}

TEST(SafeSave, UnprivilegedUserCannotReplaceProtectedFiles) {
  struct Case {
    const char* what;
    mode_t folderMode;
    mode_t fileMode;
    TSaveResult expected;
  } cases[] = {
      {"writable file in a read-only folder", 0555, 0666, TSaveResult::CreateFailed},
      {"own read-only file in a writable folder", 0777, 0444, TSaveResult::NotWritable},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string folder = dir / "f";
    const std::string path = folder + "/t.txt";
    WriteFile(path, "old");
    // As root, the file is given to nobody, so the child that runs as nobody owns it; under any
    // other user the caller already owns it.
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      ASSERT_NE(nobody, nullptr);
      ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    // The TempDir is opened to 0755 so that nobody can reach the folder inside it.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);

    // The save result crosses the process boundary as the child's exit code, so the TSaveResult
    // values compared here must fit in 0 to 125.
    const int rc = test::RunUnprivileged([&] { return static_cast<int>(SaveBytesToFile(path, "new")); });
    // kChildCannotSwitchUser lies above that range, so it can only mean that the switch to nobody
    // failed.
    if (rc == test::kChildCannotSwitchUser) GTEST_SKIP() << "cannot switch to the user nobody";
    // A read-only folder leaves no way to create a new file beside the target, which gives
    // CreateFailed; the user's own 0444 file gives NotWritable even though its owner could change
    // its mode.
    EXPECT_EQ(rc, static_cast<int>(c.expected)) << c.what;
    EXPECT_EQ(ReadFile(path), "old") << c.what;
    EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{}) << c.what;
  }
}

TEST(SafeSave, AFileWithMoreLinksOrAnotherOwnerKeepsItsIdentity) {
  struct Case {
    const char* what;
    bool secondLink;
    bool otherOwner;  // saved by the user nobody, the file belongs to root
  } cases[] = {
      {"second hard link", true, false},
      {"another user's writable file", false, true},
      {"both", true, true},
  };
  for (const auto& c : cases) {
    // Only root can create a file owned by one user and saved by another, so that case is dropped
    // for any other user.
    if (c.otherOwner && geteuid() != 0) continue;  // only root can make such a file
    TempDir dir;
    const std::string folder = dir / "f";
    const std::string path = folder + "/t.txt";
    WriteFile(path, "the old content");
    if (c.secondLink) {
      // A second hard link means a rename would separate the two names, so the new content has to
      // go into the existing inode.
      ASSERT_EQ(link(path.c_str(), (folder + "/other").c_str()), 0);
    }
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
    // With mode 0646, others (nobody among them) may write the file while root stays its owner; a
    // replacement would create a file owned by nobody, which the identity checks below rule out.
    ASSERT_EQ(chmod(path.c_str(), 0646), 0);
    const struct stat before = StatOf(path);

    const auto save = [&] { return static_cast<int>(SaveBytesToFile(path, "new")); };
    // Only the cases with another owner need the child; the others save in this process.
    const int rc = c.otherOwner ? test::RunUnprivileged(save) : save();
    if (rc == test::kChildCannotSwitchUser) GTEST_SKIP() << "cannot switch to the user nobody";
    EXPECT_EQ(rc, static_cast<int>(TSaveResult::Ok)) << c.what;
    EXPECT_EQ(ReadFile(path), "new") << c.what;
    if (c.secondLink) {
      EXPECT_EQ(ReadFile(folder + "/other"), "new") << c.what;
    }
    const struct stat after = StatOf(path);
    // The same inode, link count, owner, group and mode show that the content was rewritten in
    // place rather than replaced.
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
    EXPECT_EQ(after.st_nlink, before.st_nlink) << c.what;
    EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
    EXPECT_EQ(after.st_gid, before.st_gid) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{}) << c.what;
  }
}

TEST(SafeSave, ACopyOverALinkedFileThatFailsKeepsTheCompleteContentBeside) {
  TempDir dir;
  const std::string mountPoint = dir / "small";
  fs::create_directory(mountPoint);
  const std::string path = mountPoint + "/t.txt";
  // 40 << 10 is 40 KiB of new content against 8 << 10, 8 KiB, of old content in a 64 KiB tmpfs:
  // the old and new side by side take 48 KiB, but holding the 40 KiB copy while growing the linked
  // file to 40 KiB would take 80 KiB, so the commit has to fail.
  const std::string content(40 << 10, 'n');
  // The values 0 to 4 are the child's exit codes, spelled out in the failure message at the end.
  enum { kPassed, kCommitted, kNoCopyKept, kCopyWrong, kIdentityLost };
  const int rc = test::RunInChild([&] {
    // unshare(CLONE_NEWNS) gives the child its own mount namespace, and remounting / recursively
    // as private keeps the tmpfs mount from reaching the rest of the system; the mount ends with
    // the child.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      return kChildSkip;
    WriteFile(path, std::string(8 << 10, 'o'));
    if (link(path.c_str(), (mountPoint + "/other").c_str()) != 0) return kChildSkip;
    const struct stat before = StatOf(path);
    // Room for the new content beside the old one, not for the old file grown to it.
    TSafeSaveFile file;
    if (file.Prepare(path) != TSaveResult::Ok || file.Write(content) != TSaveResult::Ok) return kChildSkip;
    // A successful commit means the file system had room after all, so the setup did not test what
    // it should.
    if (file.Commit(TSaveSync::Each) == TSaveResult::Ok) return int{kCommitted};
    // After the failed commit, KeptCopy names the file beside the target that holds the complete
    // new content; it must exist and hold exactly those bytes.
    if (file.KeptCopy().empty() || !fs::exists(file.KeptCopy())) return int{kNoCopyKept};
    if (ReadFile(file.KeptCopy()) != content) return int{kCopyWrong};
    // The target keeps its inode: even on failure, the linked file is not replaced.
    return StatOf(path).st_ino == before.st_ino ? int{kPassed} : int{kIdentityLost};
  });
  if (rc == kChildSkip) GTEST_SKIP() << "no permission to mount a file system in a private namespace";
  EXPECT_EQ(rc, kPassed) << "1 committed, 2 no copy kept, 3 copy wrong, 4 the file lost its identity";
}

TEST(SafeSave, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
  // A process id that names no process any more: a child that has ended and been waited for.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  // The names end in "-<pid>-" and six characters; a file is removed only in that exact shape,
  // with a leading dot and the pid of a process that has ended.
  const std::string dead = std::to_string(child);
  const std::string alive = std::to_string(getpid());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".a.txt.kvtmp-" + dead + "-AbC123", true},
      {".a.txt.kvtmp-" + alive + "-AbC123", false},
      {".a.txt.kvtmp-1-AbC123", false},              // a running process
      {".a.txt.kvtmp-" + dead + "-AbC12", false},    // not the pattern
      {".a.txt.kvtmp-AbC123", false},                // no process id
      {"a.txt.kvtmp-" + dead + "-AbC123", false},    // not hidden
      {".a.txt.kvtmp-" + dead + "x-AbC123", false},  // not a number
  };
  TempDir dir;
  for (const auto& c : cases) WriteFile(dir / c.name, "x");
  // A folder that matches the pattern must survive: only files are removed.
  fs::create_directory(dir / (".d.kvtmp-" + dead + "-AbC123"));
  RemoveStaleTemporaryFiles(dir.Path());
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::is_directory(dir / (".d.kvtmp-" + dead + "-AbC123")));
}

TEST(SafeSave, FullFileSystemFailsAndKeepsTheOldFile) {
  TempDir dir;
  const std::string mountPoint = dir / "small";
  fs::create_directory(mountPoint);
  const std::string path = mountPoint + "/t.txt";
  // 8 KiB of old content fits the 64 KiB tmpfs, while the 1 << 20 bytes (1 MiB) of new content
  // cannot, so the write has to fail.
  const std::string old(8192, 'o');
  enum { kPassed, kSaved, kOldChanged, kTempLeft, kOtherResult };
  // The small file system lives in the child's own mount namespace and ends with it, so the
  // child checks the outcome itself.
  const int rc = test::RunInChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
      return kChildSkip;
    WriteFile(path, old);
    // If the setup could not even store the old bytes, the test cannot judge the save and skips.
    if (ReadFile(path) != old) return kChildSkip;
    const TSaveResult result = SaveBytesToFile(path, std::string(size_t{1} << 20, 'n'));
    if (result == TSaveResult::Ok) return int{kSaved};
    if (ReadFile(path) != old) return int{kOldChanged};
    if (!TempFilesBelow(mountPoint).empty()) return int{kTempLeft};
    // The checks go from the worst outcome down: saved anyway, old file changed, temporary file
    // left, and only then the kind of failure.
    return result == TSaveResult::WriteFailed ? int{kPassed} : int{kOtherResult};
  });
  if (rc == kChildSkip) GTEST_SKIP() << "no permission to mount a file system in a private namespace";
  EXPECT_EQ(rc, kPassed) << "1 saved, 2 old file changed, 3 temporary file left, 4 unexpected result";
}

TEST(SafeSave, FileSizeLimitFailsAndKeepsTheOldFile) {
  TempDir dir;
  const std::string path = dir / "t.txt";
  WriteFile(path, "old");
  const int rc = test::RunInChild([&] {
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; getting
    // WriteFailed rather than -1 shows the signal did not end the child.
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kChildSkip;
    return static_cast<int>(SaveBytesToFile(path, std::string(65536, 'n')));
  });
  // Unlike the mount tests, failing to set the limit counts as a test failure rather than a skip.
  ASSERT_NE(rc, kChildSkip);
  EXPECT_EQ(rc, static_cast<int>(TSaveResult::WriteFailed)) << "-1: the child was killed";
  EXPECT_EQ(ReadFile(path), "old");
  EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{});
}

TEST(SafeSave, ANewFileThatIsNotCompletedLeavesNothingBehind) {
  enum THow { kSizeLimitHalfWay, kAbandoned, kAborted };
  const struct {
    const char* what;
    const char* name;
    THow how;
  } cases[] = {
      {"write beyond the size limit", "limit.txt", kSizeLimitHalfWay},
      {"dropped before the commit", "dropped.txt", kAbandoned},
      {"aborted in a new folder", "sub/aborted.txt", kAborted},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir / c.name;
    const int rc = test::RunInChild([&] {
      TSafeSaveFile file;
      // ReplacesExisting is false for a target that does not exist yet; the exit codes 1 to 6 tell
      // which step went wrong.
      if (file.Prepare(path) != TSaveResult::Ok || file.ReplacesExisting()) return 1;
      if (file.Write("first part ") != TSaveResult::Ok) return 2;
      // Until the commit the final name holds nothing a kill could leave half written.
      if (fs::exists(path)) return 6;
      switch (c.how) {
        case kSizeLimitHalfWay: {
          const rlimit limit{4096, 4096};
          if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kChildSkip;
          // With a 4096-byte limit, the 65536-byte write fails partway, and the child then returns
          // while the save is still open.
          return file.Write(std::string(65536, 'n')) == TSaveResult::WriteFailed ? 0 : 3;
        }
        case kAbandoned:
          // Returning ends the lambda, which destroys file without a commit; its destructor must
          // leave nothing behind, as the parent's checks confirm.
          return 0;
        case kAborted:
          file.Abort();
          // After Abort there is nothing left to commit, and Commit answers WriteFailed.
          return file.Commit(TSaveSync::Each) == TSaveResult::WriteFailed ? 0 : 4;
      }
      return 5;
    });
    ASSERT_NE(rc, kChildSkip) << c.what;
    EXPECT_EQ(rc, 0) << c.what;
    // These checks run in the parent after the child has ended, so they also cover what the
    // child's exit left behind.
    EXPECT_FALSE(fs::exists(path)) << c.what;
    EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{}) << c.what;
  }
}

// A new file has no name at all until it is complete: nothing is there for a kill to leave.
TEST(SafeSave, ANewFileGetsItsNameOnlyWhenComplete) {
  TempDir dir;
  const std::string path = dir / "new.txt";
  TSafeSaveFile file;
  ASSERT_EQ(file.Prepare(path), TSaveResult::Ok);
  ASSERT_EQ(file.Write("complete"), TSaveResult::Ok);
  EXPECT_TRUE(fs::is_empty(dir.Path()));
  // Only the commit gives the file its name; until then the folder stayed empty.
  ASSERT_EQ(file.Commit(TSaveSync::Each), TSaveResult::Ok);
  EXPECT_EQ(ReadFile(path), "complete");

  // What appeared at the name meanwhile stays.
  const std::string taken = dir / "taken.txt";
  // The same object is reused: Prepare starts a new save after a completed one.
  ASSERT_EQ(file.Prepare(taken), TSaveResult::Ok);
  ASSERT_EQ(file.Write("mine"), TSaveResult::Ok);
  // Another writer creates the name between Prepare and Commit; the commit refuses with
  // RenameFailed and EEXIST instead of writing over it.
  WriteFile(taken, "theirs");
  EXPECT_EQ(file.Commit(TSaveSync::Each), TSaveResult::RenameFailed);
  EXPECT_EQ(file.Error(), EEXIST);
  EXPECT_EQ(ReadFile(taken), "theirs");
  // Taken for new without a look, a file that is there is not replaced either.
  file.AssumeNew();
  ASSERT_EQ(file.Prepare(taken), TSaveResult::Ok);
  EXPECT_FALSE(file.ReplacesExisting());
  ASSERT_EQ(file.Write("mine"), TSaveResult::Ok);
  EXPECT_EQ(file.Commit(TSaveSync::Each), TSaveResult::RenameFailed);
  EXPECT_EQ(ReadFile(taken), "theirs");

  // Closed early to wait for a group, it waits under a temporary name.
  const std::string grouped = dir / "grouped.txt";
  ASSERT_EQ(file.Prepare(grouped), TSaveResult::Ok);
  ASSERT_EQ(file.Write("grouped"), TSaveResult::Ok);
  // Close with TSaveSync::Caller finishes writing ahead of the commit; the file then waits under
  // exactly one ".kvtmp-" name until Commit gives it its own.
  ASSERT_EQ(file.Close(TSaveSync::Caller), TSaveResult::Ok);
  EXPECT_EQ(TempFilesBelow(dir.Path()).size(), 1u);
  ASSERT_EQ(file.Commit(TSaveSync::Caller), TSaveResult::Ok);
  EXPECT_EQ(ReadFile(grouped), "grouped");
  EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{});
}

// Past a few hundred new files waiting at once, the rest wait under temporary names.
TEST(SafeSave, ManyNewFilesWaitingAtOnceAllArrive) {
  TempDir dir;
  // 400 saves are open at once, enough that some of them wait under temporary names, as the next
  // check confirms.
  std::vector<TSafeSaveFile> files(400);
  for (size_t i = 0; i < files.size(); ++i) {
    ASSERT_EQ(files[i].Prepare(dir / (std::to_string(i) + ".txt")), TSaveResult::Ok) << i;
    ASSERT_EQ(files[i].Write(std::to_string(i)), TSaveResult::Ok) << i;
  }
  EXPECT_FALSE(TempFilesBelow(dir.Path()).empty());
  for (size_t i = 0; i < files.size(); ++i) ASSERT_EQ(files[i].Commit(TSaveSync::Each), TSaveResult::Ok) << i;
  // Every 57th file is read back: 0, 57, and so on up to 399, eight files including the last.
  for (size_t i = 0; i < files.size(); i += 57)
    EXPECT_EQ(ReadFile(dir / (std::to_string(i) + ".txt")), std::to_string(i));
  EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{});
}

// The replaced file's content is let go where the caller chooses: until then a descriptor holds it.
TEST(SafeSave, TheReplacedFileIsHeldUntilLetGo) {
  TempDir dir;
  const std::string path = dir / "f.txt";
  WriteFile(path, "old");
  const ino_t old = StatOf(path).st_ino;
  TSafeSaveFile file;
  ASSERT_EQ(file.Prepare(path), TSaveResult::Ok);
  ASSERT_EQ(file.Write("new"), TSaveResult::Ok);
  ASSERT_EQ(file.Commit(TSaveSync::Each), TSaveResult::Ok);
  // TakeReplaced hands over the descriptor that still holds the old inode, now with no name (link
  // count 0); a second call gives -1 because the caller owns it now.
  const int hold = file.TakeReplaced();
  ASSERT_GE(hold, 0);
  struct stat held {};
  ASSERT_EQ(fstat(hold, &held), 0);
  EXPECT_EQ(held.st_ino, old);
  EXPECT_EQ(held.st_nlink, 0u);
  EXPECT_EQ(file.TakeReplaced(), -1);
  // Closing the descriptor is up to the caller, and it lets go of the old content.
  close(hold);
  EXPECT_EQ(ReadFile(path), "new");

  ASSERT_EQ(file.Prepare(dir / "new.txt"), TSaveResult::Ok);
  ASSERT_EQ(file.Write("x"), TSaveResult::Ok);
  ASSERT_EQ(file.Commit(TSaveSync::Each), TSaveResult::Ok);
  // A save that created a new file has nothing to hand over.
  EXPECT_EQ(file.TakeReplaced(), -1) << "a new file replaced nothing";
}

TEST(SafeSave, GroupedSavesAndAbandonedSaves) {
  TempDir dir;
  WriteFile(dir / "a.txt", "old a");
  WriteFile(dir / "c.txt", "old c");
  {
    TSafeSaveFile a, b, c;
    ASSERT_EQ(a.Prepare(dir / "a.txt"), TSaveResult::Ok);
    // b goes into a folder that does not exist yet, so it is the new file among the three.
    ASSERT_EQ(b.Prepare(dir / "sub/b.txt"), TSaveResult::Ok);
    ASSERT_EQ(c.Prepare(dir / "c.txt"), TSaveResult::Ok);
    EXPECT_TRUE(a.ReplacesExisting());
    EXPECT_FALSE(b.ReplacesExisting());
    ASSERT_EQ(a.Write("new "), TSaveResult::Ok);
    ASSERT_EQ(a.Write("a"), TSaveResult::Ok);
    ASSERT_EQ(b.Write("new b"), TSaveResult::Ok);
    ASSERT_EQ(c.Write("new c"), TSaveResult::Ok);
    EXPECT_EQ(ReadFile(dir / "a.txt"), "old a");  // nothing visible before the commit
    // The commits use TSaveSync::Caller, so syncing is left to these two calls for the whole
    // group, once before the commits and once after.
    EXPECT_TRUE(SyncFileSystemOf(dir.Path()));
    EXPECT_EQ(a.Commit(TSaveSync::Caller), TSaveResult::Ok);
    EXPECT_EQ(b.Commit(TSaveSync::Caller), TSaveResult::Ok);
    EXPECT_TRUE(SyncFileSystemOf(dir.Path()));
    // c is dropped without a commit
  }
  EXPECT_EQ(ReadFile(dir / "a.txt"), "new a");
  EXPECT_EQ(ReadFile(dir / "sub/b.txt"), "new b");
  EXPECT_EQ(ReadFile(dir / "c.txt"), "old c");
  EXPECT_EQ(TempFilesBelow(dir.Path()), std::vector<std::string>{});
}

// The report of a failed file names the system's reason; the save keeps it past its clean-up.
TEST(SafeSave, AFailureKeepsTheReasonTheSystemGave) {
  TempDir dir;
  WriteFile(dir / "readonly.txt", "old");
  ASSERT_EQ(chmod((dir / "readonly.txt").c_str(), 0444), 0);
  WriteFile(dir / "plain.txt", "old");
  fs::create_directory(dir / "folder");
  const struct {
    const char* target;
    int error;
  } cases[] = {{"readonly.txt", EACCES}, {"folder", EISDIR}, {"plain.txt/x.txt", ENOTDIR}};
  for (const auto& c : cases) {
    TSafeSaveFile file;
    EXPECT_NE(file.Prepare(dir / c.target), TSaveResult::Ok) << c.target;
    EXPECT_EQ(file.Error(), c.error) << c.target;
  }
  TSafeSaveFile file;
  ASSERT_EQ(file.Prepare(dir / "new.txt"), TSaveResult::Ok);
  // A successful Prepare reports no error, 0.
  EXPECT_EQ(file.Error(), 0);
  const std::string path = dir / "t.txt";
  WriteFile(path, "old");
  const int rc = test::RunInChild([&] {
    const rlimit limit{4096, 4096};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return kChildSkip;
    TSafeSaveFile big;
    if (big.Prepare(path) != TSaveResult::Ok) return 1;
    // A write past the 4096-byte limit must fail with WriteFailed and keep EFBIG, the errno of a
    // write beyond RLIMIT_FSIZE.
    return big.Write(std::string(65536, 'n')) == TSaveResult::WriteFailed && big.Error() == EFBIG ? 0 : 2;
  });
  ASSERT_NE(rc, kChildSkip);
  EXPECT_EQ(rc, 0) << "1: not prepared, 2: another result or reason";
}

}  // namespace
}  // namespace kalvora
