#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "core/app/InfoReport.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::TempDir;
using test::WriteFile;

// A folder the walk cannot enter is named with the system's reason and fails the report; the
// files around it are still listed.
TEST(InfoReportTest, AFolderThatCannotBeReadIsNamedAndFailsTheReport) {
  TempDir dir;
  WriteFile(dir / "tree/a.txt", "a\n");
  WriteFile(dir / "tree/locked/b.txt", "b\n");
  for (const std::string& path : {dir.Path(), dir / "tree"}) chmod(path.c_str(), 0755);
  chmod((dir / "tree/a.txt").c_str(), 0644);
  chmod((dir / "tree/locked").c_str(), 0);
  const std::optional<std::string> answer = test::RunAsNobody([&] {
    std::ostringstream out, err;
    const int status = WriteInfoReport({dir / "tree"}, out, err);
    const bool listed = out.str().find(dir / "tree/a.txt") != std::string::npos;
    return std::to_string(status) + (listed ? " listed " : " missing ") + err.str();
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "1 listed " + dir / "tree/locked/" + ": cannot be read (Permission denied)\n");
}

}  // namespace
}  // namespace kalvora
