// The folder search in the background (a list with a dispatcher) against the synchronous one, the
// calls that wait behind a search, folder statistics off the caller's thread, item ids, and the
// listener protocol through every kind of change.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "core/filelist/FileList.h"
#include "core/filelist/FolderStatistics.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using namespace std::string_literals;

TStrArray Paths(const TFileList& list) {
  TStrArray paths;
  for (const TFileListViewItem& item : list.Items()) paths.push_back(item.FilePath);
  return paths;
}

class FolderSearchTest : public ::testing::Test {
 protected:
  FolderSearchTest() {
    // Enough files for several batches, a binary and a hidden file, and a file list inside the
    // tree that names two files outside it (found, it is an ordinary file: nothing is imported).
    for (int folder = 0; folder < 3; ++folder)
      for (int file = 0; file < 900; ++file)
        test::WriteFile(dir / ("top/sub" + std::to_string(folder) + "/f" + std::to_string(file) + ".txt"),
                        "x");
    test::WriteFile(dir / "top/bin.dat", "a\0b"s);
    test::WriteFile(dir / "top/.hidden.txt", "h");
    test::WriteFile(dir / "one.txt", "1");
    test::WriteFile(dir / "two.txt", "2");
    test::WriteFile(dir / "outside/o1.txt", "o");
    test::WriteFile(dir / "outside/o2.txt", "o");
    test::WriteFile(dir / "top/names.filelist",
                    dir / "outside/o2.txt" + "\r\n" + dir / "outside/o1.txt" + "\r\n");
    test::WriteFile(dir / "other/deep/z.txt", "z");
  }

  test::TempDir dir;
  TQueuedUiDispatcher ui;
};

TEST_F(FolderSearchTest, BackgroundSearchGivesTheSynchronousOrder) {
  const auto fill = [&](TFileList& list) {
    list.AllowDublicates = false;
    list.AddOnlyTextFiles = true;
    list.AddPaths({dir / "one.txt", dir / "top", dir / "two.txt", dir / "top/sub1"}, true);
    list.AddFolder(dir / "other", true, true);
  };
  std::vector<TIntArray> syncAdded, asyncAdded;
  TFileList sync(nullptr, test::FixedLocale());
  sync.OnAddingDone = [&](const TIntArray& added) { syncAdded.push_back(added); };
  fill(sync);

  TFileList async(&ui, test::FixedLocale());
  test::TProtocolListener view(async);
  async.Listener = &view;
  async.OnAddingDone = [&](const TIntArray& added) { asyncAdded.push_back(added); };
  fill(async);
  EXPECT_TRUE(async.IsSearching());
  EXPECT_EQ(Paths(async), TStrArray{dir / "one.txt"});  // the rest waits behind the search
  EXPECT_TRUE(asyncAdded.empty());
  WaitForSearch(async, ui);
  EXPECT_FALSE(async.IsSearching());

  ASSERT_EQ(sync.GetCount(), 2 + 2700 + 1 + 1);  // one and two, sub files, list file, z
  const TStrArray paths = Paths(sync);
  EXPECT_NE(std::find(paths.begin(), paths.end(), dir / "top/names.filelist"), paths.end());
  EXPECT_EQ(std::find(paths.begin(), paths.end(), dir / "outside/o1.txt"), paths.end());
  EXPECT_EQ(Paths(async), paths);
  EXPECT_EQ(asyncAdded, syncAdded);  // OnAddingDone when each search ended, with the same items
  EXPECT_EQ(async.RowCount(), async.GetCount());
  EXPECT_GT(view.Inserts, 3);  // the rows grew batch by batch
  EXPECT_EQ(view.InsertedRows, async.GetCount());
  view.ExpectClosed();
}

