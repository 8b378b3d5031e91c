/*
 * Covers the core behaviour of TFileList: which paths are taken when added, what each item
 * records, folder statistics, notices to the view and the owner, every kind of removal, moving
 * rows, header-click sorting, cell texts, row filtering, columns and the readers they switch on,
 * and resetting options and language. The fixture writes a small tree with two names that differ
 * only in case, a hidden file, a binary file and two nested subfolders. RemovalTest adds Fill,
 * which reloads four files and gives them alternating statuses.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "core/filelist/FileList.h"
#include "core/filelist/FileListExport.h"
#include "core/filelist/FileListViewOptions.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::Names;

class FileListTest : public ::testing::Test {
 protected:
  FileListTest() {
    test::WriteFile(dir / "a.txt", "alpha\n");
    test::WriteFile(dir / "A.txt", "ALPHA\n");
    test::WriteFile(dir / "b.log", "beta\n");
    test::WriteFile(dir / ".hidden.txt", "hidden\n");
    // The embedded zero byte needs the explicit length of 3. It makes bin.dat the binary file of
    // the tree.
    test::WriteFile(dir / "bin.dat", std::string("x\0y", 3));
    test::WriteFile(dir / "sub/c.txt", "gamma\n");
    test::WriteFile(dir / "sub/deep/d.txt", "delta\n");
  }

  test::TempDir dir;
  TFileList list{nullptr, test::FixedLocale()};
};

TEST_F(FileListTest, AddingRules) {
  struct Case {
    const char* name;
    std::function<void(TFileList&)> setup;
    std::vector<std::string> paths;
    TStrArray names;
  } cases[] = {
      {"duplicates refused, letter case differs",
       [](TFileList& l) { l.AllowDublicates = false; },
       {"a.txt", "a.txt", "A.txt"},
       {"a.txt", "A.txt"}},
      {"duplicates allowed", [](TFileList&) {}, {"a.txt", "a.txt"}, {"a.txt", "a.txt"}},
      {"missing path", [](TFileList&) {}, {"none.txt"}, {}},
      {"files off", [](TFileList& l) { l.AddFiles = false; }, {"a.txt"}, {}},
      {"binary single file taken without the single-file filter",
       [](TFileList& l) { l.AddOnlyTextFiles = true; },
       {"bin.dat"},
       {"bin.dat"}},
      {"binary single file refused with the single-file filter",
       [](TFileList& l) {
         l.AddOnlyTextFiles = true;
         // ApplyFilterForSingleFiles makes the search filters apply to paths added one at a time
         // as well, so bin.dat is refused while a.txt passes.
         l.ApplyFilterForSingleFiles = true;
       },
       {"bin.dat", "a.txt"},
       {"a.txt"}},
      {"hidden single file taken without the single-file filter",
       [](TFileList&) {},
       {".hidden.txt"},
       {".hidden.txt"}},
      {"hidden single file refused with the single-file filter",
       [](TFileList& l) { l.ApplyFilterForSingleFiles = true; },
       {".hidden.txt"},
       {}},
      {"extension filter ignored for single files",
       [](TFileList& l) { l.FileExtensionFilter().SetLists("txt", ""); },
       {"b.log"},
       {"b.log"}},
      {"extension filter applied to single files",
       [](TFileList& l) {
         l.FileExtensionFilter().SetLists("txt", "");
         l.ApplyFilterForSingleFiles = true;
       },
       {"b.log", "a.txt"},
       {"a.txt"}},
      {"general extensions restrict single files",
       [](TFileList& l) { l.FileExtensionFilter().SetLists("", "log"); },
       {"b.log", "a.txt"},
       {"b.log"}},
      {"name filter applied to single files",
       [](TFileList& l) {
         // A plain case-sensitive filter on A: a.txt fails and A.txt passes.
         l.FileNameFilter().SetFilter("A", false, true);
         l.ApplyFilterForSingleFiles = true;
       },
       {"a.txt", "A.txt"},
       {"A.txt"}},
      {"folder: its files, recursively", [](TFileList&) {}, {"sub"}, {"c.txt", "d.txt"}},
      {"folder: its own files only",
       [](TFileList& l) { l.SearchSubDirectories = false; },
       {"sub"},
       {"c.txt"}},
      {"folder: folders as items, no files",
       [](TFileList& l) {
         l.AddFolders = true;
         // The folders themselves become items, and recursion finds deep inside sub.
         l.AddFiles = false;
       },
       {"sub"},
       {"sub", "deep"}},
      {"folder search skips binary files and applies the extension filter",
       [](TFileList& l) {
         l.AddOnlyTextFiles = true;
         // dat is allowed by extension, but bin.dat is still dropped as binary. b.log fails the
         // extension list, and the hidden file is not taken either.
         l.FileExtensionFilter().SetLists("txt,dat", "");
         l.SearchSubDirectories = false;
       },
       {""},
       {"A.txt", "a.txt"}},
  };
  for (const Case& c : cases) {
    TFileList fresh(nullptr, test::FixedLocale());
    c.setup(fresh);
    // An empty path stands for the temporary folder. Each case builds its own list, so settings
    // never carry over from one case to the next.
    for (const std::string& path : c.paths) fresh.AddPath(path.empty() ? dir.Path() : dir / path, false);
    TStrArray names = Names(fresh);
    TStrArray expected = c.names;
    if (std::string(c.name).starts_with("folder")) {  // the walk's order is the file system's
      std::sort(names.begin(), names.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(names, expected) << c.name;
  }
}

TEST_F(FileListTest, ItemFields) {
  test::WriteFile(dir / "caf\xC3\xA9.Md", "x");
  test::WriteFile(dir / "photo.PNG", "x");
  test::WriteFile(dir / ".bashrc", "x");
  // Removing write permission makes photo.PNG read-only for the ReadOnly check.
  ASSERT_EQ(chmod((dir / "photo.PNG").c_str(), 0444), 0);
  list.ReadOutDates = true;
  // The text reader is on only while the first three files are added.
  list.SetReadOutTextInfo(true);
  list.AddPaths({dir / "caf\xC3\xA9.Md", dir / "photo.PNG", dir / ".bashrc"}, false);
  list.SetReadOutTextInfo(false);
  list.AddPath(dir / "a.txt", false);
  ASSERT_EQ(list.GetCount(), 4);
  const TFileListViewItem& cafe = list.Items()[0];
  EXPECT_EQ(cafe.FileName, "caf\xC3\xA9.Md");
  EXPECT_EQ(cafe.FileType, "MD");
  EXPECT_EQ(cafe.FilePath, dir / "caf\xC3\xA9.Md");
  EXPECT_EQ(cafe.PathLength, static_cast<int32_t>(cafe.FilePath.size()) - 1);  // one two-byte letter
  EXPECT_EQ(cafe.FolderLevel,
            static_cast<int32_t>(std::count(cafe.FilePath.begin(), cafe.FilePath.end(), '/')) - 1);
  EXPECT_EQ(cafe.FileSize, 1);
  EXPECT_EQ(cafe.Category, 11);
  EXPECT_EQ(cafe.Status, 0);
  EXPECT_GT(cafe.FileDate, 40000);
  EXPECT_EQ(cafe.DateModified, cafe.FileDate);
  EXPECT_GT(cafe.DateCreated, 40000);
  EXPECT_GT(cafe.DateAccessed, 40000);
  EXPECT_EQ(cafe.TextInfoIndex, infoNotApplicable);  // made when reading starts
  EXPECT_EQ(cafe.CheckSumInfoIndex, infoNotApplicable);
  EXPECT_EQ(cafe.Id, 1u);  // ids count from 1 in adding order

  const TFileListViewItem& photo = list.Items()[1];
  EXPECT_EQ(photo.FileType, "PNG");
  EXPECT_EQ(photo.Category, 2);
  EXPECT_TRUE(photo.ReadOnly);
  EXPECT_EQ(photo.Id, 2u);

  const TFileListViewItem& bashrc = list.Items()[2];
  EXPECT_EQ(bashrc.FileType, "");
  EXPECT_TRUE(bashrc.Hidden);

  // With the text reader off a pending record is made at once.
  const TFileListViewItem& plain = list.Items()[3];
  ASSERT_EQ(plain.TextInfoIndex, 0);
  EXPECT_FALSE(list.Infos().Text[0].Done);
  EXPECT_EQ(list.Infos().Text[0].FilePath, dir / "a.txt");
}

TEST_F(FileListTest, FolderItemsCarryTheirStatistics) {
  test::WriteFile(dir / "sub/deep/.secret", "not counted");
  test::WriteFile(dir / "sub/deep/e.txt", "1234");
  list.AddFolders = true;
  list.AddFilesFromFolders = false;
  list.AddPath(dir / "sub", false);
  ASSERT_EQ(list.GetCount(), 1);
  const TFileListViewItem& folder = list.Items()[0];
  EXPECT_TRUE(folder.IsFolder);
  EXPECT_EQ(folder.FileType, "DIR");
  EXPECT_EQ(folder.IconIndex, iconFolder);
  ASSERT_EQ(folder.FolderInfoIndex, 0);
  const TFileListViewFolderInfo& info = list.Infos().Folder[0];
  // The hidden .secret is not counted. sub holds c.txt directly, and deep adds d.txt and e.txt,
  // making 3 in all. The sizes 6 + 6 + 4 give the folder's 16 bytes.
  EXPECT_EQ(info.FileCountDirect, 1);
  EXPECT_EQ(info.FileCountAll, 3);
  EXPECT_EQ(info.FolderCountDirect, 1);
  EXPECT_EQ(info.FolderCountAll, 1);
  EXPECT_EQ(info.Deepness, 1);
  EXPECT_EQ(folder.FileSize, 6 + 6 + 4);

  // Without the folder reader the item waits; switching it on computes the statistics.
  TFileList lazy(nullptr, test::FixedLocale());
  lazy.AddFolders = true;
  lazy.AddFilesFromFolders = false;
  // With the folder reader off, the item keeps infoReaderOff instead of a record index until the
  // reader is switched on.
  lazy.SetReadOutFolderInfo(false);
  lazy.AddPath(dir / "sub", false);
  EXPECT_EQ(lazy.Items()[0].FolderInfoIndex, infoReaderOff);
  lazy.SetReadOutFolderInfo(true);
  EXPECT_EQ(lazy.Items()[0].FolderInfoIndex, 0);
  EXPECT_EQ(lazy.Items()[0].FileSize, 16);
}

TEST_F(FileListTest, UpdateListTellsTheViewAndTheOwner) {
  test::TRecordingListener view;
  list.Listener = &view;
  std::vector<TIntArray> added;
  list.OnAddingDone = [&](const TIntArray& items) { added.push_back(items); };
  list.AddPaths({dir / "a.txt", dir / "b.log"}, false);
  EXPECT_EQ(list.RowCount(), 0);  // the view learns of new rows only at UpdateList
  list.UpdateList();
  list.AddPath(dir / "A.txt", true);
  list.UpdateList();
  EXPECT_EQ(list.RowCount(), 3);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"insert 0-1", "insert 2-2"}));
  // The owner hears of three updates: {0,1}, then {2}, then an empty list. The view got an insert
  // only when rows were actually added.
  EXPECT_EQ(added, (std::vector<TIntArray>{{0, 1}, {2}, {}}));
}

class RemovalTest : public FileListTest {
 protected:
  void Fill() {
    list.RemoveAll();
    for (const char* name : {"a.txt", "A.txt", "b.log", "bin.dat"}) list.AddPath(dir / name, false);
    list.UpdateList();
    // Even items get fsModified and odd items get fsSavingFailed, so status removals split the
    // four items in half.
    for (int32_t i = 0; i < 4; ++i) list.SetStatus(i, i % 2 == 0 ? fsModified : fsSavingFailed);
  }
};

TEST_F(RemovalTest, EveryRemovalCompactsInOrder) {
  struct Case {
    const char* name;
    std::function<void(TFileList&)> remove;
    TStrArray kept;
  } cases[] = {
      {"selected",
       [](TFileList& l) {
         // The indices need not be sorted. Rows 3 and 1 are removed.
         l.RemoveSelected({3, 1});
       },
       {"a.txt", "b.log"}},
      {"none selected", [](TFileList& l) { l.RemoveSelected({}); }, {"a.txt", "A.txt", "b.log", "bin.dat"}},
      {"not selected", [](TFileList& l) { l.RemoveNotSelected({1}); }, {"A.txt"}},
      {"not selected, none selected",
       [](TFileList& l) { l.RemoveNotSelected({}); },
       {"a.txt", "A.txt", "b.log", "bin.dat"}},
      {"status equal", [](TFileList& l) { l.RemoveByStatus(fsModified, true); }, {"A.txt", "bin.dat"}},
      {"status other", [](TFileList& l) { l.RemoveByStatus(fsModified, false); }, {"a.txt", "b.log"}},
      {"all", [](TFileList& l) { l.RemoveAll(); }, {}},
      {"not matching",
       [](TFileList& l) {
         l.FileExtensionFilter().SetLists("txt", "");
         l.RemoveNotMatching();
       },
       {"a.txt", "A.txt"}},
  };
  Fill();
  // StatusCodesInList is a bit mask with one bit for each status present in the list.
  EXPECT_EQ(list.StatusCodesInList(), 1u << fsModified | 1u << fsSavingFailed);
  for (const Case& c : cases) {
    Fill();
    // Clears the extension filter that the not matching case sets, so the next case starts
    // unfiltered.
    list.FileExtensionFilter().SetLists("", "");
    c.remove(list);
    EXPECT_EQ(Names(list), c.kept) << c.name;
    EXPECT_EQ(list.RowCount(), static_cast<int32_t>(c.kept.size())) << c.name;
  }
}

TEST_F(RemovalTest, FilterChangeRemovesByTheOwnersChoice) {
  struct Case {
    TAlwaysNeverAskOption option;
    bool answer;
    bool asked;
    size_t kept;
  } cases[] = {
      {TAlwaysNeverAskOption::anaOptAlways, false, false, 2},
      {TAlwaysNeverAskOption::anaOptNever, true, false, 4},
      {TAlwaysNeverAskOption::anaOptAsk, true, true, 2},
      {TAlwaysNeverAskOption::anaOptAsk, false, true, 4},
  };
  for (const Case& c : cases) {
    list.FileExtensionFilter().SetLists("", "");
    Fill();
    list.FileExtensionFilter().SetLists("txt", "");
    // Always removes the two non-txt items without asking. Never keeps all four. Ask calls the
    // callback and removes only when it returns true.
    list.UpdateFileListAfterFilterChange = c.option;
    bool asked = false;
    list.UpdateAfterFilterChange([&] {
      asked = true;
      return c.answer;
    });
    EXPECT_EQ(asked, c.asked) << static_cast<int>(c.option);
    EXPECT_EQ(Names(list).size(), c.kept) << static_cast<int>(c.option);
  }
  // Nothing to ask when every item still matches.
  list.FileExtensionFilter().SetLists("", "");
  bool asked = false;
  // The lambda returns the value of the assignment, true, so it would both record the call and
  // allow the removal.
  list.UpdateAfterFilterChange([&] { return asked = true; });
  EXPECT_FALSE(asked);
}

TEST_F(RemovalTest, OwnerIsAskedAndHearsTheRemovedPaths) {
  Fill();
  list.CollectFilesRemoved = true;
  std::vector<int32_t> asked;
  list.OnDeleteItem = [&](const TFileListViewItem& item, int32_t index, TItemId, bool& canDelete) {
    asked.push_back(index);
    // Refusing b.log keeps it in the list while the other three go.
    canDelete = item.FileName != "b.log";
  };
  TStrArray removedPaths;
  list.OnDeletionDone = [&] { removedPaths = list.FilesRemoved(); };
  list.RemoveSelected({0, 1, 2, 3});  // all rows, but a handler is assigned: asked one by one
  EXPECT_EQ(asked, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Names(list), TStrArray{"b.log"});
  EXPECT_EQ(removedPaths, (TStrArray{dir / "a.txt", dir / "A.txt", dir / "bin.dat"}));
  // The collected paths are cleared once OnDeletionDone has read them.
  EXPECT_TRUE(list.FilesRemoved().empty());

  // RemoveAll asks nobody; the emptied list forgets its records and duplicates.
  asked.clear();
  list.RemoveAll();
  EXPECT_TRUE(asked.empty());
  // RemoveAll still reports the paths it removed.
  EXPECT_EQ(removedPaths, TStrArray{dir / "b.log"});
}

TEST_F(RemovalTest, AllSelectedWithoutHandlerEmptiesEverything) {
  list.AllowDublicates = false;
  Fill();
  ASSERT_FALSE(list.Infos().Text.empty());
  const uint32_t generation = list.Generation();
  // With no OnDeleteItem handler, selecting every row empties the list as RemoveAll does: the info
  // records are cleared and Generation goes up by one.
  list.RemoveSelected({0, 1, 2, 3});
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.Infos().Text.empty());
  EXPECT_TRUE(list.Infos().Attribute.empty());
  EXPECT_EQ(list.Generation(), generation + 1);
  list.AddPath(dir / "a.txt", false);  // not a duplicate any more
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(RemovalTest, DuplicatesStayExactAfterRemovalAndSorting) {
  list.AllowDublicates = false;
  Fill();
  list.RemoveSelected({0});
  list.SortByColumn(0);
  list.AddPaths({dir / "A.txt", dir / "b.log", dir / "a.txt"}, true);
  // Only a.txt, removed earlier, is added again, so the three items kept plus one make 4. The
  // duplicate check still finds A.txt and b.log after the sort.
  EXPECT_EQ(list.GetCount(), 4);
}

TEST_F(RemovalTest, RearrangingMovesTheSelectedBlock) {
  for (const char* name : {"a", "b", "c", "d", "e", "f"})
    test::WriteFile(dir / (std::string("r/") + name), "");
  struct Case {
    TIntArray selected;
    int32_t drop;
    const char* order;
  } cases[] = {
      {{0, 1, 2}, 4, "deabcf"},                         // three above the drop row: right after it
      {{4, 5}, 1, "aefbcd"},                            // none above: right before it
      {{1, 3}, 2, "acbdef"},    {{3, 1}, 2, "acbdef"},  // the selection's order does not matter
      {{0}, -1, "bcdefa"},                              // no drop row: to the end
      {{5}, 5, "abcdef"},
  };
  for (const Case& c : cases) {
    list.RemoveAll();
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
      list.AddPath(dir / (std::string("r/") + name), false);
    list.UpdateList();
    bool done = false;
    list.OnRearrangingDone = [&] { done = true; };
    // Trace of {1,3} with drop row 2: b lies above c, so b and d move as a block after c, which
    // gives a c b d e f.
    list.MoveRows(c.selected, c.drop);
    std::string order;
    for (const std::string& name : Names(list)) order += name;
    EXPECT_EQ(order, c.order) << c.drop;
    EXPECT_TRUE(done);
  }
  // The view decides whether rows can be dragged.
  int rearranged = 0;
  list.OnRearrangingDone = [&] { ++rearranged; };
  TFileListViewOptions view;
  view.AllowItemRearranging = false;
  // While the view forbids rearranging, RowsDropped returns false and changes neither the list nor
  // the counter.
  EXPECT_FALSE(RowsDropped(list, view, {0}, -1));
  EXPECT_EQ(Names(list).front(), "a");
  view.AllowItemRearranging = true;
  EXPECT_TRUE(RowsDropped(list, view, {0}, -1));
  EXPECT_EQ(Names(list).back(), "a");
  // Only the permitted drop reached OnRearrangingDone.
  EXPECT_EQ(rearranged, 1);
}

TEST_F(FileListTest, HeaderClicksAlternateOneDirection) {
  test::WriteFile(dir / "size/m", std::string(20, 'x'));
  test::WriteFile(dir / "size/s", std::string(10, 'x'));
  test::WriteFile(dir / "size/l", std::string(30, 'x'));
  for (const char* name : {"m", "s", "l"}) list.AddPath(dir / (std::string("size/") + name), false);
  list.UpdateList();
  int sorted = 0;
  list.OnSortingDone = [&] { ++sorted; };
  const auto order = [&] {
    std::string names;
    for (const std::string& name : Names(list)) names += name;
    return names;
  };
  // Visible columns: Name, Date, Size, Path.
  TFileListViewOptions view;
  // Column indices are visible positions, so 0 is Name and 2 is Size. Descending by name turns m s
  // l into s m l.
  EXPECT_TRUE(HeaderClicked(list, view, 0));
  EXPECT_EQ(order(), "sml");  // the first click sorts descending
  HeaderClicked(list, view, 0);
  EXPECT_EQ(order(), "lms");
  // Sizes 30, 20 and 10 give l m s.
  HeaderClicked(list, view, 2);
  EXPECT_EQ(order(), "lms");  // by size, descending again
  HeaderClicked(list, view, 2);
  EXPECT_EQ(order(), "sml");
  EXPECT_EQ(sorted, 4);
  view.AllowSortingColumnHeaders = false;
  // With header sorting off, the click reports false and OnSortingDone stays at 4.
  EXPECT_FALSE(HeaderClicked(list, view, 0));
  EXPECT_EQ(sorted, 4);
}

TEST_F(FileListTest, StableSortKeepsThePreviousOrderOfEqualKeys) {
  for (const char* name : {"x1.txt", "x2.log", "x3.txt", "x4.log", "x5.txt"})
    test::WriteFile(dir / (std::string("st/") + name), "");
  list.ClearColumns();
  for (const char* name : {"x1.txt", "x2.log", "x3.txt", "x4.log", "x5.txt"})
    list.AddPath(dir / (std::string("st/") + name), false);
  list.UpdateList();
  // The columns are added after the items, with Ext at visible index 0 and Name at 1.
  list.AddColumn(flvColExt, true, 50);
  list.AddColumn(flvColName, true, 50);
  list.SortByColumn(1);  // names descending: x5 x4 x3 x2 x1
  list.SortByColumn(0);  // extensions ascending; equal ones keep x5 before x3 before x1
  std::string order;
  for (const std::string& name : Names(list)) order += name.substr(1, 1);
  // Ascending extensions put log before txt: x4 x2, then x5 x3 x1, read as the digits 42531.
  EXPECT_EQ(order, "42531");

  list.SortStable = false;  // the plain quicksort is free to reorder equal keys
  list.SortByColumn(0);
  // Sorting column 0 again reverses it to descending, so a txt file comes first. Which txt file
  // comes first is not checked.
  EXPECT_EQ(Names(list).front().substr(3), "txt");
}

TEST_F(FileListTest, CellsOfVisibleColumnsAndDynamicContent) {
  list.AddPath(dir / "a.txt", true);
  list.AddColumn(flvColCustomDynamicContent, true, 100);
  list.SetColumnCaption(flvColCustomDynamicContent, 0, "Target");
  // Index of the dynamic column, which is last in the visible list.
  const int32_t dynamic = static_cast<int32_t>(list.Columns().VisibleList().size()) - 1;
  EXPECT_EQ(list.Columns().VisibleColumn(dynamic).Caption, "Target");
  EXPECT_EQ(list.GetCellText(0, 0), "a.txt");
  // The six bytes of alpha plus a newline are shown as 6 Byte.
  EXPECT_EQ(list.GetCellText(0, 2), "6 Byte");
  EXPECT_EQ(list.GetCellText(0, 3), dir / "a.txt");
  // With no fetch handler assigned, the dynamic cell shows ?.
  EXPECT_EQ(list.GetCellText(0, dynamic), "?");
  list.OnFetchDynamicColumnContent = [](int32_t index, int32_t fetchId, const std::string& name, TItemId,
                                        std::string& content) {
    // Builds index, fetch id and the last five characters of the name, so row 0 with fetch id 0
    // gives 0/0/a.txt.
    content = std::to_string(index) + "/" + std::to_string(fetchId) + "/" + name.substr(name.size() - 5);
  };
  EXPECT_EQ(list.GetCellText(0, dynamic), "0/0/a.txt");
  EXPECT_EQ(list.GetCellText(1, 0), "");   // no such row
  EXPECT_EQ(list.GetCellText(0, 99), "");  // no such column
}

TEST_F(FileListTest, RowFilterMapsRowsToItems) {
  for (const char* name : {"a.txt", "A.txt", "b.log"}) list.AddPath(dir / name, false);
  list.UpdateList();
  // Keeps only rows whose extension equals txt, which hides b.log.
  list.SetRowFilter({{flvColExt, 0, "txt", TRowFilterMode::Equals, false}});
  list.SetFilterOn(true);
  ASSERT_EQ(list.RowCount(), 2);
  // Row 1 maps to the item A.txt.
  EXPECT_EQ(list.GetCellText(1, 0), "A.txt");
  list.RemoveNotSelected({1});  // the item the filter hides is no row and stays
  EXPECT_EQ(Names(list), (TStrArray{"A.txt", "b.log"}));
  list.SetFilterOn(false);
  EXPECT_EQ(list.RowCount(), 2);
  // With the filter off, rows and items line up again: row 1 is item 1.
  EXPECT_EQ(list.ItemIndexOfRow(1), 1);
}

TEST_F(FileListTest, ColumnsAndTheReadersTheyNeed) {
  // Constructed with Name, Date, Size and Path visible.
  TStrArray captions;
  for (const int index : list.Columns().VisibleList()) captions.push_back(list.ColumnInfos()[index].Caption);
  EXPECT_EQ(captions, (TStrArray{"Name", "Date", "Size", "Path"}));

  list.AddPath(dir / "a.txt", true);
  list.ClearColumns();
  // ClearColumns removes the items as well.
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.Columns().VisibleList().empty());
  list.AddColumn(flvColNumbering, false, 70);
  list.AddColumn(flvColName, true, 170);
  list.AddColumn(flvColCheckSumMD5, false, 100);
  list.AddColumn(flvColStatus, true, 60);
  EXPECT_EQ(list.AddColumn(flvColImageWidth, true, 60), -1);  // not offered: no reader
  EXPECT_EQ(list.AddColumn(flvColCustomStr, true, 60), -1);
  list.AddPath(dir / "a.txt", true);
  // A fresh item's status shows New. It is at visible index 1 because Numbering is hidden.
  EXPECT_EQ(list.GetCellText(0, 1), "New");
  const TFileListViewColumnInfo& md5 = list.ColumnInfos()[list.Columns().ChooserList()[2]];
  EXPECT_EQ(md5.ColumnType, flvColCheckSumMD5);
  EXPECT_EQ(md5.Position, 2);
  EXPECT_TRUE(md5.Customizable);

  list.SetReadOutTextInfo(true);
  const TIntArray order = list.Columns().ChooserList();
  // The flags follow the chooser order: Numbering, Name, MD5, Status.
  list.ApplyColumnChoice(order, {false, true, true, true});  // MD5 shown
  EXPECT_TRUE(list.ReadOutCheckSums());
  EXPECT_TRUE(list.ReadOutTextInfo());
  list.ApplyColumnChoice(order, {false, true, false, true});
  EXPECT_FALSE(list.ReadOutCheckSums());
  EXPECT_TRUE(list.ReadOutTextInfo());  // set by its owner, whatever the columns

  list.AllowColumnCustomization = true;
  list.SetVisibleColumnWidth(0, 333);
  // ResetOptions restores the width Name was added with, 170, in place of the 333 set above.
  list.ResetOptions();
  EXPECT_EQ(list.ColumnInfos()[list.Columns().VisibleList()[0]].Width, 170);
}

TEST_F(FileListTest, ResetOptionsAndLanguage) {
  list.AddOnlyTextFilesDefault = true;
  list.SearchSubDirectories = false;
  list.AddHiddenFiles = true;
  list.FileExtensionFilter().SetLists("txt", "");
  list.FileNameFilter().SetFilter("x", true, false);
  // Resets the search options, filters, LastFolder and date format. AddOnlyTextFiles takes the
  // value of AddOnlyTextFilesDefault, set to true above.
  list.ResetOptions();
  EXPECT_TRUE(list.SearchSubDirectories);
  EXPECT_FALSE(list.AddHiddenFiles);
  EXPECT_TRUE(list.AddOnlyTextFiles);
  EXPECT_TRUE(list.FileExtensionFilter().AllowAllExtensions);
  EXPECT_TRUE(list.FileNameFilter().AllowAllNames);
  EXPECT_TRUE(list.FileNameFilter().FilterStrMatchCase);
  EXPECT_EQ(list.LastFolder, "/opt/kalvora/");
  EXPECT_EQ(list.CellFormat().DateFormat, "dd.mm.yyyy hh:nn:ss");

  // The constructor's own captions differ from the language's for a few columns.
  const auto caption = [&](TFileListViewColumnType type) {
    return list.ColumnInfos()[list.Columns().Find(type, 0)].Caption;
  };
  EXPECT_EQ(caption(flvColFileCountDirect), "File Count Direct");
  EXPECT_EQ(caption(flvColAttributeReadOnly), "ReadOnly");
  test::TRecordingListener view;
  list.Listener = &view;
  // SetLanguage replaces the column captions and status texts, and tells the listener once.
  list.SetLanguage();
  EXPECT_EQ(caption(flvColFileCountDirect), "Files Direct");
  EXPECT_EQ(caption(flvColFolderCountDirect), "Folders Direct");
  EXPECT_EQ(list.Columns().Find(flvColAudioSampleRate, 0), -1);  // not offered
  EXPECT_EQ(caption(flvColAttributeReadOnly), "Read Only");
  EXPECT_EQ(caption(flvColStatus), "Status");
  EXPECT_EQ(StatusText(list.CellFormat().Texts, fsSourceNotFound), "Error - File not found");
  EXPECT_EQ(view.calls, std::vector<std::string>{"captions"});
}

}  // namespace
}  // namespace kalvora
