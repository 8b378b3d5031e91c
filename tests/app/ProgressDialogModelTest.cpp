// The rules behind the progress and question windows: throttled redraws on a fake clock, the
// status text, the rows, the overwrite answers, path shortening by a fake measure, line wrapping.
#include <gtest/gtest.h>

#include "core/app/PathShortening.h"
#include "core/app/ProgressDialogModel.h"
#include "core/app/QuestionText.h"

namespace kalvora {
namespace {

struct FakeClock {
  uint32_t Now = 100000;
  // The lambda reads Now through this, so moving Now moves time for the dialog. The clock must
  // outlive any dialog given the lambda.
  TTickCounter Ticks() {
    return [this] { return Now; };
  }
};

TEST(ProgressDialogModelTest, RedrawsAtMostOncePerIntervalAcrossAWrappingCounter) {
  FakeClock clock;
  TBaseProgressDialogObj dialog = FileProcessProgressObjSpr(true, 2000, clock.Ticks());
  EXPECT_TRUE(dialog.SetCurrentFiles("/a/1.txt", "/b/1.txt"));
  int redraws = 0;
  for (int i = 0; i < 1000; ++i) {
    // One tick is added every fifth call, which is 200 ticks over 1000 calls. The only redraw is
    // counted once, and 1001 is the first call plus the loop.
    clock.Now += i % 5 == 0;  // 1000 files within 200 milliseconds
    redraws += dialog.SetCurrentFiles("/a/f.txt", "/b/f.txt");
  }
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(dialog.CurrentFileNumber(), 1001);
  clock.Now += 199;
  EXPECT_FALSE(dialog.SetCurrentFile("/a/g.txt"));

  // The counter wraps: the next value change redraws, the one right after it does not.
  clock.Now = 0xFFFFFF00u;
  // 0xFFFFFF00 to 20 is 256 + 20 = 276 ticks across the wrap. The redraw shows that elapsed time
  // is taken modulo the counter, not as a huge negative gap.
  EXPECT_TRUE(dialog.SetCurrentFile("/a/h.txt"));
  clock.Now = 20;
  EXPECT_TRUE(dialog.SetCurrentFile("/a/i.txt"));
  EXPECT_FALSE(dialog.SetCurrentFile("/a/j.txt"));

  // With auto refresh off, a change never redraws by itself, but Refresh.Due() reports that a
  // redraw is owed.
  dialog.AutoRefreshGUIOnValueChange = false;
  clock.Now += 1000;
  EXPECT_FALSE(dialog.SetCurrentFile("/a/k.txt"));
  EXPECT_TRUE(dialog.Refresh.Due());
}

TEST(ProgressDialogModelTest, StatusShowsTheCountAloneWithoutAKnownTotal) {
  FakeClock clock;
  // A total of 0 means unknown: no bar, and the status is only the count.
  TBaseProgressDialogObj unknown(0, clock.Ticks());
  TBaseProgressDialogObj known(10, clock.Ticks());
  for (int i = 0; i < 3; ++i) {
    unknown.SetCurrentFile("x");
    known.SetCurrentFile("x");
  }
  EXPECT_FALSE(unknown.HasProgressBar());
  EXPECT_EQ(unknown.StatusText(), "3");
  EXPECT_TRUE(known.HasProgressBar());
  EXPECT_EQ(known.StatusText(), "3 / 10");
}

TEST(ProgressDialogModelTest, RowsComeInWindowOrderWithTheirCaptions) {
  const TBaseProgressDialogObj process = FileProcessProgressObjSpr(true, 5);
  EXPECT_EQ(process.ShownRows(),
            (std::vector{TProgressRow::Status, TProgressRow::CurrentFile, TProgressRow::TargetFile}));
  // The first argument picks the caption: true gives "Source File:", false gives "Current File:".
  EXPECT_EQ(process.Caption(TProgressRow::CurrentFile), "Source File:");
  EXPECT_EQ(FileProcessProgressObjSpr(false, 5).Caption(TProgressRow::CurrentFile), "Current File:");

  TBaseProgressDialogObj search = FileSearchProgressObj(false);
  EXPECT_EQ(search.ShownRows(),
            (std::vector{TProgressRow::Status, TProgressRow::CurrentFile, TProgressRow::SearchedFiles,
                         TProgressRow::CurrentFolder, TProgressRow::SearchedFolders}));
  // SetFound relabels the first two rows "Found:" and "Last Found:" and fills in the count and the
  // path.
  search.SetFound(7, "/data/seven.txt");
  EXPECT_EQ(search.Caption(TProgressRow::Status), "Found:");
  EXPECT_EQ(search.RowValue(TProgressRow::Status), "7");
  EXPECT_EQ(search.Caption(TProgressRow::CurrentFile), "Last Found:");
  EXPECT_EQ(search.RowValue(TProgressRow::CurrentFile), "/data/seven.txt");
  EXPECT_EQ(search.StrCaption, "Add Files");
  EXPECT_EQ(FileSearchProgressObj(true).StrCaption, "Search Folder");
}

TEST(ProgressDialogModelTest, QuestionNamesTheFileAndItsFolder) {
  TBaseProgressDialogObj dialog;
  dialog.StrQuestionDesc = "<X> in <Y>, <X> again";
  // Every <X> becomes the file name and every <Y> its folder's name. A file at the root gives an
  // empty folder name. Placeholders inside the path itself are not expanded again.
  const std::pair<const char*, const char*> cases[] = {
      {"/data/out/readme.txt", "readme.txt in out, readme.txt again"},
      {"/readme.txt", "readme.txt in , readme.txt again"},
      {"/a/<Y>/<X>", "<X> in <Y>, <X> again"},
  };
  for (const auto& [target, expected] : cases) {
    dialog.TargetFile = target;
    EXPECT_EQ(dialog.QuestionDescription(), expected) << target;
  }
  EXPECT_NE(TBaseProgressDialogObj().StrQuestionDesc.find("<X>"), std::string::npos);
}

TEST(ProgressDialogModelTest, AnswersAreRememberedOnlyWhenAskedTo) {
  struct Case {
    TOverwriteAnswer answer;
    bool remember;
    bool replace;
    int32_t decision;
    bool canceled;
  };
  // Yes or No with remember become YesToAll or NoToAll. Cancel sets Canceled and is never
  // remembered. Remembered reports true for any decision other than odAsk, and sets yes only for
  // odYesToAll.
  const Case cases[] = {
      {TOverwriteAnswer::Yes, false, true, odAsk, false},
      {TOverwriteAnswer::Yes, true, true, odYesToAll, false},
      {TOverwriteAnswer::No, false, false, odAsk, false},
      {TOverwriteAnswer::No, true, false, odNoToAll, false},
      {TOverwriteAnswer::YesToAll, false, true, odYesToAll, false},
      {TOverwriteAnswer::NoToAll, false, false, odNoToAll, false},
      {TOverwriteAnswer::Cancel, true, false, odAsk, true},
  };
  for (const Case& c : cases) {
    TBaseProgressDialogObj dialog;
    EXPECT_EQ(dialog.Answer(c.answer, c.remember), c.replace);
    EXPECT_EQ(dialog.OverwriteDecision, c.decision);
    EXPECT_EQ(dialog.Canceled, c.canceled);
    bool yes = false;
    EXPECT_EQ(dialog.Remembered(yes), c.decision != odAsk);
    EXPECT_EQ(yes, c.decision == odYesToAll);
  }
}

TEST(PathShorteningTest, LeavesOutLeadingFoldersUntilThePathFits) {
  // Width is counted in bytes here.
  const TTextMeasure bytes = [](std::string_view text) { return static_cast<int>(text.size()); };
  struct Case {
    const char* path;
    int width;
    const char* shown;
  };
  const Case cases[] = {
      {"/home/user/docs/readme.txt", 100, "/home/user/docs/readme.txt"},
      {"no-separator-at-all.txt", 5, "no-separator-at-all.txt"},
      {"/home/user/docs/readme.txt", 25, "/.../user/docs/readme.txt"},
      {"/home/user/docs/readme.txt", 20, "/.../docs/readme.txt"},
      {"/home/user/docs/readme.txt", 15, "/.../readme.txt"},
      {"/home/user/docs/readme.txt", 10, "readme.txt"},
      {"//server/share/a.txt", 17, "//.../share/a.txt"},
      {"rel/sub/deeper/a.txt", 16, ".../deeper/a.txt"},
      {"/home/user/docs/readme.txt", 3, "readme.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenPathToWidth(c.path, c.width, bytes), c.shown) << c.path;
}

TEST(QuestionTextTest, WrapsAtEightyCharactersKeepingParagraphs) {
  std::string cyrillic80 = std::string(40, 'a') + " ";
  for (int i = 0; i < 39; ++i) cyrillic80 += "ж";  // characters count, not bytes
  const std::string w77(77, 'w');
  const std::string w78(78, 'w');
  // "w77 ab" is exactly 80 characters and fits, while "w78 ab" is 81, so it breaks at the space. A
  // run of 85 with no space is cut at 80. The Cyrillic line is 80 characters but 119 bytes, and it
  // still fills a whole line.
  const std::pair<std::string, TStrArray> cases[] = {
      {"short", {"short"}},
      {"one.\r\n\r\nTwo?", {"one.", "", "Two?"}},
      {w77 + " ab cd", {w77 + " ab", "cd"}},
      {w78 + " ab cd", {w78, "ab cd"}},
      {std::string(85, 'x'), {std::string(80, 'x'), std::string(5, 'x')}},
      {cyrillic80 + " z", {cyrillic80, "z"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(WrapQuestionText(text), lines) << text;
}

}  // namespace
}  // namespace kalvora
