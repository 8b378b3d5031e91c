/*
 * Checks ReadFileOwnership: a file's mode as a ten-character listing string, a folder's string
 * starting with 'd' and owned by the current user, and Found false for a missing path.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/common/FileOwnership.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

TEST(FileOwnershipTest, PermissionsAsAListingShowsThem) {
  test::TempDir dir;
  const std::string path = dir / "a.txt";
  test::WriteFile(path, "x");
  struct Case {
    mode_t mode;
    const char* text;
  } cases[] = {
      {0640, "-rw-r-----"},  {04755, "-rwsr-xr-x"}, {02750, "-rwxr-s---"},
      {01744, "-rwxr--r-T"}, {04644, "-rwSr--r--"},
  };
  // Lowercase s or t marks the execute bit under it as set, capital as clear: 04644 gives
  // -rwSr--r--.
  for (const Case& c : cases) {
    ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    EXPECT_EQ(ReadFileOwnership(path).Permissions, c.text);
  }
  const TFileOwnership folder = ReadFileOwnership(dir.Path());
  EXPECT_EQ(folder.Permissions.front(), 'd');
  EXPECT_EQ(folder.Owner, getpwuid(getuid())->pw_name);
  EXPECT_FALSE(ReadFileOwnership(dir / "none").Found);
}

}  // namespace
}  // namespace kalvora