// Single files that get the text-file test are read in the search task, so many of them never hold
// the caller; they come in the order and with the verdicts of the synchronous list, lines of list
// files too, and calls made meanwhile wait behind them.
TEST_F(FolderSearchTest, TextTestOfSingleFilesRunsInTheBackground) {
  test::WriteFile(dir / "mixed.filelist", dir / "top/bin.dat" + "\r\n" + dir / "outside/o1.txt" + "\r\n");
  const auto fill = [&](TFileList& list) {
    list.AddOnlyTextFiles = true;
    list.ApplyFilterForSingleFiles = true;
    list.AddPaths(
        {dir / "one.txt", dir / "top/bin.dat", dir / "mixed.filelist", dir / "top/sub2", dir / "two.txt"},
        true);
    list.AddPath(dir / "other/deep/z.txt", true);
  };
  std::vector<TIntArray> syncAdded, asyncAdded;
  TFileList sync(nullptr, test::FixedLocale());
  sync.OnAddingDone = [&](const TIntArray& added) { syncAdded.push_back(added); };
  fill(sync);

  TFileList async(&ui, test::FixedLocale());
  test::TProtocolListener view(async);
  async.Listener = &view;
  async.OnAddingDone = [&](const TIntArray& added) { asyncAdded.push_back(added); };
  fill(async);
  EXPECT_TRUE(async.IsSearching());
  EXPECT_EQ(async.GetCount(), 0);
  WaitForSearch(async, ui);

  const TStrArray paths = Paths(sync);
  ASSERT_EQ(paths.size(), 1 + 1 + 1 + 900 + 1 + 1);  // one, o1, the list file, sub2, two, z
  EXPECT_EQ(paths[1], dir / "outside/o1.txt");
  EXPECT_EQ(std::find(paths.begin(), paths.end(), dir / "top/bin.dat"), paths.end());
  EXPECT_EQ(paths.back(), dir / "other/deep/z.txt");
  EXPECT_EQ(Paths(async), paths);
  EXPECT_EQ(asyncAdded, syncAdded);
  view.ExpectClosed();
}

// Links a search finds are followed only with FollowLinks, in the background as on the caller's
// thread; a folder named through a link is searched either way.
TEST_F(FolderSearchTest, FoundLinksAreFollowedOnlyWithFollowLinks) {
  test::WriteFile(dir / "linked/l.txt", "l");
  std::filesystem::create_symlink("../one.txt", dir / "linked/to-file.txt");
  std::filesystem::create_symlink("../outside", dir / "linked/to-folder");
  std::filesystem::create_symlink(".", dir / "linked/loop");
  std::filesystem::create_symlink("linked", dir / "named-link");
  for (const bool background : {false, true}) {
    for (const bool follow : {false, true}) {
      SCOPED_TRACE(std::string(background ? "background" : "caller's thread") + (follow ? ", follow" : ""));
      TFileList list(background ? &ui : nullptr, test::FixedLocale());
      list.FollowLinks = follow;
      list.AddPath(dir / "named-link", true);
      WaitForSearch(list, ui);
      TStrArray names = test::Names(list);
      std::sort(names.begin(), names.end());
      const TStrArray expected =
          follow ? TStrArray{"l.txt", "o1.txt", "o2.txt", "to-file.txt"} : TStrArray{"l.txt"};
      EXPECT_EQ(names, expected);
    }
  }
}

TEST_F(FolderSearchTest, FolderItemsGetTheirStatisticsFromTheWorker) {
  const auto fill = [&](TFileList& list) {
    list.AddFolders = true;
    list.AddPath(dir / "top", true);
  };
  TFileList sync(nullptr, test::FixedLocale());
  fill(sync);
  TFileList async(&ui, test::FixedLocale());
  fill(async);
  EXPECT_TRUE(async.IsSearching());
  EXPECT_EQ(async.GetCount(), 0);  // even the folder item waits for its statistics
  WaitForSearch(async, ui);
  ASSERT_EQ(Paths(async), Paths(sync));
  ASSERT_EQ(async.Infos().Folder.size(), 4u);  // top and its three subfolders
  for (int32_t i = 0; i < async.GetCount(); ++i) {
    const TFileListViewItem& item = async.Items()[i];
    EXPECT_EQ(item.FileSize, sync.Items()[i].FileSize) << item.FilePath;
    EXPECT_EQ(item.FolderInfoIndex, sync.Items()[i].FolderInfoIndex) << item.FilePath;
  }
  EXPECT_EQ(async.Infos().Folder[0].FileCountAll, sync.Infos().Folder[0].FileCountAll);
  EXPECT_EQ(async.Infos().Folder[0].FileCountAll, 2700 + 2);  // hidden entries are not counted

  // A folder item without statistics gets them in the background when the option goes on.
  TFileList lazy(&ui, test::FixedLocale());
  lazy.AddFolders = true;
  lazy.AddFilesFromFolders = false;
  lazy.SetReadOutFolderInfo(false);
  lazy.AddPath(dir / "top/sub2", true);
  EXPECT_FALSE(lazy.IsSearching());  // nothing slow to do: added at once
  ASSERT_EQ(lazy.GetCount(), 1);
  EXPECT_EQ(lazy.Items()[0].FolderInfoIndex, infoReaderOff);
  lazy.SetReadOutFolderInfo(true);
  EXPECT_TRUE(lazy.IsReading());
  EXPECT_EQ(lazy.Items()[0].FolderInfoIndex, infoReaderOff);
  test::PumpUntilIdle(lazy, ui);
  EXPECT_EQ(lazy.Items()[0].FolderInfoIndex, 0);
  EXPECT_EQ(lazy.Items()[0].FileSize, 900);
}

