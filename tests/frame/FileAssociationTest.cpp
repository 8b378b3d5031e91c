/*
 * Checks registering the program for its settings file type. This means a .desktop entry under the
 * XDG data folder, a MIME package describing the type and a refresh of the desktop and MIME
 * databases. External tools run through a TToolRunner passed in, so the tests record the calls
 * with TToolLog. RunToolIfPresent is the runner that really starts them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/frame/FileAssociation.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;

// Records each call's argument list; the lambda captures this, so the log must outlive every
// runner it hands out.
struct TToolLog {
  std::vector<TStrArray> Calls;
  TToolRunner Runner() {
    return [this](const TStrArray& arguments) { Calls.push_back(arguments); };
  }
};

TEST(FileAssociationTest, RegistersTheProgramInTheUsersDataFolderAndRefreshesTheDatabases) {
  TempDir home;
  const TEnvironment environment({{"HOME", home.Path()}}, home.Path() + "/");
  TToolLog tools;
  EXPECT_FALSE(FileAssociationExists(environment));
  ASSERT_TRUE(WriteFileAssociation(environment, ProductDesktopEntry("/opt/my apps/kalvora"), tools.Runner()));
  EXPECT_TRUE(FileAssociationExists(environment));

  const std::string entry = ReadFile(home / ".local/share/applications/kalvora.desktop");
  EXPECT_NE(entry.find("Exec=\"/opt/my apps/kalvora\" %F\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-kalvora-settings;text/plain;\n"), std::string::npos) << entry;
  EXPECT_EQ(ReadFile(home / ".local/share/mime/packages/kalvora.xml"), SettingsMimePackageText());
  // Writing and removing each refresh the same two databases, desktop first, each given its folder
  // with a trailing slash.
  const std::vector<TStrArray> refreshes = {{"update-desktop-database", home / ".local/share/applications/"},
                                            {"update-mime-database", home / ".local/share/mime/"}};
  EXPECT_EQ(tools.Calls, refreshes);

  tools.Calls.clear();
  EXPECT_TRUE(RemoveFileAssociation(environment, tools.Runner()));
  EXPECT_FALSE(FileAssociationExists(environment));
  // Removal deletes the MIME package as well as the entry.
  EXPECT_FALSE(FileExists(home / ".local/share/mime/packages/kalvora.xml"));
  EXPECT_EQ(tools.Calls, refreshes);
}

TEST(FileAssociationTest, XdgDataHomeMovesTheFilesAndNoHomeWritesNothing) {
  TempDir home;
  // XDG_DATA_HOME replaces HOME/.local/share as the base for both files.
  const TEnvironment moved({{"HOME", home.Path()}, {"XDG_DATA_HOME", home / "data"}}, home.Path() + "/");
  ASSERT_TRUE(WriteFileAssociation(moved, ProductDesktopEntry("/usr/bin/kalvora"), [](const TStrArray&) {}));
  EXPECT_TRUE(FileExists(home / "data/applications/kalvora.desktop"));
  EXPECT_TRUE(FileExists(home / "data/mime/packages/kalvora.xml"));

  const TEnvironment homeless({}, "/");
  // With neither HOME nor XDG_DATA_HOME there is no folder, so writing fails and no association is
  // reported.
  EXPECT_EQ(DataHomeFolder(homeless), "");
  EXPECT_FALSE(
      WriteFileAssociation(homeless, ProductDesktopEntry("/usr/bin/kalvora"), [](const TStrArray&) {}));
  EXPECT_FALSE(FileAssociationExists(homeless));
}

TEST(FileAssociationTest, AMissingToolIsNoErrorAndTheWrittenFilesStay) {
  TempDir home;
  const TEnvironment environment({{"HOME", home.Path()}}, home.Path() + "/");
  // Called directly, an absent tool must neither throw nor end the test.
  RunToolIfPresent({"kalvora-no-such-tool", home.Path()});
  ASSERT_TRUE(WriteFileAssociation(environment, ProductDesktopEntry("/usr/bin/kalvora"),
                                   [](const TStrArray&) { RunToolIfPresent({"kalvora-no-such-tool"}); }));
  EXPECT_TRUE(FileAssociationExists(environment));
}

// The package written at run time and the one installed system-wide describe the same type.
TEST(FileAssociationTest, MimePackageMatchesTheInstalledOne) {
  const char* data = std::getenv("KALVORA_TEST_DATA");
  ASSERT_NE(data, nullptr);
  // The text written at run time must equal the file in dist byte for byte.
  EXPECT_EQ(ReadFile(std::string(data) + "/../../dist/kalvora-mime.xml"), SettingsMimePackageText());
}

}  // namespace
}  // namespace kalvora
