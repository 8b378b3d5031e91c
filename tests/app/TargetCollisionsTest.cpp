/*
 * Tests MarkTargetCollisions, which gives each job a Refusal: empty, kTargetOfAnotherFile, or
 * kTargetIsAnotherSource. When several jobs write one target, the earliest keeps it and each later
 * one is refused as another file's target. A target that is the source of any other job, earlier
 * or later, is refused as that source. Paths are compared as files, not spellings: ".", "..", a
 * linked folder and a hard link all lead to the same file. Jobs with an empty target are never
 * refused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "core/app/TargetCollisions.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(TargetCollisionsTest, TheLaterWriterOrTheOneAimingAtASourceIsRefused) {
  TempDir dir;
  for (const char* name : {"a.txt", "a.csv", "b.txt"}) WriteFile(dir / name, "x");
  std::filesystem::create_directory(dir / "out");
  std::filesystem::create_directory_symlink(dir / "out", dir / "link");
  // The hard link makes hard.txt and b.txt one file under two names.
  ASSERT_EQ(link((dir / "b.txt").c_str(), (dir / "hard.txt").c_str()), 0);
  const std::string other(kTargetOfAnotherFile);
  const std::string source(kTargetIsAnotherSource);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> jobs;  // source, target
    std::vector<std::string> refusals;
  };
  // In "a new output tree", new/x.txt does not exist yet but is still matched as job 1's source.
  // "new/./y.txt" is job 1's target, so job 2 is refused.
  const std::vector<Case> cases = {
      {"one target for three files",
       {{dir / "a.txt", dir / "out/x.txt"},
        {dir / "b.txt", dir / "out/x.txt"},
        {dir / "a.csv", dir / "out/x.txt"}},
       {"", other, other}},
      {"the target is a later source",
       {{dir / "a.csv", dir / "a.txt"}, {dir / "a.txt", dir / "a.txt"}},
       {source, ""}},
      {"the target is an earlier source",
       {{dir / "a.txt", dir / "a.txt"}, {dir / "a.csv", dir / "a.txt"}},
       {"", source}},
      {"in place by another spelling", {{dir / "a.txt", dir / "out/../a.txt"}}, {""}},
      {"a new name reached through a linked folder",
       {{dir / "a.txt", dir / "out/x.txt"}, {dir / "b.txt", dir / "link/x.txt"}},
       {"", other}},
      {"a hard link of another source",
       {{dir / "a.txt", dir / "hard.txt"}, {dir / "b.txt", dir / "b.txt"}},
       {source, ""}},
      {"one file listed twice",
       {{dir / "a.txt", dir / "a.txt"}, {dir / "./a.txt", dir / "./a.txt"}},
       {"", other}},
      {"distinct targets",
       {{dir / "a.txt", dir / "out/a.txt"}, {dir / "b.txt", dir / "out/b.txt"}},
       {"", ""}},
      {"a new output tree, whose folder is not there yet",
       {{dir / "a.txt", dir / "new/x.txt"},
        {dir / "new/x.txt", dir / "new/y.txt"},
        {dir / "b.txt", dir / "new/./y.txt"}},
       {source, "", other}},
      {"jobs without a target", {{dir / "a.txt", ""}, {dir / "b.txt", ""}}, {"", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TConversionJob> jobs;
    for (const auto& [from, to] : c.jobs) {
      TConversionJob& job = jobs.emplace_back();
      job.Source = from;
      job.Target = to;
    }
    // Refusals are written into the jobs in place, in the same order as the table.
    MarkTargetCollisions(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].Refusal, c.refusals[i]) << i;
  }
}

// A long run is looked at in two halves: collisions across them count the same.
TEST(TargetCollisionsTest, ALongRunFindsCollisionsAcrossItsHalves) {
  TempDir dir;
  WriteFile(dir / "real.txt", "x");
  std::vector<TConversionJob> jobs(6000);
  for (size_t i = 0; i < jobs.size(); ++i) {
    jobs[i].Source = dir / ("s" + std::to_string(i) + ".txt");
    jobs[i].Target = dir / ("out/t" + std::to_string(i) + ".txt");
  }
  jobs[10].Source = dir / "real.txt";
  jobs[5990].Target = dir / "./real.txt";  // the source of a job in the other half
  jobs[4000].Target = jobs[100].Target;    // the target of an earlier job
  jobs[20].Target = dir / "s5000.txt";     // a later source that is not there
  MarkTargetCollisions(jobs);
  for (size_t i = 0; i < jobs.size(); ++i) {
    // Job 20 aims at s5000.txt, which does not exist but is job 5000's source, so it is still
    // refused as a source.
    const std::string_view expected = i == 5990 || i == 20 ? kTargetIsAnotherSource
                                      : i == 4000          ? kTargetOfAnotherFile
                                                           : "";
    EXPECT_EQ(jobs[i].Refusal, expected) << i;
  }
}

}  // namespace
}  // namespace kalvora