TEST_F(FolderSearchTest, ProgressEventsComeFromTheWorkerAndCancelStopsThatSearch) {
  // More files than the worker may find ahead of the user-interface thread (three batches).
  for (int folder = 0; folder < 4; ++folder)
    for (int file = 0; file < 1000; ++file)
      test::WriteFile(dir / ("big/d" + std::to_string(folder) + "/f" + std::to_string(file)), "x");
  TFileList list(&ui, test::FixedLocale());
  int starts = 0, ends = 0, progress = 0;
  list.OnFolderSearchStart = [&](const TFolderSearchProgress& p) {
    ++starts;
    EXPECT_FALSE(p.FoldersToo);
  };
  list.OnFolderSearchProgress = [&](const TFolderSearchProgress& p, bool& cancel) {
    ++progress;
    EXPECT_FALSE(p.CurrentFolder.empty());
    cancel = true;
  };
  list.OnFolderSearchEnd = [&] { ++ends; };
  list.AddFolder(dir / "big", true, false);
  list.AddPath(dir / "one.txt", true);  // waits, then is added after the cancelled search
  WaitForSearch(list, ui);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_GE(progress, 1);
  ASSERT_GE(list.GetCount(), 1);
  EXPECT_LT(list.GetCount(), 4000);
  EXPECT_EQ(list.Items().back().FilePath, dir / "one.txt");
}

TEST_F(FolderSearchTest, RemovalWhileSearchingAndDestroyingWhileSearching) {
  TFileList list(&ui, test::FixedLocale());
  list.AddFolder(dir / "top/sub0", false, true);
  while (list.GetCount() == 0 && list.IsSearching()) ui.WaitAndProcess(std::chrono::milliseconds(5));
  list.RemoveAll();  // the search goes on; its later batches come into the emptied list
  WaitForSearch(list, ui);
  for (const TFileListViewItem& item : list.Items()) EXPECT_GT(item.Id, 0u);
  const TItemId last = list.IdOfIndex(list.GetCount() - 1);

  auto owner = std::make_unique<TFileList>(&ui, test::FixedLocale());
  owner->AddFolder(dir / "top", true, true);
  ASSERT_TRUE(owner->IsSearching());
  owner.reset();        // stops the worker; nothing it posted runs any more
  ui.ProcessPending();  // what it left in the queue runs into a closed gate
  EXPECT_EQ(list.IdOfIndex(list.GetCount() - 1), last);
}

