#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/MainWindowCore.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::FileExists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

class FakeProgress : public IConversionProgress {
 public:
  bool AllowOverwrite = true;
  int32_t CancelAfter = -1;  // files done
  std::function<void(const std::string&)> OnCurrent;
  TStrArray Events;

  void Start(int32_t fileCount, bool showProgress) override {
    Events.push_back("start " + std::to_string(fileCount) + (showProgress ? " shown" : ""));
  }
  void SetCurrentFiles(const std::string& source, const std::string&) override {
    if (OnCurrent) OnCurrent(source);
  }
  bool ConfirmOverwrite(const std::string&) override {
    Events.push_back("ask");
    return AllowOverwrite;
  }
  bool Canceled() override { return CancelAfter >= 0 && done_ >= CancelAfter; }
  void FileDone(int32_t row, const std::string&, const std::string&, int32_t status) override {
    ++done_;
    Events.push_back(std::to_string(row) + ":" + std::to_string(status));
  }
  void Finish() override { Events.push_back("finish"); }

 private:
  int32_t done_ = 0;
};

class MainWindowCoreTest : public testing::Test {
 protected:
  MainWindowCoreTest()
      : core_(dispatcher_, TEnvironment({{"XDG_CONFIG_HOME", dir_ / "cfg"}, {"LANG", "C"}}, dir_ / "app/"),
              TFileListLocale{}) {
    core_.OnOpenFile = [this](const std::string& path) { opened_.push_back(path); };
    core_.Progress = &progress_;
    EXPECT_TRUE(core_.FormCreate({}));
  }

  // Files added in the given order; each holds its name and a CR LF.
  void AddFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      WriteFile(dir_ / name, std::string(name) + "\r\n");
      core_.FileList().AddPath(dir_ / name, false);
    }
  }
  std::vector<int32_t> Statuses() {
    std::vector<int32_t> statuses;
    for (const TFileListViewItem& item : core_.FileList().Items()) statuses.push_back(item.Status);
    return statuses;
  }
  void ConvertToLF() {
    core_.SC().SetTabActive(kTabLineBreaks, true);
    core_.SC().SetValueByText(kCtlLineBreakWrite, "lf", false);
  }

  TempDir dir_;
  TQueuedUiDispatcher dispatcher_;
  TMainWindowCore core_;
  FakeProgress progress_;
  TStrArray opened_;
};

TEST_F(MainWindowCoreTest, FormCreateBuildsTheTabsControlsColumnsAndKeys) {
  const TSettingsContainer& sc = core_.SC();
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
    EXPECT_GE(core_.SP().StandardKeys().IndexOfKey(key), 0) << key;
  EXPECT_EQ(core_.SP().StandardKeys().Get("filter-onlytextfiles"), "1");
  EXPECT_EQ(core_.SP().ProgFileExtSettings(), "kvs");
  ASSERT_EQ(core_.SP().Settings().Pages().Pages().size(), 1u);
  EXPECT_EQ(core_.SP().Settings().Pages().Pages()[0].Name, "general");
}

TEST_F(MainWindowCoreTest, InactiveTabsGiveDetectAndKeep) {
  TTextConverterObj& converter = core_.Converter();
  core_.SC().SetValueByText(kCtlLineBreakWrite, "lf", false);
  core_.SC().SetValueByText(kCtlCodePageWrite, "utf-16le", false);
  core_.SC().SetValueByText(kCtlWriteBOM, "no", false);
  struct Case {
    bool lineBreaks;
    bool encoding;
    uint32_t expected[5];  // LineBreakRead, LineBreakWrite, CodePageRead, CodePageWrite, CodePageWriteBOM
  };
  for (const Case& c : {Case{false, false, {2, 3, 2, 3, 3}}, Case{true, false, {2, 10, 2, 3, 3}},
                        Case{false, true, {2, 3, 2, 1200, 2}}}) {
    core_.SC().SetTabActive(kTabLineBreaks, c.lineBreaks);
    core_.SC().SetTabActive(kTabEncoding, c.encoding);
    core_.ApplyOptionsToConverter();
    const uint32_t got[5] = {converter.LineBreakRead, converter.LineBreakWrite, converter.CodePageRead,
                             converter.CodePageWrite, converter.CodePageWriteBOM};
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(got[i], c.expected[i]) << c.lineBreaks << c.encoding << " field " << i;
  }
}

TEST_F(MainWindowCoreTest, ConvertCommandChecksTheListTheTabsAndTheSelection) {
  TConvertCommand command = core_.ConvertCommand(0);
  EXPECT_EQ(command.Action, caShowMessage);
  EXPECT_EQ(command.MessageText, 766);
  AddFiles({"1.txt", "2.txt", "3.txt", "4.txt"});
  command = core_.ConvertCommand(0);
  EXPECT_EQ(command.MessageText, 767);
  core_.SC().SetTabActive(kTabEncoding, true);
  EXPECT_EQ(core_.ConvertCommand(0).Action, caRunAll);
  EXPECT_EQ(core_.ConvertCommand(4).Action, caRunAll);
  command = core_.ConvertCommand(1);
  EXPECT_EQ(command.Action, caAsk);
  EXPECT_NE(command.QuestionText.find("one file"), std::string::npos);
  command = core_.ConvertCommand(3);
  EXPECT_NE(command.QuestionText.find("Currently, 3 files"), std::string::npos);
  EXPECT_EQ(command.QuestionText.find("<X>"), std::string::npos);
}

