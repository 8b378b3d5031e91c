#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/filelist/InfoReaders.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

class InfoReadersTest : public ::testing::Test {
 protected:
  InfoReadersTest() {
    list.SetReadOutTextInfo(true);
    list.OnReadingOutDone = [this] { ++doneEvents; };
  }

  std::string File(const std::string& name, std::string_view bytes) {
    test::WriteFile(dir / name, bytes);
    return dir / name;
  }

  test::TempDir dir;
  TQueuedUiDispatcher ui;
  TFileList list{&ui, test::FixedLocale()};
  int doneEvents = 0;
};

TEST_F(InfoReadersTest, TextReaderFillsTheColumns) {
  list.ClearColumns();
  for (TFileListViewColumnType type : {flvColName, flvColTextEncodingWithBOM, flvColTextLineBreakType,
                                       flvColTextLineCount, flvColTextWordCount})
    list.AddColumn(type, true, 50);
  list.AddPaths({File("nul.txt", "a\0b"s), File("empty.txt", ""), File("dot.txt", "two words."),
                 File("plain.txt", "two words"), File("bom.txt", "\xEF\xBB\xBFone\r\ntwo\r\n")},
                true);
  ASSERT_TRUE(list.IsReading());
  test::PumpUntilIdle(list, ui);
  EXPECT_EQ(doneEvents, 1);
  struct Row {
    const char* encoding;
    const char* lineBreak;
    const char* lines;
    const char* words;
  } rows[] = {
      {"BINARY", "BINARY", "0", "0"}, {"US-ASCII", "NONE", "0", "0"},  {"US-ASCII", "NONE", "1", "2"},
      {"US-ASCII", "NONE", "1", "1"}, {"UTF-8 BOM", "CRLF", "3", "2"},
  };
  for (int32_t row = 0; row < 5; ++row) {
    EXPECT_EQ(list.GetCellText(row, 1), rows[row].encoding) << row;
    EXPECT_EQ(list.GetCellText(row, 2), GetLineBreakIsoName(row == 4   ? lbCRLF
                                                            : row == 0 ? lbBinary
                                                                       : lbNone))
        << row;
    EXPECT_EQ(list.GetCellText(row, 3), rows[row].lines) << row;
    EXPECT_EQ(list.GetCellText(row, 4), rows[row].words) << row;
    EXPECT_TRUE(list.Infos().Text[list.Items()[row].TextInfoIndex].Done) << row;
  }
}

TEST_F(InfoReadersTest, OnlyTheTrailingNewItemsAreQueued) {
  const std::string first = File("first.txt", "abc");
  list.AddPath(first, true);
  test::PumpUntilIdle(list, ui);
  // A changed file is not read again when more files are added.
  test::WriteFile(first, "\xC3\xA9t\xC3\xA9");
  list.AddPath(File("second.txt", "\xC3\xA9"), true);
  test::PumpUntilIdle(list, ui);
  EXPECT_EQ(list.Infos().Text[0].CodePage, cpASCII);
  EXPECT_EQ(list.Infos().Text[1].CodePage, cpUTF8);
  EXPECT_EQ(doneEvents, 2);
  // Switching the reader on again re-reads nothing that is done.
  list.SetReadOutTextInfo(false);
  list.SetReadOutTextInfo(true);
  EXPECT_FALSE(list.IsReading());
}

TEST_F(InfoReadersTest, SwitchingTheReaderOnReadsThePendingRecords) {
  list.SetReadOutTextInfo(false);
  list.AddPaths({File("p1.txt", "\xC3\xA9"), File("p2.txt", "x")}, true);
  ASSERT_EQ(list.Infos().Text.size(), 2u);  // made pending when added
  EXPECT_FALSE(list.IsReading());
  list.SetReadOutTextInfo(true);
  test::PumpUntilIdle(list, ui);
  EXPECT_TRUE(list.Infos().Text[1].Done);
  EXPECT_EQ(list.Infos().Text[0].CodePage, cpUTF8);
}

