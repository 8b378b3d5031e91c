/*
 * Tests for the program object's start-up and window handling. They turn a build date string into
 * a version, a build number and a year. They restore a stored window placement and decide when to
 * maximize it. They read the command-line switches for batch runs, hiding, the tray and handing
 * over to a running instance. They list the standard batch keys and write the window section of
 * settings files. The fixture builds a TVexProgObj inside a temporary folder and records each
 * OnOpenFiles and OnBatchProcess call as a short string in events_, so tests compare that list
 * after Init.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/frame/ProgramObject.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Three full date forms are read: year/month/day, day.month.year and year-month-day. Each gives a
// version with a two-digit year and no leading zeros, and a six-digit build number. For example,
// "2013-10-01" gives "13.10.1" and "131001". Any other text passes through unchanged as the
// version, with no build number. The year is still found in "2020/2/4" and "Feb 2021", but not in
// "12345" or "someday".
TEST(ProgramObjectTest, VersionYearAndBuildNumberComeFromTheBuildDate) {
  struct Case {
    const char* date;
    const char* version;
    const char* build;
    const char* year;
  };
  for (const Case& c :
       {Case{"2020/02/24", "20.2.24", "200224", "2020"}, Case{"24.02.2020", "20.2.24", "200224", "2020"},
        Case{"2013-10-01", "13.10.1", "131001", "2013"}, Case{"someday", "someday", "", ""},
        Case{"2020/2/4", "2020/2/4", "", "2020"}, Case{"Feb 2021", "Feb 2021", "", "2021"},
        Case{"12345", "12345", "", ""}, Case{"", "", "", ""}}) {
    EXPECT_EQ(ProgVersionOf(c.date), c.version) << c.date;
    EXPECT_EQ(BuildNumberOf(c.date), c.build) << c.date;
    EXPECT_EQ(ProgCompilationYearOf(c.date), c.year) << c.date;
  }
}

// The real build date must be in one of the full forms, since its build number has to be six
// digits long. The program object reports that same date.
TEST(ProgramObjectTest, TheBuildDateGivesAVersionAndABuildNumber) {
  const std::string date = ProgramBuildDate();
  EXPECT_EQ(BuildNumberOf(date).size(), 6u) << date;
  EXPECT_EQ(TVexProgObj().ProgCompilationDate(), date);
}

// With a 1920x1080 screen, top 1029 and left 1869 are accepted, while 1030 and 1870 are rejected
// and the current placement is kept. An unreadable height ("x") keeps the current 600. A negative
// top is accepted. A stored maximized=1 keeps the other current values and clears AsDesigned.
// Every case without maximized=1 ends with AsDesigned set.
TEST(ProgramObjectTest, StoredWindowPositionsApplyOnlyWhenTheWindowStaysOnTheScreen) {
  const TScreenSize screen{1920, 1080};
  const TWindowPlacement current{10, 20, 800, 600, false, false};
  struct Case {
    const char* section;
    TWindowPlacement expected;
  };
  const std::vector<Case> cases = {
      {"", {10, 20, 800, 600, false, true}},
      {"top=1030\r\nleft=1870\r\n", {10, 20, 800, 600, false, true}},
      {"top=1029\r\nleft=1869\r\nwidth=900\r\nheight=x\r\n", {1029, 1869, 900, 600, false, true}},
      {"maximized=1\r\ntop=5\r\n", {10, 20, 800, 600, true, false}},
      {"maximized=0\r\ntop=-30\r\nheight=700\r\n", {-30, 20, 800, 700, false, true}},
  };
  for (const Case& c : cases) {
    TConfigSaver doc;
    // The section header uses the same CRLF line endings the settings files are written with.
    doc.FromText(std::string("[windowsize]\r\n") + c.section);
    const TWindowPlacement got = WindowPlacementFromSettings(doc, current, screen);
    EXPECT_EQ(got.Top, c.expected.Top) << c.section;
    EXPECT_EQ(got.Left, c.expected.Left) << c.section;
    EXPECT_EQ(got.Width, c.expected.Width) << c.section;
    EXPECT_EQ(got.Height, c.expected.Height) << c.section;
    EXPECT_EQ(got.Maximized, c.expected.Maximized) << c.section;
    EXPECT_EQ(got.AsDesigned, c.expected.AsDesigned) << c.section;
  }
}

// With a 1000x800 screen, a height of 750 (800 - 50) or a width of 950 (1000 - 50) triggers
// maximizing. One pixel less in both dimensions does not.
TEST(ProgramObjectTest, AutoMaximizeNeedsFiftyPixelsToSpare) {
  const TScreenSize screen{1000, 800};
  EXPECT_TRUE(NeedsAutoMaximize({0, 0, 900, 750, false, false}, screen));
  EXPECT_FALSE(NeedsAutoMaximize({0, 0, 900, 749, false, false}, screen));
  EXPECT_TRUE(NeedsAutoMaximize({0, 0, 950, 600, false, false}, screen));
  EXPECT_FALSE(NeedsAutoMaximize({0, 0, 949, 600, false, false}, screen));
}

// The environment points the configuration home into the temporary folder and fixes LANG to C. The
// second argument is the program folder. The two handlers log "open <files> <folders>" and "batch
// <files> <parameters> <enc> <save-name>".
class ProgramObjectStartTest : public testing::Test {
 protected:
  ProgramObjectStartTest()
      : sp_(TEnvironment({{"XDG_CONFIG_HOME", dir_ / "cfg"}, {"LANG", "C"}}, dir_ / "app/")) {
    sp_.SetProgName("Kalvora");
    sp_.SetProgFileExtSettings("kvs");
    sp_.OnOpenFiles = [this](const TStrArray& files, const TStrArray& folders) {
      events_.push_back("open " + std::to_string(files.size()) + " " + std::to_string(folders.size()));
    };
    sp_.OnBatchProcess = [this](const TStrArray& files, const TStrArray&, const TStrArray& parameters,
                                TKeyValueArrayObj& keys) {
      events_.push_back("batch " + std::to_string(files.size()) + " " + std::to_string(parameters.size()) +
                        " " + keys.Get("enc") + " " + keys.Get("save-name"));
    };
  }

  // dir_ is declared before sp_, so it is constructed first and its path is ready when sp_'s
  // initializer uses it.
  TempDir dir_;
  TVexProgObj sp_;
  TStrArray events_;
};

TEST_F(ProgramObjectStartTest, BatchSwitchNeedsTheBatchProcessor) {
  WriteFile(dir_ / "a.txt", "a");
  // Without the batch processor, -batch is ignored: the file is opened normally and Init returns
  // true.
  EXPECT_TRUE(sp_.Init({"-batch", dir_ / "a.txt", "enc=utf-8"}));
  EXPECT_FALSE(sp_.BatchMode());
  EXPECT_EQ(events_, TStrArray{"open 1 0"});

  events_.clear();
  sp_.SetEnableBatchProcessor(true);
  sp_.RegisterKey("enc", "keep");
  sp_.RegisterKey("enc", "auto");  // replaces, keeps its place
  // Once enabled, -cl also starts a batch run and Init returns false. The run gets one file and
  // one loose parameter ("loose"), enc comes from the argument, and save-name keeps "keep".
  EXPECT_FALSE(sp_.Init({"-cl", dir_ / "a.txt", "enc=utf-8", "loose"}));
  EXPECT_TRUE(sp_.BatchMode());
  EXPECT_TRUE(sp_.Settings().BatchMode);
  EXPECT_EQ(events_, TStrArray{"batch 1 1 utf-8 keep"});
  // "enc" is not one of the standard keys, so registering it adds it after them, at the end of the
  // list.
  EXPECT_EQ(sp_.StandardKeys().KeyAt(sp_.StandardKeys().Count() - 1), "enc");
}

// CheckOtherInstance is consulted only when multiple instances are disallowed, and it receives the
// full argument list. A true result ends Init with false and marks the instance for closing before
// any file event fires. A false result continues the normal start.
TEST_F(ProgramObjectStartTest, AHandOverToARunningInstanceEndsTheStartBeforeAnythingLoads) {
  WriteFile(dir_ / "a.txt", "a");
  TStrArray handedOver;
  bool running = true;
  sp_.CheckOtherInstance = [&](const TStrArray& arguments) {
    handedOver = arguments;
    return running;
  };
  EXPECT_TRUE(sp_.Init({dir_ / "a.txt"}));  // multiple instances allowed: the guard is not asked
  EXPECT_TRUE(handedOver.empty());
  events_.clear();

  sp_.AllowMultipleInstances = false;
  EXPECT_FALSE(sp_.Init({dir_ / "a.txt"}));
  EXPECT_TRUE(sp_.InstanceWillBeClosed());
  EXPECT_EQ(handedOver, TStrArray{dir_ / "a.txt"});
  EXPECT_TRUE(events_.empty());

  running = false;
  EXPECT_TRUE(sp_.Init({dir_ / "a.txt"}));
  EXPECT_EQ(events_, TStrArray{"open 1 0"});

  TStrArray received;
  bool batch = true;
  sp_.OnNewInstance = [&](const TStrArray& params, bool batchProcess) {
    received = params;
    batch = batchProcess;
  };
  // Arguments handed over from another instance reach OnNewInstance unchanged. The batch flag
  // arrives false because no batch processor is enabled.
  sp_.ReceiveInstanceArguments({"-batch", "b.txt"}, true);
  EXPECT_EQ(received, (TStrArray{"-batch", "b.txt"}));
  EXPECT_FALSE(batch);  // no batch processor
}

// The same sp_ runs every case, so each Init must recompute the hide and tray state rather than
// keep the previous one. For example, "-hide not allowed" follows a hidden start and must not stay
// hidden. Going to the tray also counts as hidden, and the splash screen shows exactly when the
// start is not hidden.
TEST_F(ProgramObjectStartTest, HideAndTraySwitchesKeepTheWindowAndSplashAwayOnlyWhenAllowed) {
  struct Case {
    const char* what;
    bool allowHide;
    bool allowTray;
    TStrArray arguments;
    bool hidden;
    bool inTray;
  };
  for (const Case& c : {Case{"plain start", true, true, {}, false, false},
                        Case{"-hide allowed", true, false, {"-hide"}, true, false},
                        Case{"-hide not allowed", false, true, {"-hide"}, false, false},
                        Case{"-tray allowed", false, true, {"-tray"}, true, true},
                        Case{"-tray not allowed", true, false, {"-tray"}, false, false}}) {
    sp_.EnableParameterHide = c.allowHide;
    sp_.SetEnableParameterTray(c.allowTray);
    EXPECT_TRUE(sp_.Init(c.arguments)) << c.what;
    EXPECT_EQ(sp_.StartHidden(), c.hidden) << c.what;
    EXPECT_EQ(sp_.StartedInTray(), c.inTray) << c.what;
    EXPECT_EQ(sp_.ShowsSplashScreen(), !c.hidden) << c.what;
  }
}

TEST_F(ProgramObjectStartTest, InteractiveStartWithOnlyPairsCallsNoEvent) {
  // key=value arguments are taken as keys rather than files, so no open event fires.
  EXPECT_TRUE(sp_.Init({"enc=utf-8", "save=x.txt"}));
  EXPECT_TRUE(events_.empty());
}

// A swallowed failure would let a broken batch end like a successful one.
TEST_F(ProgramObjectStartTest, AFailingBatchHandlerReachesTheCaller) {
  sp_.SetEnableBatchProcessor(true);
  sp_.OnBatchProcess = [](const TStrArray&, const TStrArray&, const TStrArray&, TKeyValueArrayObj&) {
    throw std::runtime_error("handler failed");
  };
  // The exception thrown by the handler comes out of Init itself.
  EXPECT_THROW(sp_.Init({"-batch"}), std::runtime_error);
}

// There are fifteen standard keys, listed in registration order, and some have defaults:
// search-subdirs and filter-onlytextfiles are "1", save-folder is "keep".
TEST_F(ProgramObjectStartTest, StandardKeysInOrderAndTheFileListsTextFileDefault) {
  const TKeyValueArrayObj& keys = sp_.StandardKeys();
  const TStrArray expected = {"save",
                              "save-folder",
                              "save-name",
                              "save-ext",
                              "save-format",
                              "search-subdirs",
                              "filter-ext",
                              "filter-name",
                              "filter-name-matchcase",
                              "filter-name-regex",
                              "filter-hiddenfiles",
                              "filter-onlytextfiles",
                              "openfile",
                              "delfile",
                              "follow-links"};
  ASSERT_EQ(keys.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < keys.Count(); ++i) EXPECT_EQ(keys.KeyAt(i), expected[i]);
  EXPECT_EQ(keys.Get("search-subdirs"), "1");
  EXPECT_EQ(keys.Get("save-folder"), "keep");

  EXPECT_EQ(sp_.StandardKeys().Get("filter-onlytextfiles"), "1");
}

TEST_F(ProgramObjectStartTest, SettingsFilesCarryTheWindowSectionOnlyWithAWindowAndTheFlag) {
  TWindowPlacement window{5, 6, 700, 500, false, false};
  std::string sizeEvent;
  sp_.OnWindowSizeSave = [&](std::string_view section, TConfigSaver& doc) {
    sizeEvent = std::string(section);
    doc.WriteInteger(section, "ratio_horizontal", 650);
  };
  // With the save page off, no [settings] section is written, so each file holds only the window
  // section, if any.
  sp_.Settings().PageFlags.SaveSettings = false;
  ASSERT_TRUE(sp_.Settings().SaveSettings(slFullPath, dir_ / "nowindow.kvs").Ok);
  // No GetWindowPlacement handler is set yet, so no window section is written and the file is
  // empty.
  EXPECT_EQ(ReadFile(dir_ / "nowindow.kvs"), "");

  sp_.GetWindowPlacement = [&] { return window; };
  sp_.SetWindowPlacement = [&](const TWindowPlacement& placement) { window = placement; };
  sp_.GetScreenSize = [] { return TScreenSize{1000, 800}; };
  ASSERT_TRUE(sp_.Settings().SaveSettings(slFullPath, dir_ / "window.kvs").Ok);
  // The section writes maximized, top, left, width and height, then whatever OnWindowSizeSave
  // adds. The hook receives the section name.
  EXPECT_EQ(ReadFile(dir_ / "window.kvs"),
            "[windowsize]\r\nmaximized=0\r\ntop=5\r\nleft=6\r\nwidth=700\r\nheight=500\r\nratio_horizontal="
            "650\r\n");
  EXPECT_EQ(sizeEvent, "windowsize");

  sp_.SetSettingsSaveWindowSize(false);
  EXPECT_FALSE(sp_.Settings().SaveWindowSize);
  ASSERT_TRUE(sp_.Settings().SaveSettings(slFullPath, dir_ / "flagoff.kvs").Ok);
  EXPECT_EQ(ReadFile(dir_ / "flagoff.kvs"), "");

  sp_.SetSettingsSaveWindowSize(true);
  WriteFile(dir_ / "load.kvs", "[windowsize]\r\ntop=100\r\nwidth=960\r\n");
  int loads = 0;
  sp_.OnWindowSizeLoad = [&](std::string_view, const TConfigSaver&) { ++loads; };
  // Only top and width come from the file; left and height keep 6 and 500. A loaded placement sets
  // AsDesigned, and the load hook runs once.
  ASSERT_TRUE(sp_.Settings().LoadSettings(dir_ / "load.kvs").Ok);
  EXPECT_EQ(window.Top, 100);
  EXPECT_EQ(window.Width, 960);
  EXPECT_TRUE(window.AsDesigned);
  EXPECT_EQ(loads, 1);
  // A width of 960 is at least 1000 - 50, so AutoMaximize maximizes even though the height of 500
  // is below 750.
  sp_.AutoMaximize();
  EXPECT_TRUE(window.Maximized);
}

TEST_F(ProgramObjectStartTest, UserChoicesInTheSettingsWindowReachTheProgramObject) {
  int32_t language = -1;
  sp_.SetLanguages(kProductLanguages);
  sp_.OnLanguageChange = [&](int32_t value) { language = value; };
  sp_.Settings().ChangeLanguageByUser(langNumES);
  EXPECT_EQ(language, langNumES);
  EXPECT_EQ(sp_.Language(), langNumES);
  sp_.SetLanguage(langNumEN);

  // Arguments are auto-save on exit, save to the program folder, and save window size, in that
  // order, as the three checks show.
  sp_.Settings().ChangeSaveFlagsByUser(true, true, false);
  EXPECT_TRUE(sp_.SettingsAutoSaveOnExit());
  EXPECT_TRUE(sp_.SettingsSaveToAppDir());
  EXPECT_FALSE(sp_.SettingsSaveWindowSize());
}

}  // namespace
}  // namespace kalvora
