// The popup menu's rules: which lines show for a state, separators, the status submenus, and what
// the actions take from the selection.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/filelist/FileList.h"
#include "core/filelist/PopupActions.h"
#include "core/filelist/PopupMenu.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

// The own items that show, in menu order.
std::vector<TPopupItemId> ShownItems(const TPopupMenuState& state) {
  // Walks the line table in its fixed order and keeps only item lines whose visibility test
  // passes, so separators and hidden items drop out and the result can be compared whole with an
  // expected list.
  std::vector<TPopupItemId> shown;
  for (const TPopupLine& line : PopupMenuLines())
    if (line.Kind == TPopupLineKind::Item && PopupItemVisible(line.Id, state)) shown.push_back(line.Id);
  return shown;
}

// Each state is copied from the one before and then changes one more field, so neighbouring cases
// differ by a single fact; for example, selected differs from items only in SelectedCount being 2.
TEST(PopupMenuTest, ItemsShownByState) {
  TPopupMenuState empty;
  TPopupMenuState items = empty;
  items.ItemCount = 5;
  TPopupMenuState selected = items;
  selected.SelectedCount = 2;
  TPopupMenuState withStatus = selected;
  withStatus.StatusColumnVisible = true;
  TPopupMenuState allOptions = withStatus;
  allOptions.AllowColumnCustomization = true;
  TPopupMenuState noOptions = allOptions;
  // Every owner option is switched off here; the expected list keeps only the removal, clipboard,
  // containing-folder and properties lines.
  noOptions.ShowOpenFile = noOptions.ShowFileAddingOptions = noOptions.AllowExport = noOptions.AllowImport =
      noOptions.AllowColumnCustomization = false;
  // Status column shown but no items: the status submenus stay hidden with the rest.
  TPopupMenuState statusNoItems = empty;
  statusNoItems.StatusColumnVisible = true;
  struct Case {
    const char* name;
    TPopupMenuState state;
    std::vector<TPopupItemId> shown;
  } cases[] = {
      {"empty list", empty, {pmiAddFiles, pmiSearchFolder, pmiImportFileList, pmiFilter}},
      {"status column, no items",
       statusNoItems,
       {pmiAddFiles, pmiSearchFolder, pmiImportFileList, pmiFilter}},
      {"items, no selection",
       items,
       {pmiAddFiles, pmiSearchFolder, pmiRemoveAll, pmiImportFileList, pmiExportFileList, pmiFilter}},
      {"selection",
       selected,
       {pmiOpen, pmiAddFiles, pmiSearchFolder, pmiRemoveSelected, pmiRemoveNotSelected, pmiRemoveAll,
        pmiImportFileList, pmiExportFileList, pmiCopyToClipboard, pmiOpenContainingFolder, pmiProperties,
        pmiFilter}},
      {"selection and status column",
       withStatus,
       {pmiOpen, pmiAddFiles, pmiSearchFolder, pmiRemoveSelected, pmiRemoveNotSelected, pmiRemoveWithStatus,
        pmiRemoveWithOtherStatus, pmiRemoveAll, pmiImportFileList, pmiExportFileList, pmiCopyToClipboard,
        pmiOpenContainingFolder, pmiProperties, pmiFilter}},
      {"every option", allOptions,
       [&] {
         // The every-option case is built from the with-status result plus Columns at the end, so
         // it holds only while the with-status case itself is right.
         auto all = ShownItems(withStatus);
         all.push_back(pmiColumns);
         return all;
       }()},
      {"options off",
       noOptions,
       {pmiRemoveSelected, pmiRemoveNotSelected, pmiRemoveWithStatus, pmiRemoveWithOtherStatus, pmiRemoveAll,
        pmiCopyToClipboard, pmiOpenContainingFolder, pmiProperties}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownItems(c.state), c.shown) << c.name;
}

TEST(PopupMenuTest, OwnerItemsFollowTheirNeeds) {
  TPopupMenuState items;
  items.ItemCount = 3;
  TPopupMenuState selected = items;
  selected.SelectedCount = 1;
  // Read by the expectations below, the last flag ties visibility to a non-empty list and the flag
  // before it to a selection; the first item has neither and shows even for a default state.
  const TPopupOwnerItem always{1, "a", 0, false, false};
  const TPopupOwnerItem needsItems{2, "b", 1, false, true};
  const TPopupOwnerItem needsSelection{3, "c", 1, true, true};
  EXPECT_TRUE(OwnerItemVisible(always, TPopupMenuState{}));
  EXPECT_FALSE(OwnerItemVisible(needsItems, TPopupMenuState{}));
  EXPECT_TRUE(OwnerItemVisible(needsItems, items));
  EXPECT_FALSE(OwnerItemVisible(needsSelection, items));
  EXPECT_TRUE(OwnerItemVisible(needsSelection, selected));
}

TEST(PopupMenuTest, SeparatorsNeverFirstLastOrDoubled) {
  struct Case {
    const char* lines;  // "|" a separator, "x" a shown item, "-" a hidden item
    const char* visible;
  } cases[] = {
      {"|x|x|", " x|x "}, {"x||x", "x| x"}, {"x|-|x", "x|  x"}, {"x|--|", "x    "},
      {"--|x", "   x"},   {"||", "  "},     {"x-|-x", "x | x"},
  };
  for (const Case& c : cases) {
    std::vector<bool> separator, shown;
    // Each character becomes one line in two parallel vectors, and a separator is never also
    // marked shown, so whether a separator shows is decided by VisibleMenuLines alone.
    for (const char* p = c.lines; *p; ++p) {
      separator.push_back(*p == '|');
      shown.push_back(*p == 'x');
    }
    const std::vector<bool> visible = VisibleMenuLines(separator, shown);
    std::string got;
    // Hidden lines become spaces so positions stay comparable; for example, "x||x" must come back
    // as "x| x", where the second of two adjacent separators is dropped.
    for (size_t i = 0; i < visible.size(); ++i) got += visible[i] ? (separator[i] ? '|' : 'x') : ' ';
    EXPECT_EQ(got, c.visible) << c.lines;
  }
}

TEST(PopupMenuTest, StatusColumnStateAndCaptions) {
  TFileList list(nullptr, test::FixedLocale());
  TFileListViewOptions options;
  // The flag comes from the list's columns: it is off for the fresh list and on after a status
  // column is added.
  EXPECT_FALSE(PopupMenuState(list, options, 0).StatusColumnVisible);
  list.AddColumn(flvColStatus, true, 100);
  EXPECT_TRUE(PopupMenuState(list, options, 0).StatusColumnVisible);
  EXPECT_EQ(PopupItemCaption(pmiProperties), "Properties...");
  EXPECT_EQ(PopupItemCaption(pmiCopyToClipboard), "Copy to Clipboard");
}

class PopupActionsTest : public ::testing::Test {
 protected:
  PopupActionsTest() {
    for (const char* name : {"a.txt", "b.txt", "sub/c.txt", "sub/d.txt"}) test::WriteFile(dir / name, "x\n");
    // The items are added as a, sub/c, b, sub/d, so rows 0 to 3 hold a, c, b, d; the action tests
    // below rely on this order.
    list.AddPaths({dir / "a.txt", dir / "sub/c.txt", dir / "b.txt", dir / "sub/d.txt"}, true);
  }
  test::TempDir dir;
  TFileList list{nullptr, test::FixedLocale()};
};

TEST_F(PopupActionsTest, StatusSubmenusOfferOnlyCodesPresent) {
  // At first only code 0 is offered, because every item still has it; after the changes below the
  // codes come back ascending and once each, although 9 is on two items.
  EXPECT_EQ(StatusCodesToOffer(list), (TIntArray{0}));
  list.SetStatus(1, 9);
  list.SetStatus(2, 1);
  list.SetStatus(3, 9);
  EXPECT_EQ(StatusCodesToOffer(list), (TIntArray{0, 1, 9}));
}

TEST_F(PopupActionsTest, SelectionInRowOrder) {
  // Rows come from the view in any order; the actions use them in list order.
  EXPECT_EQ(ClipboardText(list, {2, 0}), dir / "a.txt" + "\n" + dir / "b.txt");
  EXPECT_EQ(ClipboardText(list, {}), "");
  // a and b share one folder and c and d share sub, so one path per folder is kept: a from row 0
  // and c from row 1.
  EXPECT_EQ(OneItemPerContainingFolder(list, {3, 2, 1, 0}), (TStrArray{dir / "a.txt", dir / "sub/c.txt"}));
  EXPECT_EQ(PropertiesItems(list, {3, 1}), (TIntArray{1, 3}));
  // b.txt is deleted on disk first, so of rows 0 and 2 only the path of a still exists.
  std::remove((dir / "b.txt").c_str());
  EXPECT_EQ(ExistingSelectedPaths(list, {0, 2}), (TStrArray{dir / "a.txt"}));
}

}  // namespace
}  // namespace kalvora
