/*
 * Checks that TSystemIntegration, given an environment whose HOME is a temporary directory, writes
 * a desktop entry under its own path in that home for each of the three switches and removes only
 * the entry of the switch turned off. Whether a switch is on is read back from whether its file
 * exists. A second test makes the home read-only and expects every switch to fail and stay off.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/frame/SystemIntegration.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::ReadFile;
using test::TempDir;

TEST(SystemIntegrationTest, EachSwitchWritesAndRemovesItsOwnFilesAndIsReadBack) {
  TempDir home;
  const TEnvironment environment({{"HOME", home.Path()}}, home.Path() + "/");
  // The third argument, a callback taking a string array, is an empty lambda, so nothing outside
  // the temporary home is touched.
  TSystemIntegration integration(environment, "/usr/bin/kalvora", [](const TStrArray&) {});
  struct Case {
    TIntegration integration;
    const char* file;
    const char* exec;
  };
  for (const Case& c :
       {Case{TIntegration::FileAssociation, ".local/share/applications/kalvora.desktop",
             "Exec=/usr/bin/kalvora %F\n"},
        Case{TIntegration::AutoStart, ".config/autostart/kalvora.desktop", "Exec=/usr/bin/kalvora\n"},
        Case{TIntegration::DesktopShortcut, "Desktop/kalvora.desktop", "Exec=/usr/bin/kalvora %F\n"}}) {
    EXPECT_FALSE(integration.IsOn(c.integration)) << c.file;
    ASSERT_TRUE(integration.Switch(c.integration, true)) << c.file;
    EXPECT_TRUE(integration.IsOn(c.integration)) << c.file;
    // File association and desktop shortcut start the program with %F for the opened files;
    // autostart starts it with no argument.
    EXPECT_NE(ReadFile(home / c.file).find(c.exec), std::string::npos) << ReadFile(home / c.file);
  }
  // A file the user deleted by hand shows as off.
  std::remove((home / "Desktop/kalvora.desktop").c_str());
  // The state comes from the disk rather than from a remembered flag, so a deleted file reads as
  // off while the other entries stay on.
  EXPECT_FALSE(integration.IsOn(TIntegration::DesktopShortcut));
  EXPECT_TRUE(integration.IsOn(TIntegration::AutoStart));

  // Turning autostart off deletes only its own file; the file association entry is left in place.
  EXPECT_TRUE(integration.Switch(TIntegration::AutoStart, false));
  EXPECT_FALSE(integration.IsOn(TIntegration::AutoStart));
  EXPECT_TRUE(integration.IsOn(TIntegration::FileAssociation));
}

TEST(SystemIntegrationTest, AFolderThatCannotBeWrittenReportsFailure) {
  TempDir home;
  ASSERT_EQ(chmod(home.Path().c_str(), 0555), 0);
  const TEnvironment environment({{"HOME", home.Path()}}, home.Path() + "/");
  TSystemIntegration integration(environment, "/usr/bin/kalvora", [](const TStrArray&) {});
  // Mode 0555 only blocks writes for users that permissions apply to; a user who can still write
  // here skips the test.
  if (access(home.Path().c_str(), W_OK) == 0) GTEST_SKIP() << "running with rights that ignore permissions";
  for (const TIntegration each :
       {TIntegration::FileAssociation, TIntegration::AutoStart, TIntegration::DesktopShortcut}) {
    EXPECT_FALSE(integration.Switch(each, true));
    EXPECT_FALSE(integration.IsOn(each));
  }
  // Write permission is given back so the temporary home and its contents can be removed
  // afterwards.
  chmod(home.Path().c_str(), 0755);
}

}  // namespace
}  // namespace kalvora
