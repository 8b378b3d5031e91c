// The batch mode when things go wrong outside the program: a file system that fills up half way
// through the run (a small tmpfs in a private mount namespace; skipped where that is not
// permitted), a termination signal in the middle of a run and a small open-file limit. Whatever happens,
// every file is either untouched or completely converted, failures are reported, and no temporary file stays
// behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "tests/app/KalvoraProcess.h"
#include "tests/convert/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

constexpr int kFileCount = 1000;
constexpr int kChildSkipped = 77;

std::string NameOf(int i) {
  std::string digits = std::to_string(i);
  return std::string(4 - digits.size(), '0') + digits;
}

// 4 KiB of ASCII in CR LF lines; as UTF-16 it takes twice the room.
std::string Original(int i) {
  std::string text;
  while (text.size() < 4096 - 64) text += "line of file " + NameOf(i) + " with some words in it\r\n";
  text.resize(4094, '.');
  return text + "\r\n";
}

std::string Utf16(const std::string& ascii) {
  std::string bytes;
  for (const char c : ascii) bytes += std::string{c, '\0'};
  return bytes;
}

bool HasTemporaryFiles(const std::string& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".kvtmp-") != std::string::npos) return true;
  return false;
}

// In a child process: a private tmpfs of sizeKiB at mount, the files written into it, the program
// run with the arguments. The body checks the outcome and returns 0, or writes what is wrong to the
// report file and returns 1. kChildSkipped when the mount is not permitted.
int RunOnSmallFileSystem(const std::string& mount, int sizeKiB, const std::vector<std::string>& arguments,
                         const std::string& reportPath,
                         const std::function<std::string(const test::KalvoraResult&)>& check) {
  return test::RunInChild([&] {
    if (unshare(CLONE_NEWNS) != 0) return kChildSkipped;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return kChildSkipped;
    std::filesystem::create_directories(mount);
    const std::string options = "size=" + std::to_string(sizeKiB) + "k";
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, options.c_str()) != 0) return kChildSkipped;
    std::filesystem::create_directories(mount + "/files");
    for (int i = 0; i < kFileCount; ++i) {
      std::ofstream(mount + "/files/" + NameOf(i) + ".txt", std::ios::binary) << Original(i);
    }
    const std::string problem = check(test::RunKalvora(mount, arguments));
    if (problem.empty()) return 0;
    std::ofstream(reportPath) << problem;
    return 1;
  });
}

// Runs the program with verbose output and sends it the signal once the first file is reported, so
// that the signal lands in the middle of the run.
test::KalvoraResult RunAndSignal(const std::string& folder, const std::vector<std::string>& arguments,
                                 int signal, pid_t* pid = nullptr) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
  test::KalvoraProcess process(folder, arguments, pipeFds[1]);
  close(pipeFds[1]);
  char buffer[4096];
  if (process.Pid() > 0 && read(pipeFds[0], buffer, sizeof buffer) > 0) kill(process.Pid(), signal);
  while (read(pipeFds[0], buffer, sizeof buffer) > 0) {
  }
  close(pipeFds[0]);
  if (pid != nullptr) *pid = process.Pid();
  return process.Wait();
}

class BatchReliabilityTest : public testing::Test {
 protected:
  void Expect(int childResult) {
    if (childResult == kChildSkipped) GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(childResult, 0) << ReadFile(dir_ / "report");
  }
  TempDir dir_;
};

