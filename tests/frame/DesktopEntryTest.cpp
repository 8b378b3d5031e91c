/*
 * Checks the writing of freedesktop .desktop files: the quoting of Exec arguments, the autostart
 * entry in the XDG config folder and the shortcut in the user's desktop folder. It also checks
 * that the manual page lists every batch key. Each operation takes a TEnvironment instead of the
 * process environment, so the tests point HOME at a TempDir. Validates adds
 * desktop-file-validate's verdict when that tool is installed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "core/frame/BatchKeys.h"
#include "core/frame/DesktopEntry.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Only HOME is set, so the default XDG folders under it apply.
TEnvironment HomeEnvironment(const TempDir& home) {
  return TEnvironment({{"HOME", home.Path()}}, home.Path() + "/");
}

// desktop-file-validate's verdict on a file; skips when the tool is missing.
bool Validates(const std::string& path) {
  // `command -v` exits nonzero when the tool is absent; the check then passes instead of failing.
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0) return true;
  return std::system(("desktop-file-validate '" + path + "'").c_str()) == 0;
}

TEST(DesktopEntryTest, ExecArgumentsAreQuotedAndEscapedAsTheFormatAsks) {
  struct Case {
    const char* argument;
    const char* exec;
  };
  for (const Case& c : {
           Case{"/usr/bin/kalvora", "/usr/bin/kalvora"},
           Case{"/opt/my apps/kalvora", "\"/opt/my apps/kalvora\""},
           Case{"-tray", "-tray"},
           Case{"100%", "100%%"},
           Case{"a$b", "\"a\\\\$b\""},
           Case{"a\"b", "\"a\\\\\"b\""},
           Case{"a\\b", "\"a\\\\\\\\b\""},
           Case{"", "\"\""},
       })
    EXPECT_EQ(DesktopExecArgument(c.argument), c.exec) << c.argument;
}

TEST(DesktopEntryTest, AutostartEntryIsWrittenIntoTheXdgAutostartFolderAndValidates) {
  TempDir home;
  const TEnvironment environment = HomeEnvironment(home);
  TDesktopEntry entry = ProductDesktopEntry(home / "my apps/kalvora");
  entry.Arguments = {"-tray"};
  // Clearing the field code leaves the Exec line ending in -tray, with no %F.
  entry.FieldCode.clear();
  EXPECT_FALSE(AutostartEntryExists(environment));
  ASSERT_TRUE(WriteAutostartEntry(environment, entry));
  const std::string path = home / ".config/autostart/kalvora.desktop";
  EXPECT_TRUE(AutostartEntryExists(environment));
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("Exec=\"" + home.Path() + "/my apps/kalvora\" -tray\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=application/x-kalvora-settings;text/plain;\n"), std::string::npos);
  EXPECT_TRUE(Validates(path)) << text;
  EXPECT_TRUE(RemoveAutostartEntry(environment));
  EXPECT_FALSE(AutostartEntryExists(environment));
  // Removing an entry that is already gone still reports success.
  EXPECT_TRUE(RemoveAutostartEntry(environment));

  // XDG_CONFIG_HOME moves the folder.
  const TEnvironment moved({{"HOME", home.Path()}, {"XDG_CONFIG_HOME", home / "cfg"}}, home.Path() + "/");
  ASSERT_TRUE(WriteAutostartEntry(moved, entry));
  EXPECT_FALSE(ReadFile(home / "cfg/autostart/kalvora.desktop").empty());
}

TEST(DesktopEntryTest, DesktopShortcutGoesToTheUsersDesktopFolderAndIsExecutable) {
  TempDir home;
  const TEnvironment environment = HomeEnvironment(home);
  // Without user-dirs.dirs the folder is HOME/Desktop/, with a trailing slash.
  EXPECT_EQ(DesktopFolder(environment), home / "Desktop/");
  // XDG_DESKTOP_DIR from the file wins, with $HOME expanded and comment lines skipped.
  WriteFile(home / ".config/user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  EXPECT_EQ(DesktopFolder(environment), home / "Schreibtisch/");
  ASSERT_TRUE(WriteDesktopShortcut(environment, ProductDesktopEntry("/usr/bin/kalvora")));
  const std::string path = home / "Schreibtisch/kalvora.desktop";
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // Only the permission bits are compared; the shortcut must be rwxr-xr-x.
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  EXPECT_NE(ReadFile(path).find("Exec=/usr/bin/kalvora %F\n"), std::string::npos);
  EXPECT_TRUE(Validates(path));
  EXPECT_TRUE(DesktopShortcutExists(environment));
  EXPECT_TRUE(RemoveDesktopShortcut(environment));
  EXPECT_FALSE(DesktopShortcutExists(environment));

  // Without HOME no desktop folder is known, and writing the shortcut fails.
  EXPECT_EQ(DesktopFolder(TEnvironment({}, "/")), "");
  EXPECT_FALSE(WriteDesktopShortcut(TEnvironment({}, "/"), ProductDesktopEntry("/usr/bin/kalvora")));
}

// The manual page lists every key of the command line.
TEST(DesktopEntryTest, ManualPageNamesEveryBatchKey) {
  const char* data = std::getenv("KALVORA_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::string page = ReadFile(std::string(data) + "/../../dist/kalvora.1");
  ASSERT_FALSE(page.empty());
  for (const TBatchKey& key : BatchKeys()) {
    std::string escaped;
    // Roff writes hyphens as "\-", so each key name is searched for in that form.
    for (const char c : key.Name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(escaped), std::string::npos) << key.Name;
  }
}

}  // namespace
}  // namespace kalvora
