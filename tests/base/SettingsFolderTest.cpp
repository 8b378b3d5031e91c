#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/SettingsFolder.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

TEST(SettingsFolder, FolderFromXdgConfigHomeOrHome) {
  struct Case {
    TEnvironment::TVariables variables;
    const char* expected;
  } cases[] = {
      {{{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/ann"}}, "/x/cfg/Quillmere/Kalvora/"},
      {{{"XDG_CONFIG_HOME", "/x/cfg/"}}, "/x/cfg/Quillmere/Kalvora/"},
      {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/ann"}}, "/home/ann/.config/Quillmere/Kalvora/"},
      {{{"XDG_CONFIG_HOME", "relative/cfg"}, {"HOME", "/home/ann/"}}, "/home/ann/.config/Quillmere/Kalvora/"},
      {{{"HOME", "/"}}, "/.config/Quillmere/Kalvora/"},
      {{{"HOME", "relative"}}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    const TEnvironment environment(c.variables, "/opt/kalvora/");
    const auto& vars = c.variables;
    EXPECT_EQ(GetSettingsFolder("Kalvora", environment), c.expected)
        << (vars.count("XDG_CONFIG_HOME") ? vars.at("XDG_CONFIG_HOME") : "-") << " / "
        << (vars.count("HOME") ? vars.at("HOME") : "-");
  }
}

// Points the process's XDG_CONFIG_HOME at a folder for one test and restores it afterwards.
class ScopedConfigHome {
 public:
  explicit ScopedConfigHome(const std::string& folder) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  }
  ~ScopedConfigHome() {
    if (old_)
      setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

 private:
  std::optional<std::string> old_;
};

TEST(SettingsFolder, WritesAndReadsInTheProcessSettingsFolder) {
  test::TempDir dir;
  const ScopedConfigHome home(dir / "config");
  const std::string folder = dir / "config/Quillmere/Kalvora/";
  ASSERT_EQ(GetSettingsFolder("Kalvora"), folder);

  EXPECT_EQ(ReadTextFromSettingsFolder("Kalvora", "lang.cfg"), "");          // nothing there yet
  ASSERT_TRUE(WriteTextToSettingsFolder("Kalvora", "lang.cfg", "lang=fr"));  // creates the folder chain
  EXPECT_EQ(test::ReadFile(folder + "lang.cfg"), "lang=fr");
  ASSERT_TRUE(WriteTextToSettingsFolder("Kalvora", "lang.cfg", "lang=de\r\nname=Gr\u00fc\u00dfe"));
  EXPECT_EQ(test::ReadFile(folder + "lang.cfg"),
            "lang=de\r\nname=Gr\xC3\xBC\xC3\x9F"
            "e");  // UTF-8, no BOM
  EXPECT_EQ(ReadTextFromSettingsFolder("Kalvora", "lang.cfg"), "lang=de\r\nname=Gr\u00fc\u00dfe");
  EXPECT_EQ(ReadValueFromConfigFile("Kalvora", "lang.cfg", "name", false), "Gr\u00fc\u00dfe");
}

TEST(SettingsFolder, WritesFailWithoutAUsableFolderOrName) {
  test::TempDir dir;
  test::WriteFile(dir / "file", "x");
  const TEnvironment underAFile({{"XDG_CONFIG_HOME", dir / "file"}}, dir / "app/");
  const TEnvironment noHome({}, "");
  const TEnvironment good({{"XDG_CONFIG_HOME", dir / "config"}}, dir.Path() + "/");

  EXPECT_FALSE(WriteTextToSettingsFolder("Kalvora", "lang.cfg", "lang=de", underAFile));
  EXPECT_FALSE(WriteTextToSettingsFolder("Kalvora", "lang.cfg", "lang=de", noHome));
  EXPECT_FALSE(WriteTextToAppFolder("lang.cfg", "lang=de", noHome));
  for (const char* name : {"", ".", "..", "../escape.cfg", "sub/lang.cfg"}) {
    EXPECT_FALSE(WriteTextToSettingsFolder("Kalvora", name, "x", good)) << name;
    EXPECT_FALSE(WriteTextToAppFolder(name, "x", good)) << name;
  }
  EXPECT_FALSE(test::FileExists(dir / "config/Quillmere/escape.cfg"));
  EXPECT_FALSE(test::FileExists(dir / "config/Quillmere/Kalvora/sub"));

  EXPECT_TRUE(WriteTextToAppFolder("lang.cfg", "lang=pl", good));
  EXPECT_EQ(test::ReadFile(dir / "lang.cfg"), "lang=pl");
  EXPECT_EQ(ReadTextFromAppFolder("lang.cfg", good), "lang=pl");
}

TEST(SettingsFolder, ValueOfTheFirstLineWithTheKey) {
  using namespace std::literals;
  struct Case {
    std::string_view content;
    const char* expected;
  } cases[] = {
      {"lang=de"sv, "de"},
      {"lang=de\n"sv, "de"},
      {"x=1\r\nlang=ru\r\n"sv, "ru"},
      {"lang=de=at"sv, "de=at"},
      {"language=fr\nlang=es"sv, "es"},
      {"lang=de\nlang=fr"sv, "de"},
      {"Lang=de"sv, ""},
      {" lang=de"sv, ""},
      {"lang"sv, ""},
      {"lang= de "sv, " de "},
      {"\xEF\xBB\xBFlang=pl"sv, "pl"},
      {"\xFF\xFEl\0a\0n\0g\0=\0z\0h\0"sv, "zh"},  // UTF-16 with byte order mark
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const TEnvironment environment({{"XDG_CONFIG_HOME", dir / "config"}}, dir / "app/");
    test::WriteFile(dir / "app/lang.cfg", c.content);
    EXPECT_EQ(ReadValueFromConfigFile("Kalvora", "lang.cfg", "lang", true, environment), c.expected)
        << c.content;
  }
}

TEST(SettingsFolder, PreferredFolderFirstThenTheOther) {
  struct Case {
    const char* app;
    const char* settings;
    bool preferApp;
    const char* expected;
  } cases[] = {
      {"lang=fr", "lang=ru", true, "fr"}, {"lang=fr", "lang=ru", false, "ru"},
      {nullptr, "lang=ru", true, "ru"},   {"lang=fr", nullptr, false, "fr"},
      {"lang=", "lang=ru", true, "ru"},   {nullptr, nullptr, true, ""},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const TEnvironment environment({{"XDG_CONFIG_HOME", dir / "config"}}, dir / "app/");
    if (c.app) test::WriteFile(dir / "app/lang.cfg", c.app);
    if (c.settings) test::WriteFile(dir / "config/Quillmere/Kalvora/lang.cfg", c.settings);
    EXPECT_EQ(ReadValueFromConfigFile("Kalvora", "lang.cfg", "lang", c.preferApp, environment), c.expected)
        << (c.app ? c.app : "-") << " / " << (c.settings ? c.settings : "-") << " prefer app " << c.preferApp;
  }
}

}  // namespace
}  // namespace kalvora
