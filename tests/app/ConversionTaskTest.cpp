#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "core/app/BatchReport.h"
#include "core/app/ConversionTask.h"
#include "tests/app/TemporaryFiles.h"
#include "tests/convert/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::FileExists;
using test::NoTemporaryFilesIn;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

using TStatuses = std::vector<std::pair<TItemId, int32_t>>;

size_t ThreadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

// Every file below the folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? ReadFile(entry.path().string()) : "<folder>";
  return files;
}

class ConversionTaskTest : public testing::Test {
 public:
  // A plan that writes LF line breaks.
  static TRunPlan Plan(std::vector<TConversionJob> jobs) {
    TRunPlan plan;
    plan.Options.WriteLineBreak = TLineBreak{lbLF};
    plan.Jobs = std::move(jobs);
    return plan;
  }

 protected:
  ConversionTaskTest() {
    task_->OnFileStarted = [this](const TConversionJob& job) { started_.push_back(job.Item); };
    task_->OnStatus = [this](const TConversionJob& job, int32_t status) {
      statuses_.emplace_back(job.Item, status);
    };
    task_->OnFinished = [this](bool canceled) {
      finished_ = true;
      canceled_ = canceled;
    };
  }

  TConversionJob Job(TItemId item, std::string_view source, std::string_view target) {
    return {item, dir_ / source, target.empty() ? std::string() : dir_ / target};
  }
  // Ten files "1.txt" to "10.txt" with CR LF, each converted in place (they wait in one group).
  TRunPlan TenInPlace() {
    std::vector<TConversionJob> jobs;
    for (TItemId item = 1; item <= 10; ++item) {
      const std::string name = std::to_string(item) + ".txt";
      WriteFile(dir_ / name, "x\r\n");
      jobs.push_back(Job(item, name, name));
    }
    return Plan(std::move(jobs));
  }
  bool Converted(TItemId item) { return ReadFile(dir_ / (std::to_string(item) + ".txt")) == "x\n"; }

  void RunToEnd(TRunPlan plan) {
    ASSERT_TRUE(task_->Start(std::move(plan)));
    EXPECT_TRUE(task_->Running());
    while (!finished_) dispatcher_.WaitAndProcess(std::chrono::milliseconds(100));
    EXPECT_FALSE(task_->Running());
  }

  TempDir dir_;
  TQueuedUiDispatcher dispatcher_;
  std::unique_ptr<TConversionTask> task_ = std::make_unique<TConversionTask>(dispatcher_);
  std::vector<TItemId> started_;
  TStatuses statuses_;
  bool finished_ = false;
  bool canceled_ = false;
};

TEST_F(ConversionTaskTest, StatusesArriveByItemIdInPlanOrder) {
  WriteFile(dir_ / "a.txt", "a\r\n");
  WriteFile(dir_ / "b.txt", "b\n");
  WriteFile(dir_ / "old.txt", "old");
  // The ids are the list's, not positions; the file replacing another comes last, as it waits for
  // its group.
  RunToEnd(Plan({Job(30, "a.txt", "a-out.txt"), Job(10, "missing.txt", "m-out.txt"), Job(20, "a.txt", ""),
                 Job(40, "b.txt", "old.txt")}));
  EXPECT_EQ(started_, (std::vector<TItemId>{30, 10, 20, 40}));
  EXPECT_EQ(
      statuses_,
      (TStatuses{{30, fsModified}, {10, fsSourceNotFound}, {20, fsInvalidTargetName}, {40, fsNotModified}}));
  EXPECT_FALSE(canceled_);
  EXPECT_EQ(ReadFile(dir_ / "a-out.txt"), "a\n");
  EXPECT_EQ(ReadFile(dir_ / "old.txt"), "b\n");
}

// The questions and what follows them are those of one worker whatever the number of workers
// asked for: a run that asks makes nothing ahead while a question is open.
class AskingConversionTaskTest : public ConversionTaskTest, public testing::WithParamInterface<size_t> {};

INSTANTIATE_TEST_SUITE_P(Workers, AskingConversionTaskTest, testing::Values(size_t{1}, size_t{4}));

