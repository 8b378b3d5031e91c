/*
 * Tests TConversionRun, which converts each job through converter_ and reports it through a done
 * callback (item, status, failure reason) and an open callback. A job that replaces an existing
 * file waits in a pending group, and is written and reported only when Flush is called, the group
 * fills, or a later job touches one of its files. A new target that deletes nothing is written at
 * once. Abandon rolls the group back. The checks cover status order, bytes on disk, links, group
 * sizes and leftover temporary files.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/app/ConversionRun.h"
#include "tests/app/TemporaryFiles.h"
#include "tests/convert/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;
using test::FileExists;
using test::NoTemporaryFilesIn;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class ConversionRunTest : public testing::Test {
 protected:
  // run_ is declared after converter_ and the vectors, so its callbacks capture members that
  // already exist. done_ records every report in call order. failures_ records only reports that
  // carry a reason.
  ConversionRunTest()
      : run_(
            converter_,
            [this](const TConversionJob& job, int32_t status) {
              done_.emplace_back(job.Item, status);
              if (!job.Failure.empty())
                failures_.push_back(std::filesystem::path(job.Source).filename().string() + ": " +
                                    job.Failure);
            },
            [this](const std::string& path) { opened_.push_back(path); }) {
    // Tests expect LF output unless they change this setting. Test 124 shows the setting is read
    // at each Convert call.
    converter_.LineBreakWrite = lbLF;
  }

  TConversionJob Job(TItemId item, std::string_view source, std::string_view target,
                     bool deleteSource = false, bool open = false) {
    // The fields go in aggregate order: item, source, target, delete-source flag, open flag. Both
    // paths sit under the temporary folder.
    return {item, dir_ / source, dir_ / target, deleteSource, open};
  }

  TempDir dir_;
  TTextConverterObj converter_;
  std::vector<std::pair<TItemId, int32_t>> done_;
  std::vector<std::string> failures_;  // "name: reason" of each failure that gives one
  TStrArray opened_;
  TConversionRun run_;
};

// Both jobs overwrite their own source, so nothing is written or reported before Flush. Only job 1
// asked to be opened.
TEST_F(ConversionRunTest, ReplacedFilesWaitForTheGroupThenAllArrive) {
  WriteFile(dir_ / "a.txt", "a\r\n");
  WriteFile(dir_ / "b.txt", "b\r\n");
  run_.Convert(Job(0, "a.txt", "a.txt"));
  run_.Convert(Job(1, "b.txt", "b.txt", false, true));
  EXPECT_EQ(run_.PendingCount(), 2u);
  EXPECT_TRUE(done_.empty());
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), "a\r\n");  // still the old content
  run_.Flush();
  EXPECT_EQ(done_, (std::vector<std::pair<TItemId, int32_t>>{{0, fsModified}, {1, fsModified}}));
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), "a\n");
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), "b\n");
  EXPECT_EQ(opened_, TStrArray{dir_ / "b.txt"});
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

TEST_F(ConversionRunTest, StatusesTellWhatHappenedToTheBytesAndFailuresSayWhy) {
  WriteFile(dir_ / "changed.txt", "a\r\n");
  WriteFile(dir_ / "same.txt", "a\n");
  // Two byte-order-mark bytes, then three more: the odd count ends mid-character. The s suffix
  // keeps the embedded zero.
  WriteFile(dir_ / "cut.txt",
            "\xFF\xFE"
            "a\0\n"s);
  const auto sameBefore = std::filesystem::last_write_time(dir_ / "same.txt");
  run_.Convert(Job(0, "changed.txt", "changed.txt"));
  // Changing the source after it was read but before the group is written makes the group refuse
  // it with fsLoadingFailed. Jobs 1 and 2 are reported first because they never join the group.
  std::ofstream(dir_ / "changed.txt", std::ios::app) << "appended meanwhile\r\n";
  run_.Convert(Job(1, "same.txt", "same.txt"));
  run_.Convert(Job(2, "cut.txt", "cut.txt"));
  run_.Flush();
  EXPECT_EQ(done_, (std::vector<std::pair<TItemId, int32_t>>{
                       {1, fsNotModified}, {2, fsProcessingFailed}, {0, fsLoadingFailed}}));
  EXPECT_EQ(failures_, (std::vector<std::string>{"cut.txt: ends inside a character",
                                                 "changed.txt: changed while converting; left as the other "
                                                 "process left it"}));
  EXPECT_EQ(ReadFile(dir_ / "changed.txt"), "a\r\nappended meanwhile\r\n");
  // Unchanged bytes are not rewritten, so the modification time stays.
  EXPECT_EQ(std::filesystem::last_write_time(dir_ / "same.txt"), sameBefore);
  EXPECT_EQ(ReadFile(dir_ / "cut.txt"),
            "\xFF\xFE"
            "a\0\n"s);
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

// b.txt shares a.txt's inode. The new bytes must show through b.txt while a.txt keeps the same
// inode.
TEST_F(ConversionRunTest, AHardLinkedFileInAGroupKeepsItsLinks) {
  WriteFile(dir_ / "a.txt", "a\r\n");
  ASSERT_EQ(link((dir_ / "a.txt").c_str(), (dir_ / "b.txt").c_str()), 0);
  const auto inode = [](const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const ino_t before = inode(dir_ / "a.txt");
  run_.Convert(Job(0, "a.txt", "a.txt"));
  run_.Flush();
  EXPECT_EQ(done_, (std::vector<std::pair<TItemId, int32_t>>{{0, fsModified}}));
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), "a\n");
  EXPECT_EQ(inode(dir_ / "a.txt"), before);
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

// out/a.txt does not exist yet, so nothing waits: the folder is made, the file written, reported
// and opened during Convert.
TEST_F(ConversionRunTest, NewFilesThatDeleteNothingArriveAtOnce) {
  WriteFile(dir_ / "a.txt", "a\r\n");
  run_.Convert(Job(0, "a.txt", "out/a.txt", false, true));
  EXPECT_EQ(run_.PendingCount(), 0u);
  EXPECT_EQ(done_, (std::vector<std::pair<TItemId, int32_t>>{{0, fsModified}}));
  EXPECT_EQ(ReadFile(dir_ / "out/a.txt"), "a\n");
  EXPECT_EQ(opened_, TStrArray{dir_ / "out/a.txt"});
}

TEST_F(ConversionRunTest, AFileThatReadsAPendingTargetSeesItsNewContent) {
  // Row 0 writes b.txt, row 1 reads b.txt: one after the other, row 1 converts row 0's result.
  WriteFile(dir_ / "a.txt", "from a\r\n");
  WriteFile(dir_ / "b.txt", "old b\r\n");
  converter_.LineBreakWrite = lbCR;
  // Job 0 writes CR-only breaks into b.txt. Job 1 must read that result, not "old b", so its LF
  // output proves the group was flushed before b.txt was read.
  run_.Convert(Job(0, "a.txt", "b.txt"));
  converter_.LineBreakWrite = lbLF;
  run_.Convert(Job(1, "b.txt", "c.txt"));
  run_.Flush();
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), "from a\r");
  EXPECT_EQ(ReadFile(dir_ / "c.txt"), "from a\n");
}

TEST_F(ConversionRunTest, ATargetThatIsAPendingSourceToDeleteFlushesFirst) {
  // Row 0 converts a.txt into b.txt and deletes a.txt; row 1 then writes a new a.txt, which must stay.
  WriteFile(dir_ / "a.txt", "a\r\n");
  WriteFile(dir_ / "x.txt", "x\r\n");
  run_.Convert(Job(0, "a.txt", "b.txt", true));
  // Without flushing first, deleting a.txt at Flush would remove the file job 1 just wrote.
  run_.Convert(Job(1, "x.txt", "a.txt"));
  run_.Flush();
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), "a\n");
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), "x\n");
}

// Job 1's target is a symlink to its own source, so the source is the target and is kept. Job 2
// cannot save under a regular file, so its source stays.
TEST_F(ConversionRunTest, SourcesAreDeletedOnlyWhenTheTargetIsAnotherStoredFile) {
  WriteFile(dir_ / "new.txt", "n\r\n");
  WriteFile(dir_ / "same.txt", "s\r\n");
  WriteFile(dir_ / "blocker", "a file where a folder is needed");
  WriteFile(dir_ / "failing.txt", "f\r\n");
  std::filesystem::create_symlink(dir_ / "same.txt", dir_ / "link.txt");
  run_.Convert(Job(0, "new.txt", "new-out.txt", true));
  run_.Convert(Job(1, "same.txt", "link.txt", true));
  run_.Convert(Job(2, "failing.txt", "blocker/out.txt", true));
  run_.Flush();
  EXPECT_FALSE(FileExists(dir_ / "new.txt"));
  EXPECT_EQ(ReadFile(dir_ / "new-out.txt"), "n\n");
  EXPECT_EQ(ReadFile(dir_ / "same.txt"), "s\n");  // written through the link, so it is the target
  EXPECT_EQ(ReadFile(dir_ / "failing.txt"), "f\r\n");
  // The failed save flushed the pending group before its second try.
  EXPECT_EQ(done_, (std::vector<std::pair<TItemId, int32_t>>{
                       {0, fsModified}, {1, fsModified}, {2, fsSavingFailed}}));
}

TEST_F(ConversionRunTest, SourcesThatCannotBeReadGetTheirStatusAtOnce) {
  std::filesystem::create_directories(dir_ / "folder.txt");
  run_.Convert(Job(0, "missing.txt", "missing.txt"));
  run_.Convert(Job(1, "folder.txt", "out.txt"));
  // Neither job reaches a group: a missing path gives fsSourceNotFound, and a directory gives
  // fsLoadingFailed, both without Flush.
  EXPECT_EQ(done_, (std::vector<std::pair<TItemId, int32_t>>{{0, fsSourceNotFound}, {1, fsLoadingFailed}}));
}

TEST_F(ConversionRunTest, AbandonRollsBackThePendingGroup) {
  WriteFile(dir_ / "a.txt", "a\r\n");
  WriteFile(dir_ / "b.txt", "b\r\n");
  run_.Convert(Job(0, "a.txt", "a.txt"));
  run_.Convert(Job(1, "b.txt", "out.txt", true));
  // After Abandon, Flush has nothing to report. The source marked for deletion survives and its
  // target is never made.
  run_.Abandon();
  run_.Flush();
  EXPECT_TRUE(done_.empty());
  EXPECT_EQ(ReadFile(dir_ / "a.txt"), "a\r\n");
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), "b\r\n");
  EXPECT_FALSE(FileExists(dir_ / "out.txt"));
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

TEST_F(ConversionRunTest, GroupsGrowFromTheFirstToTheLargest) {
  run_.FirstGroupFiles = 2;
  run_.MaxGroupFiles = 8;
  std::vector<size_t> doneAfter;
  for (int i = 0; i < 24; ++i) {
    const std::string name = std::to_string(i) + ".txt";
    WriteFile(dir_ / name, "x\r\n");
    run_.Convert(Job(i, name, name));
    if (run_.PendingCount() == 0) doneAfter.push_back(done_.size());
  }
  // Group sizes double from 2 up to the cap of 8: 2, 4, 8, 8. So the pending count reaches zero
  // after 2, 6, 14 and 22 reports; the last two files stay pending.
  EXPECT_EQ(doneAfter, (std::vector<size_t>{2, 6, 14, 22}));
}

// 200 files exceed the 64-descriptor limit, so this passes only if the group does not keep one
// descriptor per file open throughout.
TEST_F(ConversionRunTest, AGroupLargerThanTheDescriptorLimitIsWritten) {
  constexpr int kFiles = 200;
  for (int i = 0; i < kFiles; ++i) WriteFile(dir_ / (std::to_string(i) + ".txt"), "x\r\n");
  run_.FirstGroupFiles = kFiles;
  const int rc = test::RunInChild([&] {
    const rlimit limit{64, 64};
    // 2 means the limit could not be set; 1 means a status other than fsModified or a wrong count.
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 2;
    for (int i = 0; i < kFiles; ++i) {
      const std::string name = std::to_string(i) + ".txt";
      run_.Convert(Job(i, name, name));
    }
    run_.Flush();
    for (const auto& [item, status] : done_)
      if (status != fsModified) return 1;
    return done_.size() == kFiles ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
  for (int i = 0; i < kFiles; ++i) EXPECT_EQ(ReadFile(dir_ / (std::to_string(i) + ".txt")), "x\n") << i;
}

// With a cap of 2, the second Convert fills the group and writes it at once. The third file starts
// a new group.
TEST_F(ConversionRunTest, AFullGroupIsFlushedWithoutWaiting) {
  run_.MaxGroupFiles = 2;
  for (const char* name : {"1.txt", "2.txt", "3.txt"}) WriteFile(dir_ / name, "x\r\n");
  run_.Convert(Job(0, "1.txt", "1.txt"));
  run_.Convert(Job(1, "2.txt", "2.txt"));
  EXPECT_EQ(done_.size(), 2u);
  run_.Convert(Job(2, "3.txt", "3.txt"));
  EXPECT_EQ(run_.PendingCount(), 1u);
}

}  // namespace
}  // namespace kalvora
