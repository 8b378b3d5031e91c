/*
 * Tests the functions that carry settings between a TFileList and the values of its add,
 * search-folder and filter dialogs. Each test reads the list's settings into a values record,
 * edits that record as a user would, hands it back through the matching Accepted function, and
 * checks both the list's settings and which files it now holds. Search outcomes cover an empty
 * folder (Nothing), a missing folder (FolderNotFound) and a real search (Searching). Pure helpers
 * for extension text, check-box lists and name filters are tested on their own.
 */
#include <gtest/gtest.h>

#include "core/base/TextNumbers.h"
#include "core/filelist/AddingDialogs.h"
#include "core/filelist/FileList.h"
#include "core/search/FileFilterObjects.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

using test::Names;

// Each test gets a fresh temporary folder with a.txt and b.log at the top and c.txt one level
// down, so subfolder and extension settings change what a search finds.
class AddingDialogsTest : public ::testing::Test {
 protected:
  AddingDialogsTest() {
    test::WriteFile(dir / "a.txt", "alpha\n");
    test::WriteFile(dir / "b.log", "beta\n");
    test::WriteFile(dir / "sub/c.txt", "gamma\n");
  }

  test::TempDir dir;
  TFileList list{nullptr, test::FixedLocale()};
};

TEST_F(AddingDialogsTest, SearchFolderDialogFillsFromTheListAndSearchesOnOk) {
  list.SearchSubDirectories = false;
  list.ShowFilterOptOnlyTextFiles = true;
  // The extensions are given with a wildcard, a leading dot and mixed case; the dialog values
  // expect them upper-cased and comma-joined as TXT,LOG.
  list.FileExtensionFilter().SetLists("*.txt; .Log", "");
  list.FileNameFilter().SetFilter("rep.*", true, false);
  list.LastFolder = dir.Path();
  TDirSelectDialogValues values = SearchFolderDialogValues(list);
  EXPECT_EQ(values.InitialDir, dir.Path());
  EXPECT_FALSE(values.SearchSubDirs);
  EXPECT_TRUE(values.ShowOptionOnlyTextFiles);
  EXPECT_EQ(values.FilterExtensionCurrent, "TXT,LOG");
  EXPECT_EQ(values.FilterNameStr, "rep.*");
  EXPECT_TRUE(values.FilterNameIsRegEx);
  EXPECT_FALSE(values.FilterNameMatchCase);

  // No folder: nothing changes. A missing folder is remembered but not searched.
  values.FilterExtensionCurrent = "txt";
  values.FilterNameStr.clear();
  values.InitialDir.clear();
  // An empty InitialDir makes acceptance do nothing, so the edited extension text is not taken
  // back either.
  EXPECT_EQ(SearchFolderDialogAccepted(list, values), TSearchFolderOutcome::Nothing);
  EXPECT_EQ(list.FileExtensionFilter().CurrentText(","), "TXT,LOG");
  values.InitialDir = dir / "gone";
  // The missing folder is still stored as LastFolder, but no file is added.
  EXPECT_EQ(SearchFolderDialogAccepted(list, values), TSearchFolderOutcome::FolderNotFound);
  EXPECT_EQ(list.LastFolder, dir / "gone");
  EXPECT_EQ(list.GetCount(), 0);

  // The values taken back decide the search: subfolders on, only TXT, every name.
  values.InitialDir = dir.Path();
  values.SearchSubDirs = true;
  EXPECT_EQ(SearchFolderDialogAccepted(list, values), TSearchFolderOutcome::Searching);
  TStrArray names = Names(list);
  // Sorted first because the order of search results is not what is being checked.
  std::sort(names.begin(), names.end());
  // b.log is left out by the TXT-only filter, and c.txt is found only because subfolders are now
  // searched.
  EXPECT_EQ(names, (TStrArray{"a.txt", "c.txt"}));
  EXPECT_TRUE(list.SearchSubDirectories);
  // The cleared name text turns the name filter into one that allows every name.
  EXPECT_TRUE(list.FileNameFilter().AllowAllNames);
}

TEST_F(AddingDialogsTest, SearchFolderCaptionFollowsWhatIsAdded) {
  EXPECT_EQ(SearchFolderDialogCaption(list), kTxtAddFilesFromFolder);
  list.AddFolders = true;
  EXPECT_EQ(SearchFolderDialogCaption(list), kTxtSearchFolder);
  list.AddFolders = false;
  list.AddFiles = false;
  EXPECT_EQ(SearchFolderDialogCaption(list), kTxtSearchFolder);
}