TEST(FileListIds, IdsStayWithTheirItems) {
  test::TempDir dir;
  for (const char* name : {"c", "a", "d", "b"}) test::WriteFile(dir / name, name);
  TFileList list(nullptr, test::FixedLocale());
  for (const char* name : {"c", "a", "d", "b"}) list.AddPath(dir / name, false);
  list.UpdateList();
  const auto idOf = [&](const char* name) {
    for (const TFileListViewItem& item : list.Items())
      if (item.FileName == name) return item.Id;
    return kNoItem;
  };
  const auto consistent = [&] {
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      EXPECT_EQ(list.IndexOfId(list.IdOfIndex(i)), i);
      EXPECT_EQ(list.IdOfIndex(i), list.Items()[i].Id);
    }
  };
  EXPECT_EQ(idOf("c"), 1u);
  EXPECT_EQ(idOf("b"), 4u);
  consistent();
  list.SortByColumn(0);  // names descending: d c b a
  EXPECT_EQ(list.IndexOfId(idOf("a")), 3);
  consistent();
  EXPECT_TRUE(list.SetStatusById(idOf("c"), fsModified));
  EXPECT_EQ(list.Items()[1].Status, fsModified);
  const TItemId gone = idOf("d");
  list.RemoveSelected({0});
  EXPECT_EQ(list.IndexOfId(gone), -1);
  EXPECT_FALSE(list.SetStatusById(gone, fsModified));
  consistent();
  list.MoveRows({0}, -1);  // c to the end
  EXPECT_EQ(list.IndexOfId(idOf("c")), 2);
  consistent();
  list.AddPath(dir / "d", true);  // a new item, a new id
  EXPECT_EQ(list.IdOfIndex(3), 5u);
  consistent();
  list.RemoveAll();
  list.AddPath(dir / "a", true);
  EXPECT_EQ(list.IdOfIndex(0), 6u);  // never reused, also after emptying
  EXPECT_EQ(list.IndexOfId(1), -1);
  EXPECT_EQ(list.IndexOfId(kNoItem), -1);
  EXPECT_EQ(list.IdOfIndex(-1), kNoItem);
  EXPECT_EQ(list.IdOfIndex(1), kNoItem);
  consistent();
}

// Every kind of change, watched by a listener that asserts the protocol of FileList.h. The owner's
// handlers touch the list, which must not land inside a pair.
TEST_F(FolderSearchTest, ListenerProtocolThroughEveryChange) {
  TFileList list(&ui, test::FixedLocale());
  test::TProtocolListener view(list);
  list.Listener = &view;
  list.ClearColumns();
  list.AddColumn(flvColName, true, 100);
  list.AddColumn(flvColStatus, true, 100);
  list.AddColumn(flvColTextLineCount, true, 100);
  list.AddColumn(flvColCustomDynamicContent, true, 100);
  list.OnFetchDynamicColumnContent = [&](int32_t index, int32_t, const std::string&, TItemId id,
                                         std::string& content) {
    EXPECT_EQ(list.IdOfIndex(index), id);
    content = std::to_string(id);
  };
  list.OnDeleteItem = [&](const TFileListViewItem&, int32_t index, TItemId, bool& canDelete) {
    list.SetStatus(index, fsError);  // a handler that changes the list
    canDelete = index % 3 != 0;
  };
  list.OnAddingDone = [&](const TIntArray& added) {
    if (!added.empty()) list.SetStatus(added.front(), fsNotModified);
  };

  list.AddPaths({dir / "one.txt", dir / "two.txt"}, true);
  list.AddFolder(dir / "top/sub0", false, true);
  list.AddFolder(dir / "top/sub1", false, true);
  WaitForSearch(list, ui);
  EXPECT_EQ(list.RowCount(), 1802);
  list.SetReadOutTextInfo(true);  // the reader delivers: rows change
  test::PumpUntilIdle(list, ui);
  list.SortByColumn(0);
  list.SortByColumn(3);  // the owner's texts, fetched before the pair opens
  list.RemoveSelected({0, 1, 2, 3, 4, 5});
  list.MoveRows({0, 5, 7}, 2);
  list.SetRowFilter({{flvColName, 0, "f1", TRowFilterMode::Contains, false}});
  list.SetFilterOn(true);
  const int32_t filtered = list.RowCount();
  EXPECT_LT(filtered, list.GetCount());
  list.AddFolder(dir / "top/sub2", false, true);  // batches while the row filter is on: resets
  WaitForSearch(list, ui);
  EXPECT_GT(list.RowCount(), filtered);
  list.SetStatus(0, fsModified);
  list.RemoveNotSelected({0, 1});
  list.SetFilterOn(false);
  list.FileNameFilter().SetFilter("f2", false, true);
  list.UpdateFileListAfterFilterChange = TAlwaysNeverAskOption::anaOptAlways;
  list.UpdateAfterFilterChange(nullptr);
  list.SetLanguage();
  list.ClearColumns();
  EXPECT_EQ(list.RowCount(), 0);
  view.ExpectClosed();
  EXPECT_GE(view.Inserts, 3);  // one per search batch and per UpdateList
  EXPECT_GT(view.Resets, 6);
  EXPECT_GT(view.Changes, 2);
  EXPECT_GT(view.ColumnChanges, 3);
}

}  // namespace
}  // namespace kalvora