TEST_F(BatchReliabilityTest, AFullDiskFailsFilesCleanlyAndTheRunGoesOn) {
  const std::string mount = dir_ / "mnt";
  // Room for the files and half of what converting all of them in place adds.
  const int result = RunOnSmallFileSystem(
      mount, kFileCount * 4 + kFileCount * 2, {"-batch", "files", "enc=utf-16le", "bom=no"}, dir_ / "report",
      [&](const test::KalvoraResult& run) -> std::string {
        int converted = 0;
        int untouched = 0;
        for (int i = 0; i < kFileCount; ++i) {
          const std::string path = mount + "/files/" + NameOf(i) + ".txt";
          const std::string bytes = ReadFile(path);
          if (bytes == Utf16(Original(i))) {
            ++converted;
          } else if (bytes == Original(i)) {
            ++untouched;
            if (run.Err.find(path + ": Error - Saving Failed (No space left on device)\n") ==
                std::string::npos)
              return path + " is unchanged but not reported as failed\n" + run.Err;
          } else {
            return path + " holds neither the old nor the new content";
          }
        }
        if (converted == 0 || untouched == 0)
          return "the disk did not fill half way: " + std::to_string(converted) + " converted";
        if (run.ExitStatus != 1) return "exit status " + std::to_string(run.ExitStatus);
        if (run.Err.find(std::to_string(converted) + " of 1000 files converted") == std::string::npos)
          return "no summary of the whole run:\n" + run.Err;
        if (HasTemporaryFiles(mount)) return "temporary files left";
        return {};
      });
  Expect(result);
}

TEST_F(BatchReliabilityTest, ASourceIsDeletedOnlyWhenItsNewFileWasWritten) {
  const std::string mount = dir_ / "mnt";
  const int result =
      RunOnSmallFileSystem(mount, kFileCount * 4 + kFileCount * 4,
                           {"-batch", "files", "enc=utf-16le", "save-name=%name%-new", "delfile=1"},
                           dir_ / "report", [&](const test::KalvoraResult& run) -> std::string {
                             int written = 0;
                             int kept = 0;
                             for (int i = 0; i < kFileCount; ++i) {
                               const std::string source = mount + "/files/" + NameOf(i) + ".txt";
                               const std::string target = mount + "/files/" + NameOf(i) + "-new.txt";
                               const bool hasSource = std::filesystem::exists(source);
                               const bool hasTarget = std::filesystem::exists(target);
                               if (hasTarget && ReadFile(target) != Utf16(Original(i)))
                                 return target + " is incomplete";
                               if (hasTarget && !hasSource) {
                                 ++written;
                               } else if (!hasTarget && hasSource && ReadFile(source) == Original(i)) {
                                 ++kept;
                               } else {
                                 return source + ": source " + (hasSource ? "kept" : "deleted") +
                                        ", target " + (hasTarget ? "written" : "missing");
                               }
                             }
                             if (written == 0 || kept == 0)
                               return "the disk did not fill: " + std::to_string(written) + " written";
                             if (run.ExitStatus != 1) return "exit status " + std::to_string(run.ExitStatus);
                             if (HasTemporaryFiles(mount)) return "temporary files left";
                             return {};
                           });
  Expect(result);
}

TEST_F(BatchReliabilityTest, ATerminationSignalStopsBetweenFilesAndReportsIt) {
  constexpr int kCount = 1000;
  for (int i = 0; i < kCount; ++i) WriteFile(dir_ / ("files/" + NameOf(i) + ".txt"), "a\r\nb\r\n");
  const test::KalvoraResult result =
      RunAndSignal(dir_.Path(), {"-batch", "files", "lb=lf", "verbose=1"}, SIGTERM);

  EXPECT_EQ(result.ExitStatus, 1) << result.Err;
  EXPECT_NE(result.Err.find("interrupted"), std::string::npos) << result.Err;
  int converted = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string bytes = ReadFile(dir_ / ("files/" + NameOf(i) + ".txt"));
    ASSERT_TRUE(bytes == "a\nb\n" || bytes == "a\r\nb\r\n") << NameOf(i) << ": " << bytes;
    converted += bytes == "a\nb\n" ? 1 : 0;
  }
  EXPECT_GT(converted, 0);
  EXPECT_LT(converted, kCount);
  EXPECT_NE(result.Err.find(std::to_string(converted) + " of 1000 files converted"), std::string::npos)
      << result.Err;
  EXPECT_FALSE(HasTemporaryFiles(dir_.Path()));
}