TEST_F(MainWindowCoreTest, OnlySelectedRowsChangeAndEachGetsItsStatus) {
  AddFiles({"1.txt", "2.txt", "3.txt", "4.txt"});
  core_.SSC().SetValName("%name%-out");
  ConvertToLF();
  core_.RunConversion(true, true, {false, true, false, true});
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{fsNew, fsModified, fsNew, fsModified}));
  EXPECT_EQ(ReadFile(dir_ / "2-out.txt"), "2.txt\n");
  EXPECT_FALSE(FileExists(dir_ / "1-out.txt"));
  EXPECT_EQ(progress_.Events.front(), "start 2 shown");
  EXPECT_EQ(progress_.Events.back(), "finish");
}

TEST_F(MainWindowCoreTest, ADeclinedOverwriteKeepsTheTargetAndCancelStopsTheRun) {
  AddFiles({"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"});
  ConvertToLF();
  core_.SSC().SetValName("%name%-out");
  WriteFile(dir_ / "2-out.txt", "mine");
  progress_.AllowOverwrite = false;
  progress_.CancelAfter = 3;
  core_.RunConversion(true, false);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{fsModified, fsTargetExists, fsModified, fsNew, fsNew}));
  EXPECT_EQ(ReadFile(dir_ / "2-out.txt"), "mine");
  EXPECT_FALSE(FileExists(dir_ / "4-out.txt"));
}

TEST_F(MainWindowCoreTest, WithoutShowProgressExistingTargetsAreReplacedWithoutAQuestion) {
  AddFiles({"1.txt"});
  ConvertToLF();
  core_.SSC().SetValName("%name%-out");
  WriteFile(dir_ / "1-out.txt", "old");
  core_.RunConversion(false, false);
  EXPECT_EQ(ReadFile(dir_ / "1-out.txt"), "1.txt\n");
  EXPECT_EQ(std::count(progress_.Events.begin(), progress_.Events.end(), "ask"), 0);
}

TEST_F(MainWindowCoreTest, AFolderThatVanishesDuringTheRunAffectsOnlyItsFiles) {
  AddFiles({"keep/1.txt", "gone/2.txt", "gone/3.txt", "keep/4.txt"});
  ConvertToLF();
  core_.SSC().SetValFolder("%folder%/out");
  progress_.OnCurrent = [this](const std::string& source) {
    if (source == dir_ / "keep/1.txt") std::filesystem::remove_all(dir_ / "gone");
  };
  core_.RunConversion(false, false);
  EXPECT_EQ(Statuses(), (std::vector<int32_t>{fsModified, fsSourceNotFound, fsSourceNotFound, fsModified}));
  EXPECT_EQ(ReadFile(dir_ / "keep/out/4-1.txt"), "keep/4.txt\n");
}

TEST_F(MainWindowCoreTest, TargetsThatCannotBeMadeGetStatusFiveAndKeepTheirSource) {
  AddFiles({"1.txt"});
  WriteFile(dir_ / "blocker", "");
  ConvertToLF();
  core_.SSC().SetValFolder(dir_ / "blocker/out");
  core_.SSC().SetOptDeleteOriginalFile(true);
  core_.RunConversion(false, false);
  EXPECT_EQ(Statuses(), std::vector<int32_t>{fsInvalidTargetName});
  EXPECT_EQ(ReadFile(dir_ / "1.txt"), "1.txt\r\n");
}

TEST_F(MainWindowCoreTest, DeleteAndOpenFollowASuccessfulNewFile) {
  AddFiles({"1.txt", "2.txt"});
  ConvertToLF();
  core_.SSC().SetValName("%name%-out");
  core_.SSC().SetOptDeleteOriginalFile(true);
  core_.SSC().SetOptOpenFileAfterCreating(true);
  core_.RunConversion(false, false);
  EXPECT_FALSE(FileExists(dir_ / "1.txt"));
  EXPECT_FALSE(FileExists(dir_ / "2.txt"));
  EXPECT_EQ(opened_, (TStrArray{dir_ / "1-out.txt", dir_ / "2-out.txt"}));
}

TEST_F(MainWindowCoreTest, TargetColumnAndFileCount) {
  EXPECT_EQ(core_.FileCountCaption(), "Files");
  AddFiles({"a.txt", "b.txt"});
  EXPECT_EQ(core_.FileCountCaption(), "Files (2)");
  core_.SSC().SetValName("%name%-%num%");
  EXPECT_EQ(core_.TargetPathPreview(1), dir_ / "b-2.txt");
  EXPECT_EQ(core_.TargetPathPreview(5), "Error");  // a row the list does not have
}

TEST(MainWindowCoreSplitterTest, StoredPositionIsFittedToTheWindow) {
  EXPECT_EQ(FitSplitterPosition(100, 1212), 650);
  EXPECT_EQ(FitSplitterPosition(800, 1212), 800);
  EXPECT_EQ(FitSplitterPosition(1000, 1212), 932);
}

}  // namespace
}  // namespace kalvora