TEST_F(AddingDialogsTest, FilterDialogTakesItsValuesBackBeforeAsking) {
  list.AddPaths({dir / "a.txt", dir / "b.log"}, true);
  TFileFilterOptionsValues values = FilterDialogValues(list);
  EXPECT_EQ(values.UpdateFileListAfterFilterChange, TAlwaysNeverAskOption::anaOptAsk);
  EXPECT_FALSE(values.ApplyFilterForSingleFiles);
  values.FilterExtensionCurrent = "txt";
  values.ApplyFilterForSingleFiles = true;
  int asked = 0;
  // The callback is the question asked under the Ask option; returning false keeps the two files
  // already listed even though b.log no longer passes.
  FilterDialogAccepted(list, values, [&] {
    ++asked;
    return false;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(list.GetCount(), 2);  // "No" keeps them
  EXPECT_TRUE(list.ApplyFilterForSingleFiles);
  EXPECT_EQ(list.FileExtensionFilter().CurrentText(","), "TXT");
  values.UpdateFileListAfterFilterChange = TAlwaysNeverAskOption::anaOptAlways;
  // Under Always the callback is never called, so asked stays 1, and b.log is removed without
  // asking.
  FilterDialogAccepted(list, values, [&] { return ++asked > 0; });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Names(list), (TStrArray{"a.txt"}));
  EXPECT_EQ(list.UpdateFileListAfterFilterChange, TAlwaysNeverAskOption::anaOptAlways);
}

TEST(AddingDialogRules, FieldsAndCheckBoxLists) {
  EXPECT_EQ(TrimmedExtensionText("  txt, log \t"), "txt, log");
  EXPECT_EQ(TrimmedExtensionText("   "), "");
  EXPECT_EQ(GeneralExtensionsOf("txt;*.Log"), (TStrArray{"TXT", "LOG"}));
  EXPECT_TRUE(ExtensionIsChosen("*.txt, log", "LOG"));
  EXPECT_TRUE(ExtensionIsChosen("TXT", "txt"));
  // An extension matches only as a whole word, so TXT does not choose TXTX.
  EXPECT_FALSE(ExtensionIsChosen("txt", "TXTX"));
  EXPECT_EQ(CheckedExtensionsText({"TXT", "LOG", "CSV"}, {true, false, true}), "TXT,CSV");
  EXPECT_EQ(CheckedExtensionsText({"TXT"}, {false}), "");

  struct Case {
    const char* text;
    bool isRegex;
    bool takenAsText;
  } cases[] = {
      {"[a-", true, true},   {"(open", true, true}, {"rep.*", true, false},
      {"[a-", false, false}, {"", true, false},
  };
  // With regex on, a broken pattern such as "[a-" or "(open" is taken as plain text; a valid
  // pattern, the same text with regex off, or an empty text are not.
  for (const Case& c : cases)
    EXPECT_EQ(NameFilterTakenAsText(c.text, c.isRegex, false), c.takenAsText) << c.text << " " << c.isRegex;
}

TEST(AddingDialogRules, AddFilesDialogFiltersAndFolder) {
  TFileExtensionFilterObj filter;
  EXPECT_EQ(AddFilesDialogNameFilters(filter), (TStrArray{"All Files (*)"}));
  filter.SetLists("*.TXT;log;txt", "");
  // Extensions come out lower-cased, once each, in first-seen order, with the catch-all entry
  // always last.
  EXPECT_EQ(AddFilesDialogNameFilters(filter), (TStrArray{"Files (*.txt *.log)", "All Files (*)"}));

  test::TempDir dir;
  TFileList list(nullptr, test::FixedLocale());
  list.LastFolder = dir / "gone";
  // A last folder that no longer exists gives an empty start folder.
  EXPECT_EQ(AddFilesDialogFolder(list), "");
  test::WriteFile(dir / "x.txt", "x\n");
  AddFilesDialogAccepted(list, dir.Path(), {dir / "x.txt"});
  EXPECT_EQ(AddFilesDialogFolder(list), dir.Path());
  EXPECT_EQ(Names(list), (TStrArray{"x.txt"}));
}

}  // namespace
}  // namespace kalvora