TEST_P(AskingConversionTaskTest, CancelStoresTheFilesBegunAndLeavesTheRest) {
  // A cancel given while the fourth file's question is open stops the run inside that file, even
  // with the answer yes; the three files waiting in their group are still stored and reported.
  TRunPlan plan = TenInPlace();
  plan.AskBeforeOverwrite = true;
  plan.Workers = GetParam();
  task_->OnConfirmOverwrite = [this](const std::string& target,
                                     const TConversionTask::TOverwriteAnswer& answer) {
    if (target == dir_ / "4.txt") task_->Cancel();
    answer(true);
  };
  RunToEnd(std::move(plan));
  EXPECT_TRUE(canceled_);
  EXPECT_EQ(statuses_, (TStatuses{{1, fsModified}, {2, fsModified}, {3, fsModified}}));
  for (TItemId item = 1; item <= 10; ++item) EXPECT_EQ(Converted(item), item <= 3) << item;
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

TEST_P(AskingConversionTaskTest, EveryExistingTargetIsAskedAboutTheSourceItselfToo) {
  WriteFile(dir_ / "a.txt", "a\r\n");
  WriteFile(dir_ / "b.txt", "b\r\n");
  WriteFile(dir_ / "c.txt", "c\r\n");
  const std::string mine = "mine\r\n\xff\xfe";
  for (const char* name : {"no.txt", "never.txt", "yes.txt"}) WriteFile(dir_ / name, mine);
  TStrArray asked;
  std::vector<TItemId> shownWhenAsked;  // the file the progress shows while the question is open
  task_->OnConfirmOverwrite = [&](const std::string& target,
                                  const TConversionTask::TOverwriteAnswer& answer) {
    asked.push_back(target);
    shownWhenAsked.push_back(started_.back());
    answer(target == dir_ / "yes.txt" || target == dir_ / "b.txt");
  };
  TRunPlan plan = Plan({Job(1, "a.txt", "no.txt"), Job(2, "missing.txt", "never.txt"),
                        Job(3, "b.txt", "b.txt"), Job(4, "c.txt", "yes.txt"), Job(5, "a.txt", "new.txt")});
  plan.AskBeforeOverwrite = true;
  plan.Workers = GetParam();
  RunToEnd(std::move(plan));
  EXPECT_EQ(asked, (TStrArray{dir_ / "no.txt", dir_ / "b.txt", dir_ / "yes.txt"}));
  EXPECT_EQ(shownWhenAsked, (std::vector<TItemId>{1, 3, 4}));
  // The files replacing others come last, as they wait for their group.
  EXPECT_EQ(
      statuses_,
      (TStatuses{
          {1, fsTargetExists}, {2, fsSourceNotFound}, {5, fsModified}, {3, fsModified}, {4, fsModified}}));
  EXPECT_EQ(ReadFile(dir_ / "no.txt"), mine);
  EXPECT_EQ(ReadFile(dir_ / "never.txt"), mine);
  EXPECT_EQ(ReadFile(dir_ / "b.txt"), "b\n");
  EXPECT_EQ(ReadFile(dir_ / "yes.txt"), "c\n");
  EXPECT_EQ(ReadFile(dir_ / "new.txt"), "a\n");
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

TEST_F(ConversionTaskTest, DestroyingTheTaskMidRunRollsBackAndLeavesNoThread) {
  // A sanitizer's runtime starts a thread of its own with the first thread: let it start first,
  // and a joined thread may still be listed for a moment.
  std::thread([] {}).join();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const size_t threads = ThreadCount();
  // The fourth file's question is never answered: the worker waits there until the task is gone.
  TRunPlan plan = TenInPlace();
  plan.AskBeforeOverwrite = true;
  TConversionTask::TOverwriteAnswer unanswered;
  task_->OnConfirmOverwrite = [&](const std::string& target, TConversionTask::TOverwriteAnswer answer) {
    if (target == dir_ / "4.txt") return void(unanswered = std::move(answer));
    answer(true);
  };
  ASSERT_TRUE(task_->Start(std::move(plan)));
  while (!unanswered) dispatcher_.WaitAndProcess(std::chrono::milliseconds(100));
  task_.reset();
  for (int wait = 0; wait < 100 && ThreadCount() != threads; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ThreadCount(), threads);
  dispatcher_.ProcessPending();  // what the worker posted before it stopped never runs
  EXPECT_TRUE(statuses_.empty());
  EXPECT_FALSE(finished_);
  for (TItemId item = 1; item <= 10; ++item) EXPECT_FALSE(Converted(item)) << item;
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

TEST_F(ConversionTaskTest, DryRunDetectsAndWritesNothing) {
  WriteFile(dir_ / "text.txt", "a\r\nb\r\n");
  WriteFile(dir_ / "binary.dat", std::string("\x01\x02\x00\x03", 4));
  WriteFile(dir_ / "old.txt", "old");
  const auto before = Snapshot(dir_.Path());
  struct TPlanned {
    TItemId Item;
    std::string Target;
    uint32_t CodePage;
    bool Bom;
    uint32_t LineBreak;
    bool operator==(const TPlanned&) const = default;
  };
  std::vector<TPlanned> planned;
  task_->OnPlanned = [&](const TConversionJob& job, uint32_t codePage, bool bom, uint32_t lineBreak) {
    planned.push_back({job.Item, job.Target, codePage, bom, lineBreak});
  };
  TConversionJob binary = Job(2, "binary.dat", "binary-out.dat");
  binary.TextFilesOnly = true;
  TRunPlan plan = Plan({Job(1, "text.txt", "new/text.txt"), binary, Job(3, "missing.txt", "m.txt"),
                        Job(4, "text.txt", ""), Job(5, "text.txt", "old.txt")});
  plan.DryRun = true;
  plan.AskBeforeOverwrite = true;  // nothing is asked: nothing would be replaced yet
  task_->OnConfirmOverwrite = [](const std::string&, const TConversionTask::TOverwriteAnswer& answer) {
    ADD_FAILURE() << "asked";
    answer(true);
  };
  RunToEnd(std::move(plan));
  EXPECT_EQ(planned, (std::vector<TPlanned>{{1, dir_ / "new/text.txt", cpASCII, false, lbCRLF},
                                            {5, dir_ / "old.txt", cpASCII, false, lbCRLF}}));
  EXPECT_EQ(statuses_, (TStatuses{{2, fsNew}, {3, fsSourceNotFound}, {4, fsInvalidTargetName}}));
  EXPECT_EQ(Snapshot(dir_.Path()), before);
}

// Fifty files of every kind of outcome below "mixed/": missing sources, refusals, binary files, no
// target, files already right, in place, new targets opened (in a folder the run makes) or replacing
// others, sources to delete, and sources that an earlier job of the run writes (new, or waiting in a
// group) or a later one (missing when read).
TRunPlan MixedFifty(const TempDir& dir) {
  std::filesystem::remove_all(dir / "mixed");
  std::vector<TConversionJob> jobs;
  for (int i = 0; i < 50; ++i) {
    const std::string n = std::to_string(i);
    const std::string in = "mixed/in/" + n + ".txt";
    const std::string out = "mixed/out/" + n + ".txt";
    const std::string text = "line " + n + "\r\n" + std::string(i * 37 % 300, 'x') + "\r\n";
    TConversionJob job;
    job.Item = static_cast<TItemId>(100 + i);
    job.Source = dir / in;
    job.Target = dir / out;
    switch (i % 10) {
      case 0:  // missing source; a later job makes it
        if (i % 20 == 0) job.Source = dir / ("mixed/made/" + std::to_string(i + 6) + ".txt");
        break;
      case 1:
        WriteFile(dir / in, text);
        job.Refusal = "target of another file of this run";
        break;
      case 2:
        WriteFile(dir / in, std::string("\x01\x00\x02", 3) + text);
        job.TextFilesOnly = true;
        break;
      case 3:
        WriteFile(dir / in, text);
        job.Target.clear();
        break;
      case 4:  // already LF, in place
        WriteFile(dir / in, "lf " + n + "\n");
        job.Target = job.Source;
        break;
      case 5:  // in place: waits in a group
        WriteFile(dir / in, text);
        job.Target = job.Source;
        break;
      case 6:
        WriteFile(dir / in, text);
        if (i % 20 == 6) job.Target = dir / ("mixed/made/" + n + ".txt");
        job.CreateTargetFolder = true;
        job.OpenTarget = true;
        break;
      case 7:
        WriteFile(dir / in, text);
        job.DeleteSource = true;
        break;
      case 8:
        WriteFile(dir / in, text);
        WriteFile(dir / out, "old " + n);
        break;
      case 9:  // reads what an earlier job of the run writes
        job.Source = dir / (i % 20 == 9 ? "mixed/made/" + std::to_string(i - 3)
                                        : "mixed/in/" + std::to_string(i - 4)) +
                     ".txt";
        break;
    }
    jobs.push_back(std::move(job));
  }
  return ConversionTaskTest::Plan(std::move(jobs));
}

TEST_F(ConversionTaskTest, ManyWorkersGiveTheStatusesReportAndBytesOfOne) {
  struct TOutcome {
    std::string Events;  // statuses with their reasons, and files opened, in the order they came
    std::string Report;
    std::map<std::string, std::string> Files;
  };
  const auto runWith = [&](size_t workers) {
    TOutcome outcome;
    char* reportText = nullptr;
    size_t reportSize = 0;
    std::FILE* stream = open_memstream(&reportText, &reportSize);
    {
      TBatchReport report(stream, stream);
      report.Verbose = true;
      report.Start(50, false);
      task_->OnStatus = [&](const TConversionJob& job, int32_t status) {
        outcome.Events += std::to_string(job.Item) + ":" + std::to_string(status) + " " + job.Failure + "\n";
        report.FileDone(job.Source, job.Target, status, job.Refusal.empty() ? job.Failure : job.Refusal,
                        job.Loss);
      };
      task_->OnOpenFile = [&](const std::string& path) { outcome.Events += "open " + path + "\n"; };
      TRunPlan plan = MixedFifty(dir_);
      plan.Workers = workers;
      finished_ = false;
      RunToEnd(std::move(plan));
      report.PrintSummary();
    }
    std::fclose(stream);
    outcome.Report.assign(reportText, reportSize);
    std::free(reportText);
    outcome.Files = Snapshot(dir_ / "mixed");
    EXPECT_TRUE(NoTemporaryFilesIn(dir_ / "mixed"));
    return outcome;
  };
  const TOutcome one = runWith(1);
  for (const int32_t status :
       {fsNew, fsModified, fsNotModified, fsSourceNotFound, fsInvalidTargetName, fsTargetExists})
    EXPECT_NE(one.Events.find(":" + std::to_string(status) + " "), std::string::npos) << status;
  const TOutcome four = runWith(4);
  EXPECT_EQ(four.Events, one.Events);
  EXPECT_EQ(four.Report, one.Report);
  EXPECT_EQ(four.Files, one.Files);
}

TEST_F(ConversionTaskTest, CancelWithManyWorkersLeavesEveryUnreportedFileAsItWas) {
  // A large first file keeps the run busy while the cancel comes; the workers have done some of the
  // following files meanwhile, and stored those new in a folder the run made.
  std::vector<TConversionJob> jobs;
  for (TItemId item = 1; item <= 50; ++item) {
    const std::string name = std::to_string(item) + ".txt";
    WriteFile(dir_ / name, item == 1 ? std::string(8 << 20, 'x') + "\r\n" : "x\r\n");
    // In place, new beside the source, or new in a folder the run makes.
    jobs.push_back(Job(item, name, item % 2 == 0 ? name : (item % 4 == 1 ? "made/" : "new-") + name));
    jobs.back().CreateTargetFolder = true;
  }
  const auto before = Snapshot(dir_.Path());
  TRunPlan plan = Plan(jobs);
  plan.Workers = 4;
  std::map<TItemId, bool> reported;
  task_->OnStatus = [&](const TConversionJob& job, int32_t status) {
    EXPECT_EQ(status, fsModified);
    reported[job.Item] = true;
  };
  ASSERT_TRUE(task_->Start(std::move(plan)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!FileExists(dir_ / "made/5.txt") && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  task_->Cancel();
  while (!finished_) dispatcher_.WaitAndProcess(std::chrono::milliseconds(100));
  EXPECT_TRUE(canceled_);
  EXPECT_TRUE(reported[5]);
  EXPECT_FALSE(reported[50]);
  for (const TConversionJob& job : jobs) {
    if (reported[job.Item]) {
      EXPECT_EQ(ReadFile(job.Target).size() + 1, before.at(job.Source).size()) << job.Target;
    } else {
      EXPECT_EQ(ReadFile(job.Source), before.at(job.Source)) << job.Source;
      if (job.Target != job.Source) {
        EXPECT_FALSE(FileExists(job.Target)) << job.Target;
      }
    }
  }
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

TEST_F(ConversionTaskTest, AJobDoneAgainInItsTurnDoesNotSeeTheNewFileOfALaterOne) {
  // The second job reads a file that only the third makes; its target waits in the first one's
  // group, so it is done again in its turn, after the workers have done the third.
  WriteFile(dir_ / "group.txt", "g\r\n");
  WriteFile(dir_ / "c.txt", "c\r\n");
  TRunPlan plan = Plan(
      {Job(1, "group.txt", "group.txt"), Job(2, "made/c.txt", "group.txt"), Job(3, "c.txt", "made/c.txt")});
  plan.Jobs[2].CreateTargetFolder = true;
  plan.Workers = 4;
  RunToEnd(std::move(plan));
  EXPECT_EQ(statuses_, (TStatuses{{1, fsModified}, {2, fsSourceNotFound}, {3, fsModified}}));
  EXPECT_EQ(ReadFile(dir_ / "group.txt"), "g\n");
  EXPECT_EQ(ReadFile(dir_ / "made/c.txt"), "c\n");
}

TEST_F(ConversionTaskTest, ATargetLinkToAFileAnEarlierJobMakesIsWrittenThroughAsByOneWorker) {
  WriteFile(dir_ / "x.txt", "x\r\n");
  WriteFile(dir_ / "y.txt", "y\r\n");
  std::filesystem::create_directory(dir_ / "out");
  std::filesystem::create_symlink("x.txt", dir_ / "out/y.txt");
  TRunPlan plan = Plan({Job(1, "x.txt", "out/x.txt"), Job(2, "y.txt", "out/y.txt")});
  plan.Workers = 4;
  RunToEnd(std::move(plan));
  EXPECT_EQ(statuses_, (TStatuses{{1, fsModified}, {2, fsModified}}));
  EXPECT_EQ(ReadFile(dir_ / "out/x.txt"), "y\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "out/y.txt"));
}

// The data segment the process uses now (heap and anonymous writable mappings), from its status.
long DataBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmData:", 0) == 0) return std::atol(line.c_str() + 7) * 1024;
  return -1;
}

TEST_F(ConversionTaskTest, AFileThatExhaustsMemoryFailsAloneAndTheRunGoesOn) {
  // The text-file test decodes a whole UTF-7 source: 48 MiB of text need 48 MiB of UTF-8, more
  // than a child process limited to 32 MiB of data beyond what it uses may have. The source itself
  // is mapped, which the data limit does not count.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator ends the process instead of failing the allocation";
#endif
  constexpr int kChildSkip = 77;
  constexpr long kRoom = 32L << 20;
  constexpr size_t kNeed = size_t{48} << 20;
  {
    std::ofstream huge(dir_ / "huge.txt", std::ios::binary);
    // The UTF-7 signature, then lines of 128 bytes.
    const std::string block = std::string(126, 'x') + "\r\n";
    huge << "+/v8-";
    for (size_t i = 0; i < kNeed / 128; ++i) huge << block;
  }
  WriteFile(dir_ / "a.txt", "a\r\n");
  WriteFile(dir_ / "b.txt", "b\r\n");
  TConversionJob huge = Job(2, "huge.txt", "huge-out.txt");
  huge.TextFilesOnly = true;
  const TRunPlan plan = Plan({Job(1, "a.txt", "a-out.txt"), huge, Job(3, "b.txt", "b-out.txt")});

  const int result = test::RunInChild([&] {
    malloc_trim(0);  // what the heap holds free would not count against the limit
    const long used = DataBytes();
    // What earlier tests left free in the heap is room too: it counts as used already.
    const long data = used - static_cast<long>(mallinfo2().fordblks);
    const rlimit limit{static_cast<rlim_t>(data + kRoom), static_cast<rlim_t>(data + kRoom)};
    if (used < 0 || setrlimit(RLIMIT_DATA, &limit) != 0) return kChildSkip;
    if (void* probe = std::malloc(kNeed)) {  // the limit is not enforced here
      std::free(probe);
      return kChildSkip;
    }
    if (!task_->Start(plan)) return 1;
    while (!finished_) dispatcher_.WaitAndProcess(std::chrono::milliseconds(100));
    const TStatuses expected{{1, fsModified}, {2, fsProcessingFailed}, {3, fsModified}};
    return statuses_ == expected ? 0 : 1;
  });
  if (result == kChildSkip) GTEST_SKIP() << "no data size limit here";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadFile(dir_ / "b-out.txt"), "b\n");
  EXPECT_FALSE(FileExists(dir_ / "huge-out.txt"));
  EXPECT_TRUE(NoTemporaryFilesIn(dir_.Path()));
}

}  // namespace
}  // namespace kalvora