TEST_F(BatchReliabilityTest, AKilledRunLeavesNoPartialFileUnderAFinalName) {
  constexpr int kCount = 1000;
  for (int i = 0; i < kCount; ++i) WriteFile(dir_ / ("files/" + NameOf(i) + ".txt"), Original(i));
  pid_t killed = 0;
  const test::KalvoraResult result = RunAndSignal(
      dir_.Path(), {"-batch", "files", "enc=utf-16le", "bom=no", "save-name=%name%-new", "verbose=1"},
      SIGKILL, &killed);
  EXPECT_EQ(result.ExitStatus, -1);
  int written = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string target = dir_ / ("files/" + NameOf(i) + "-new.txt");
    if (!std::filesystem::exists(target)) continue;
    ASSERT_EQ(ReadFile(target), Utf16(Original(i))) << target;
    ++written;
  }
  EXPECT_GT(written, 0);
  // The killed run's temporary files go with the next run over the folder; one is made here, as the
  // kill may have come between two files.
  WriteFile(dir_ / ("files/.0001-new.txt.kvtmp-" + std::to_string(killed) + "-AbC123"), "part");
  const test::KalvoraResult again = test::RunKalvora(
      dir_.Path(), {"-batch", "files/0000.txt", "enc=utf-16le", "bom=no", "save-name=%name%-new"});
  EXPECT_EQ(again.ExitStatus, 0) << again.Err;
  EXPECT_FALSE(HasTemporaryFiles(dir_.Path()));
}

// The run holds new files and replaced ones open while they wait; under a small limit it holds
// fewer, and every file is still converted.
TEST_F(BatchReliabilityTest, ASmallOpenFileLimitStillConvertsEveryFile) {
  for (int i = 0; i < 600; ++i)
    WriteFile(dir_ / ("in/d" + std::to_string(i % 3) + "/" + NameOf(i) + ".txt"), "a\r\nb\r\n");
  rlimit usual{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &usual), 0);
  rlimit small = usual;
  small.rlim_cur = 48;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &small), 0);
  // Started under the small limit, which the program inherits.
  test::KalvoraProcess newFiles(
      dir_.Path(), {"-batch", "lb=lf", "jobs=4", "save-folder=" + dir_ / "out/%folder-1%", "in"});
  test::KalvoraResult made = newFiles.Wait();
  test::KalvoraProcess inPlace(dir_.Path(), {"-batch", "lb=lf", "jobs=4", "in"});
  test::KalvoraResult replaced = inPlace.Wait();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &usual), 0);
  for (const test::KalvoraResult& run : {made, replaced})
    EXPECT_NE(run.Err.find("600 of 600 files converted"), std::string::npos) << run.Err;
  for (int i = 0; i < 600; i += 37) {
    const std::string file = "d" + std::to_string(i % 3) + "/" + NameOf(i) + ".txt";
    EXPECT_EQ(ReadFile(dir_ / ("in/" + file)), "a\nb\n") << file;
    EXPECT_EQ(ReadFile(dir_ / ("out/" + file)), "a\nb\n") << file;
  }
}

TEST_F(BatchReliabilityTest, SignalsInsideALargeFileRollItBackAndCleanUp) {
  // Large enough that converting it takes a while; the signals come once its temporary file exists.
  std::string original;
  while (original.size() < (size_t{96} << 20))
    original += "a line of the large file with some words in it\r\n";
  WriteFile(dir_ / "large.txt", original);
  test::KalvoraProcess process(dir_.Path(), {"-batch", "large.txt", "enc=utf-16le"});
  ASSERT_GT(process.Pid(), 0);
  const auto running = [&process] {
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(process.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  };
  while (!HasTemporaryFiles(dir_.Path()) && running()) usleep(1000);
  kill(process.Pid(), SIGTERM);
  kill(process.Pid(), SIGINT);  // while it cleans up
  const test::KalvoraResult result = process.Wait();

  EXPECT_EQ(result.ExitStatus, 1) << result.Err;
  const std::string bytes = ReadFile(dir_ / "large.txt");
  EXPECT_TRUE(bytes == original || bytes == Utf16(original)) << "neither old nor new content";
  if (bytes == original) {
    EXPECT_NE(result.Err.find("interrupted"), std::string::npos) << result.Err;
  }
  EXPECT_FALSE(HasTemporaryFiles(dir_.Path()));
}

}  // namespace
}  // namespace kalvora