TEST_F(InfoReadersTest, FilesAddedWhileReadingAreReadByASecondRun) {
  list.AddPaths({File("1.txt", "one"), File("2.txt", "two")}, true);
  ASSERT_TRUE(list.IsReading());  // the thread waits for this thread to take its results
  list.AddPaths({File("3.txt", "\xC3\xA9"), File("4.txt", "four")}, true);
  test::PumpUntilIdle(list, ui);
  ASSERT_EQ(list.Infos().Text.size(), 4u);
  for (const TFileListViewTextInfo& record : list.Infos().Text) EXPECT_TRUE(record.Done) << record.FilePath;
  EXPECT_EQ(list.Infos().Text[list.Items()[2].TextInfoIndex].CodePage, cpUTF8);
  EXPECT_EQ(doneEvents, 1);
}

TEST_F(InfoReadersTest, ResultsForAnEmptiedListAreDropped) {
  list.AddPaths({File("old0.bin", "\0\0"s), File("old1.bin", "\0\0"s)}, true);
  ASSERT_TRUE(list.IsReading());
  list.RemoveAll();
  list.AddPaths({File("new0.txt", "new one\n"), File("new1.txt", "x")}, true);
  test::PumpUntilIdle(list, ui);
  ASSERT_EQ(list.Infos().Text.size(), 2u);
  EXPECT_EQ(list.Infos().Text[0].CodePage, cpASCII);  // not the binary result of the old item 0
  EXPECT_EQ(list.Infos().Text[0].LineCount, 2);
  EXPECT_TRUE(list.Infos().Text[1].Done);
}

TEST_F(InfoReadersTest, VanishedFilesKeepTheirInitialValues) {
  const std::string gone = File("gone.txt", "\xC3\xA9");
  list.AddPaths({gone, File("next.txt", "\xC3\xA9")}, false);
  ASSERT_EQ(unlink(gone.c_str()), 0);
  list.UpdateList();
  test::PumpUntilIdle(list, ui);
  const TFileListViewTextInfo& missing = list.Infos().Text[0];
  EXPECT_TRUE(missing.Done);
  EXPECT_EQ(missing.CodePage, 0u);
  EXPECT_EQ(missing.LineCount, 0);
  EXPECT_EQ(list.Infos().Text[1].CodePage, cpUTF8);  // reading went on
}

TEST_F(InfoReadersTest, DestroyingTheListWhileReadingNeitherWaitsNorDelivers) {
  auto owner = std::make_unique<TFileList>(&ui, test::FixedLocale());
  owner->SetReadOutTextInfo(true);
  TStrArray paths;
  for (int i = 0; i < 50; ++i) paths.push_back(File("f" + std::to_string(i), "text"));
  owner->AddPaths(paths, true);
  ASSERT_TRUE(owner->IsReading());
  owner.reset();        // the thread is blocked on a queue nobody runs
  ui.ProcessPending();  // what it left in the queue runs into a closed gate
}

TEST_F(InfoReadersTest, AttributesAndCheckSums) {
  const std::string target = File("target.txt", std::string(250, 'x'));
  ASSERT_EQ(symlink(target.c_str(), (dir / "link.txt").c_str()), 0);
  list.SetReadOutTextInfo(false);
  list.ClearColumns();
  list.AddColumn(flvColName, true, 50);
  list.AddColumn(flvColCheckSumCRC32B, true, 50);
  list.AddColumn(flvColAttributeLink, true, 50);
  list.FollowColumnsWithReaders();
  ASSERT_TRUE(list.ReadOutCheckSums());
  ASSERT_TRUE(list.ReadOutAttributes());
  std::vector<int32_t> progress;
  list.OnReadingOutStatus = [&](int64_t, int64_t,
                                const std::vector<TFileListViewReadingOutStatusInfoRec>& status) {
    for (const auto& kind : status)
      if (kind.Name == "Check Sums") progress.push_back(kind.Progress);
  };
  list.AddPaths(
      {target, dir / "link.txt", File("small.txt", "123456789"), File("mid.txt", std::string(150, 'y'))},
      true);
  test::PumpUntilIdle(list, ui);
  EXPECT_EQ(list.GetCellText(1, 2), target);
  EXPECT_EQ(list.GetCellText(0, 2), " ");  // no link: empty
  EXPECT_EQ(list.Infos().Attribute[1].Rating, 0);
  EXPECT_EQ(list.GetCellText(2, 1), "CBF43926");
  EXPECT_EQ(list.GetCellText(0, 1), list.GetCellText(1, 1));
  // Smaller files first in steps of 100 bytes: the last delivered is one of the 250-byte files.
  ASSERT_FALSE(progress.empty());
  EXPECT_LT(progress.back(), 2);
  EXPECT_EQ(list.Infos().CheckSum[0].Digests[csMD5], "");  // only the visible algorithms
}

