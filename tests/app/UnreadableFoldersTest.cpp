#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/app/BatchMode.h"
#include "core/app/InfoReport.h"
#include "tests/support/RunAsNobody.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::TempDir;
using test::WriteFile;

// A tree with a folder that the user nobody cannot enter.
void MakeLockedTree(const TempDir& dir) {
  WriteFile(dir / "tree/a.txt", "a\n");
  WriteFile(dir / "tree/locked/b.txt", "b\n");
  for (const std::string& path : {dir.Path(), dir / "tree"}) chmod(path.c_str(), 0755);
  chmod((dir / "tree/a.txt").c_str(), 0644);
  chmod((dir / "tree/locked").c_str(), 0);
}

// A folder the walk cannot enter is named with the system's reason and fails the report; the
// files around it are still listed.
TEST(UnreadableFoldersTest, AFolderThatCannotBeReadIsNamedAndFailsTheReport) {
  TempDir dir;
  MakeLockedTree(dir);
  const std::optional<std::string> answer = test::RunAsNobody([&] {
    std::ostringstream out, err;
    const int status = WriteInfoReport({dir / "tree"}, out, err);
    const bool listed = out.str().find(dir / "tree/a.txt") != std::string::npos;
    return std::to_string(status) + (listed ? " listed " : " missing ") + err.str();
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "1 listed " + dir / "tree/locked/" + ": cannot be read (Permission denied)\n");
}

// The batch run converts what it can reach, warns about the folder and does not claim success.
TEST(UnreadableFoldersTest, ABatchSearchWarnsOfAFolderItCannotReadAndExitsWithOne) {
  TempDir dir;
  MakeLockedTree(dir);
  const std::optional<std::string> answer = test::RunAsNobody([&] {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* err = open_memstream(&text, &size);
    std::FILE* out = std::fopen("/dev/null", "w");
    const int status = RunBatchMode({"-batch", dir / "tree", "dry-run=1"}, out, err);
    std::fclose(out);
    std::fclose(err);
    std::string lines(text, size);
    std::free(text);
    return std::to_string(status) + " " + lines.substr(0, lines.find('\n'));
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, "1 kalvora: warning: " + dir / "tree/locked/" + ": cannot be read (Permission denied)");
}

}  // namespace
}  // namespace kalvora
