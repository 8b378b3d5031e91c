/*
 * Tests the controller behind the main window with no window at all. A fixture builds a
 * TMainController over a temporary folder, a queued dispatcher and a fake progress sink. Each test
 * adds files, sets options and runs a conversion, then checks the row statuses, the files written
 * and the recorded progress events. The Run helper starts the run and pumps the dispatcher on the
 * test thread until the run ends, so every callback from the background run is served here. Other
 * tests cover the Convert button's command, the target column preview, the collision watch and the
 * splitter fitting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unordered_set>

#include "core/app/MainController.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Records each progress callback as a line of text, in order, so tests can check the file count,
// the questions and the end. Every overwrite question runs OnAsk first and is then answered with
// AllowOverwrite. This lets a test act, or cancel, while the run is still waiting for the answer.
class FakeProgress : public IConversionProgress {
 public:
  bool AllowOverwrite = true;
  std::function<void()> OnAsk;
  // Entries look like "start N" (with " shown" when progress is shown), "ask", "item:status" and
  // "finish".
  TStrArray Events;

  void Start(int32_t fileCount, bool showProgress) override {
    Events.push_back("start " + std::to_string(fileCount) + (showProgress ? " shown" : ""));
  }
  void ConfirmOverwrite(const std::string&, std::function<void(bool)> answer) override {
    Events.push_back("ask");
    if (OnAsk) OnAsk();
    answer(AllowOverwrite);
  }
  void FileDone(const TConversionJob& job, int32_t status) override {
    Events.push_back(std::to_string(job.Item) + ":" + std::to_string(status));
  }
  void Finish() override { Events.push_back("finish"); }
};

class MainControllerTest : public testing::Test {
 protected:
  // Both variables point settings and texts at the temporary folder and the C locale, so results
  // do not depend on the machine. OnOpenFile and Progress are set before FormCreate. FormCreate
  // must succeed, because it builds the tabs, controls, columns and keys that the tests read.
  MainControllerTest()
      : core_(dispatcher_, TEnvironment({{"XDG_CONFIG_HOME", dir_ / "cfg"}, {"LANG", "C"}}, dir_ / "app/"),
              TFileListLocale{}) {
    core_.OnOpenFile = [this](const std::string& path) { opened_.push_back(path); };
    core_.Progress = &progress_;
    EXPECT_TRUE(core_.FormCreate({}));
  }

  // Files added in the given order; each holds its name and a CR LF.
  void AddFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      // The CR LF ending is what a conversion to LF changes. For example, "2.txt" becomes a target
      // holding "2.txt\n".
      WriteFile(dir_ / name, std::string(name) + "\r\n");
      core_.FileList().AddPath(dir_ / name, false);
    }
  }
  std::vector<int32_t> Statuses() {
    std::vector<int32_t> statuses;
    for (const TFileListViewItem& item : core_.FileList().Items()) statuses.push_back(item.Status);
    return statuses;
  }
  // Runs like the window: the run goes on in the background while this thread serves the events.
  void Run(bool showProgress, bool onlySelected, const std::unordered_set<TItemId>& selected = {}) {
    // A failed start ends only this helper. The loop waits up to 20 ms at a time and serves queued
    // events until RunActive reports that the run is over.
    ASSERT_TRUE(core_.StartRun(showProgress, onlySelected, selected));
    while (core_.RunActive()) dispatcher_.WaitAndProcess(std::chrono::milliseconds(20));
  }
  // Both steps are needed. While the tab is inactive, its settings give Keep, as the next-but-one
  // test shows.
  void ConvertToLF() {
    core_.OptionTabs().SetTabActive(kTabLineBreaks, true);
    core_.OptionTabs().SetValueByText(kCtlLineBreakWrite, "lf", false);
  }

  // dir_ and dispatcher_ are declared before core_ because core_'s constructor uses both. core_ is
  // therefore destroyed before them.
  TempDir dir_;
  TQueuedUiDispatcher dispatcher_;
  TMainController core_;
  FakeProgress progress_;
  TStrArray opened_;
};

TEST_F(MainControllerTest, FormCreateBuildsTheTabsControlsColumnsAndKeys) {
  const TSettingsContainer& sc = core_.OptionTabs();
  ASSERT_EQ(sc.TabCount(), 2);
  EXPECT_EQ(sc.Tab(kTabLineBreaks).INISection, "linebreaks");
  EXPECT_EQ(sc.Tab(kTabEncoding).INISection, "encoding");
  struct Case {
    int32_t id;
    int32_t tab;
    TSettingsContainerControlKind kind;
    const char* key;
    int32_t value;
  };
  // Each control is checked for its tab, kind, INI key and starting value; the info texts have no
  // key.
  for (const Case& c :
       {Case{kCtlLineBreakRead, 0, sckLineBreakPicker, "import", 2},
        Case{kCtlLineBreakWrite, 0, sckLineBreakPicker, "export", 3},
        Case{kCtlLineBreakInfo, 0, sckInfoText, "", 0},
        Case{kCtlCodePageRead, 1, sckEncodingPicker, "import", 2},
        Case{kCtlCodePageWrite, 1, sckEncodingPicker, "export", 3},
        Case{kCtlWriteBOM, 1, sckChoice, "bom", 3}, Case{kCtlCodePageInfo, 1, sckInfoText, "", 0}}) {
    const TSettingsContainerControl& control = sc.Control(c.id);
    EXPECT_EQ(control.TabIndex, c.tab) << c.id;
    EXPECT_EQ(control.Kind, c.kind) << c.id;
    EXPECT_EQ(control.Key, c.key) << c.id;
    EXPECT_EQ(control.Value, c.value) << c.id;
  }
  EXPECT_FALSE(sc.Control(0).InUse);
  EXPECT_EQ(core_.FileList().Columns().VisibleList().size(), 9u);
  for (const char* key : {"lb-read", "lb", "enc-read", "enc", "bom", "dry-run", "verbose"})
    EXPECT_GE(core_.Program().StandardKeys().IndexOfKey(key), 0) << key;
  EXPECT_EQ(core_.Program().StandardKeys().Get("filter-onlytextfiles"), "1");
  EXPECT_EQ(core_.Program().ProgFileExtSettings(), "kvs");
  ASSERT_EQ(core_.Program().Settings().Pages().Pages().size(), 1u);
  EXPECT_EQ(core_.Program().Settings().Pages().Pages()[0].Name, "general");
}

// The values are stored while the tabs are inactive. Activating a tab makes reading Detect and
// writing use the stored values. For example, "utf-16le" becomes TEncoding{1200} and "no" becomes
// TBomPolicy::Omit, while the other tab's fields stay Keep.
TEST_F(MainControllerTest, InactiveTabsGiveDetectAndKeep) {
  core_.OptionTabs().SetValueByText(kCtlLineBreakWrite, "lf", false);
  core_.OptionTabs().SetValueByText(kCtlCodePageWrite, "utf-16le", false);
  core_.OptionTabs().SetValueByText(kCtlWriteBOM, "no", false);
  struct Case {
    bool lineBreaks;
    bool encoding;
    TConversionOptions expected;
  };
  const TLineBreak lf{GetLineBreakFromName("lf")};
  for (const Case& c :
       {Case{false, false, {}},
        Case{true, false, {TEncoding::Detect, TEncoding::Keep, TBomPolicy::Keep, TLineBreak::Detect, lf}},
        Case{false,
             true,
             {TEncoding::Detect, TEncoding{1200}, TBomPolicy::Omit, TLineBreak::Detect, TLineBreak::Keep}}}) {
    core_.OptionTabs().SetTabActive(kTabLineBreaks, c.lineBreaks);
    core_.OptionTabs().SetTabActive(kTabEncoding, c.encoding);
    EXPECT_EQ(core_.Options(), c.expected) << c.lineBreaks << c.encoding;
  }
}

// The argument is the number of selected rows. An empty list gives message 766, and files with no
// active tab give 767. With a tab active, zero or all four selected runs everything, while 1 or 3
// asks, with the count filled into the question.
TEST_F(MainControllerTest, ConvertCommandChecksTheListTheTabsAndTheSelection) {
  TConvertCommand command = core_.ConvertCommand(0);
  EXPECT_EQ(command.Action, caShowMessage);
  EXPECT_EQ(command.MessageText, 766);
  AddFiles({"1.txt", "2.txt", "3.txt", "4.txt"});
  command = core_.ConvertCommand(0);
  EXPECT_EQ(command.MessageText, 767);
  core_.OptionTabs().SetTabActive(kTabEncoding, true);
  EXPECT_EQ(core_.ConvertCommand(0).Action, caRunAll);
  EXPECT_EQ(core_.ConvertCommand(4).Action, caRunAll);
  command = core_.ConvertCommand(1);
  EXPECT_EQ(command.Action, caAsk);
  EXPECT_NE(command.QuestionText.find("one file"), std::string::npos);
  command = core_.ConvertCommand(3);
  EXPECT_NE(command.QuestionText.find("Currently, 3 files"), std::string::npos);
  EXPECT_EQ(command.QuestionText.find("<X>"), std::string::npos);
}

TEST_F(MainControllerTest, OnlySelectedRowsChangeAndEachGetsItsStatus) {
  AddFiles({"1.txt", "2.txt", "3.txt", "4.txt"});
  core_.Storage().SetValName("%name%-out");
  ConvertToLF();
  // Rows are picked by id, not index. Only the two picked rows change, so progress starts with 2
  // and the others stay fsNew.
  Run(true, true, {core_.FileList().IdOfIndex(1), core_.FileList().IdOfIndex(3)});
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{fsNew, fsModified, fsNew, fsModified}));
  EXPECT_EQ(ReadFile(dir_ / "2-out.txt"), "2.txt\n");
  EXPECT_FALSE(FileExists(dir_ / "1-out.txt"));
  EXPECT_EQ(progress_.Events.front(), "start 2 shown");
  EXPECT_EQ(progress_.Events.back(), "finish");
}

TEST_F(MainControllerTest, ADeclinedOverwriteKeepsTheTargetAndCancelStopsTheRun) {
  AddFiles({"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"});
  ConvertToLF();
  core_.Storage().SetValName("%name%-out");
  WriteFile(dir_ / "2-out.txt", "mine");
  WriteFile(dir_ / "4-out.txt", "mine too");
  progress_.AllowOverwrite = false;
  // The question about the fourth file is closed: that file keeps its target and the run stops.
  int asked = 0;
  // The cancel comes from inside the second question, before that question is answered. File 4
  // still gets fsTargetExists, and file 5 is never written and stays fsNew.
  progress_.OnAsk = [&] {
    if (++asked == 2) core_.CancelRun();
  };
  Run(true, false);
  EXPECT_EQ(Statuses(),
            (std::vector<int32_t>{fsModified, fsTargetExists, fsModified, fsTargetExists, fsNew}));
  EXPECT_FALSE(FileExists(dir_ / "5-out.txt"));
  EXPECT_EQ(ReadFile(dir_ / "2-out.txt"), "mine");
}

TEST_F(MainControllerTest, WithoutShowProgressExistingTargetsAreReplacedWithoutAQuestion) {
  AddFiles({"1.txt"});
  ConvertToLF();
  core_.Storage().SetValName("%name%-out");
  WriteFile(dir_ / "1-out.txt", "old");
  Run(false, false);
  EXPECT_EQ(ReadFile(dir_ / "1-out.txt"), "1.txt\n");
  EXPECT_EQ(std::count(progress_.Events.begin(), progress_.Events.end(), "ask"), 0);
}

TEST_F(MainControllerTest, AFolderThatVanishesDuringTheRunAffectsOnlyItsFiles) {
  AddFiles({"keep/1.txt", "gone/2.txt", "gone/3.txt", "keep/4.txt"});
  ConvertToLF();
  core_.Storage().SetValFolder("%folder%/out");
  // The run waits for the answer about the first file: the folder goes while it waits.
  WriteFile(dir_ / "keep/out/1-1.txt", "old");
  // Removing the folder while the first question is open leaves rows 2 and 3 without sources when
  // their turn comes. Row 4, in another folder, is still converted.
  progress_.OnAsk = [this] { std::filesystem::remove_all(dir_ / "gone"); };
  Run(true, false);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{fsModified, fsSourceNotFound, fsSourceNotFound, fsModified}));
  EXPECT_EQ(ReadFile(dir_ / "keep/out/4-1.txt"), "keep/4.txt\n");
}

TEST_F(MainControllerTest, TargetsThatCannotBeMadeGetStatusFiveAndKeepTheirSource) {
  AddFiles({"1.txt"});
  WriteFile(dir_ / "blocker", "");
  ConvertToLF();
  // "blocker" is a plain file, so no folder can be made under it. Even with delete-original on,
  // the source keeps its CR LF.
  core_.Storage().SetValFolder(dir_ / "blocker/out");
  core_.Storage().SetOptDeleteOriginalFile(true);
  Run(false, false);
  EXPECT_EQ(Statuses(), std::vector<int32_t>{fsInvalidTargetName});
  EXPECT_EQ(ReadFile(dir_ / "1.txt"), "1.txt\r\n");
}

TEST_F(MainControllerTest, DeleteAndOpenFollowASuccessfulNewFile) {
  AddFiles({"1.txt", "2.txt"});
  ConvertToLF();
  core_.Storage().SetValName("%name%-out");
  core_.Storage().SetOptDeleteOriginalFile(true);
  core_.Storage().SetOptOpenFileAfterCreating(true);
  Run(false, false);
  EXPECT_FALSE(FileExists(dir_ / "1.txt"));
  EXPECT_FALSE(FileExists(dir_ / "2.txt"));
  EXPECT_EQ(opened_, (TStrArray{dir_ / "1-out.txt", dir_ / "2-out.txt"}));
}

TEST_F(MainControllerTest, TargetColumnAndFileCount) {
  EXPECT_EQ(core_.FileCountCaption(), "Files");
  AddFiles({"a.txt", "b.txt"});
  EXPECT_EQ(core_.FileCountCaption(), "Files (2)");
  core_.Storage().SetValName("%name%-%num%");
  // With "%num%", row index 1 gives "b-2.txt".
  EXPECT_EQ(core_.TargetPathPreview(1), dir_ / "b-2.txt");
  EXPECT_EQ(core_.TargetPathPreview(5), "Error");  // a row the list does not have

  // Two rows writing one target: once the check has run, the later one shows the run's refusal.
  int32_t results = 0;
  TTargetCollisionWatch& watch = core_.TargetCollisions();
  watch.OnResult = [&results] { ++results; };
  core_.Storage().SetValName("same");
  watch.Renew();
  watch.Renew();  // arrives while the first check runs: one more check, not two
  while (watch.Checking()) dispatcher_.WaitAndProcess(std::chrono::milliseconds(20));
  // The two quick Renew calls end with a single reported result.
  EXPECT_EQ(results, 1);
  EXPECT_EQ(core_.TargetPathPreview(0), dir_ / "same.txt");
  EXPECT_EQ(core_.TargetPathPreview(1), "Error");

  // Overwriting: every target is its own source again.
  core_.Storage().SetOptOverwriteFile(true);
  // Under overwrite, Renew reports at once, before the dispatcher is pumped again.
  watch.Renew();
  EXPECT_EQ(results, 2);
  EXPECT_EQ(core_.TargetPathPreview(1), dir_ / "b.txt");
}

// A check started for every batch of a search would compete with it and be outdated by the next
// batch: the watch waits, and the renewal after the search sees all rows.
TEST_F(MainControllerTest, CollisionCheckWaitsForTheFolderSearch) {
  AddFiles({"a.txt", "b.txt"});
  for (const char* name : {"s/c.txt", "s/d.txt", "s/e.txt"}) WriteFile(dir_ / name, "x\r\n");
  TFileList& list = core_.FileList();
  TTargetCollisionWatch& watch = core_.TargetCollisions();
  core_.Storage().SetValFolder(dir_ / "out");
  core_.Storage().SetValName("same");
  list.AddFolder(dir_ / "s", true, true);
  ASSERT_TRUE(list.IsSearching());
  // While the folder search runs, Renew starts no check.
  watch.Renew();
  EXPECT_FALSE(watch.Checking());
  WaitForSearch(list, dispatcher_);
  ASSERT_EQ(list.GetCount(), 5);
  watch.Renew();
  while (watch.Checking()) dispatcher_.WaitAndProcess(std::chrono::milliseconds(20));
  const auto colliding =
      std::count_if(list.Items().begin(), list.Items().end(),
                    [&](const TFileListViewItem& item) { return watch.Collides(item.Id); });
  EXPECT_EQ(colliding, 4);  // the first row takes the target, every later one is refused
}

TEST(MainControllerSplitterTest, StoredPositionIsFittedToTheWindow) {
  // For a width of 1212, a stored 100 rises to 650, 800 stays, and 1000 falls to 932.
  EXPECT_EQ(FitSplitterPosition(100, 1212), 650);
  EXPECT_EQ(FitSplitterPosition(800, 1212), 800);
  EXPECT_EQ(FitSplitterPosition(1000, 1212), 932);
}

}  // namespace
}  // namespace kalvora