// Reading starts, then the rows are sorted, removed and moved before any result came back: every
// result lands on its own item (found by id), and the results of removed items are dropped.
TEST_F(InfoReadersTest, ResultsFindTheirItemsWhileRowsAreSortedRemovedAndMoved) {
  TStrArray paths;
  for (int i = 0; i < 300; ++i) {
    // The line count tells the file: i % 7 + 1 lines.
    std::string text;
    for (int line = 0; line <= i % 7; ++line) text += "line\n";
    text.pop_back();
    paths.push_back(File("r" + std::to_string(1000 + i), text));
  }
  list.AddPaths(paths, true);
  ASSERT_TRUE(list.IsReading());  // no result can arrive before the queue is run
  list.SortByColumn(0);           // names descending
  TIntArray everyThird;
  for (int32_t row = 0; row < list.GetCount(); row += 3) everyThird.push_back(row);
  list.RemoveSelected(everyThird);
  list.MoveRows({0, 1, 2, 10}, 50);
  list.SortByColumn(0);  // names ascending
  ASSERT_EQ(list.GetCount(), 200);
  test::PumpUntilIdle(list, ui);
  for (const TFileListViewItem& item : list.Items()) {
    const TFileListViewTextInfo& record = list.Infos().Text[item.TextInfoIndex];
    EXPECT_TRUE(record.Done) << item.FilePath;
    EXPECT_EQ(record.FilePath, item.FilePath);
    EXPECT_EQ(record.LineCount, (std::stoi(item.FileName.substr(1)) - 1000) % 7 + 1) << item.FilePath;
  }
  // The records of the removed items stay (arrays only grow) but got no result.
  int unread = 0;
  for (const TFileListViewTextInfo& record : list.Infos().Text) unread += record.Done ? 0 : 1;
  EXPECT_EQ(unread, 100);
}

// Many files added in steps while the text reader runs, the list emptied twice on the way: every
// surviving record is filled exactly once and holds its own file's facts. Run under
// ThreadSanitizer too (the full-size figure is in the benchmark).
TEST_F(InfoReadersTest, AddingInStepsWhileReadingWithTwoEmptyings) {
  TStrArray ascii, utf8;
  for (int i = 0; i < 600; ++i) {
    ascii.push_back(File("a" + std::to_string(i), "plain\n"));
    utf8.push_back(File("u" + std::to_string(i), "\xC3\xA9\n\n"));
  }
  int delivered = 0;
  list.OnReadingOutStatus = [&](int64_t, int64_t, const auto&) { ++delivered; };
  for (int step = 0; step < 12; ++step) {
    const TStrArray& source = step % 2 == 0 ? ascii : utf8;
    list.AddPaths(TStrArray(source.begin() + step * 50, source.begin() + step * 50 + 50), true);
    ui.ProcessPending();
    if (step == 3 || step == 7) list.RemoveAll();
  }
  test::PumpUntilIdle(list, ui);
  ASSERT_EQ(list.GetCount(), 200);
  EXPECT_EQ(list.Infos().Text.size(), 200u);
  for (const TFileListViewItem& item : list.Items()) {
    const TFileListViewTextInfo& record = list.Infos().Text[item.TextInfoIndex];
    EXPECT_TRUE(record.Done) << item.FilePath;
    EXPECT_EQ(record.FilePath, item.FilePath);
    const bool isUtf8 = item.FileName[0] == 'u';
    EXPECT_EQ(record.CodePage, isUtf8 ? cpUTF8 : cpASCII) << item.FilePath;
    EXPECT_EQ(record.LineCount, isUtf8 ? 3 : 2) << item.FilePath;
  }
  EXPECT_GT(delivered, 0);
}

}  // namespace
}  // namespace kalvora
