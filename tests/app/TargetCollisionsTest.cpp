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
  ASSERT_EQ(link((dir / "b.txt").c_str(), (dir / "hard.txt").c_str()), 0);
  const std::string other(kTargetOfAnotherFile);
  const std::string source(kTargetIsAnotherSource);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> jobs;  // source, target
    std::vector<std::string> refusals;
  };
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
    MarkTargetCollisions(jobs);
    for (size_t i = 0; i < jobs.size(); ++i) EXPECT_EQ(jobs[i].Refusal, c.refusals[i]) << i;
  }
}

}  // namespace
}  // namespace kalvora
