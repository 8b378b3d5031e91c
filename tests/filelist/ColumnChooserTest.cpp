// The column chooser's rules and the properties of an item.
#include <gtest/gtest.h>

#include "core/filelist/ColumnChooser.h"
#include "core/filelist/FileList.h"
#include "core/filelist/ItemProperties.h"
#include "tests/filelist/FileListTestSupport.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

// Joins each caption with + for visible or - for hidden, so one array comparison checks order and
// visibility together.
TStrArray Captions(const TColumnChooserEntries& entries) {
  TStrArray captions;
  for (const TColumnChooserEntry& entry : entries)
    captions.push_back(entry.Caption + (entry.Visible ? "+" : "-"));
  return captions;
}

TEST(ColumnChooserTest, Categories) {
  struct Case {
    TFileListViewColumnType type;
    const char* category;
  } cases[] = {
      {flvColName, "File Name"},
      {flvColPathLength, "File Name"},
      {flvColSize, "File Property"},
      {flvColDateCreated, "File Date"},
      {flvColFolderDeepness, "Folder"},
      {flvColNumbering, "General"},
      {flvColTextEncoding, "Text File Property"},
      {flvColTextWordCount, "Text File Property"},
      {flvColVideoFPS, "Video Property"},
      {flvColAttributeLink, "File Attribute"},
      {flvColCheckSumSHA2_512, "Check Sum"},
      {flvColStatus, "Status"},
      {flvColCustomDynamicContent, "Dynamic"},
      {flvColCombinedWidth, "Unknown"},
  };
  // Each type maps to the name of its group; a type the list does not offer falls into "Unknown".
  for (const Case& c : cases) EXPECT_EQ(ColumnCategory(c.type), c.category) << c.type;
}

class ColumnChooserListTest : public ::testing::Test {
 protected:
  // Four columns in a known order, Name and Status visible, so reordering and restoring can be
  // compared by caption.
  ColumnChooserListTest() {
    list.ClearColumns();
    list.AddColumn(flvColName, true, 150);
    list.AddColumn(flvColSize, false, 100);
    list.AddColumn(flvColTextLineCount, false, 70);
    list.AddColumn(flvColStatus, true, 110);
  }
  TFileList list{nullptr, test::FixedLocale()};
};

TEST_F(ColumnChooserListTest, ApplyingEntriesReordersAndResetRestores) {
  TColumnChooserEntries entries = CurrentChooserEntries(list.Columns());
  EXPECT_EQ(Captions(entries), (TStrArray{"Name+", "Size-", "Lines-", "Status+"}));
  // Swapping Name and Lines and flipping two visibilities means that applying must change both the
  // order and the shown set.
  std::swap(entries[0], entries[2]);
  entries[0].Visible = true;
  entries[3].Visible = false;
  ApplyChooserEntries(list, entries);
  EXPECT_EQ(Captions(CurrentChooserEntries(list.Columns())),
            (TStrArray{"Lines+", "Size-", "Name+", "Status-"}));
  // Only Lines and Name stay visible, Lines first, so the visible list follows the applied order.
  EXPECT_EQ(list.Columns().VisibleList().size(), 2u);
  EXPECT_EQ(list.Columns().VisibleColumn(0).ColumnType, flvColTextLineCount);
  // Making a text-information column visible turns text reading on.
  EXPECT_TRUE(list.ReadOutTextInfo());  // the visible line count needs the text reader
  // The default entries come from how the columns were first added, not from what was just
  // applied.
  EXPECT_EQ(Captions(DefaultChooserEntries(list.Columns())),
            (TStrArray{"Name+", "Size-", "Lines-", "Status+"}));
}

TEST_F(ColumnChooserListTest, SortingIsStableAndCaseBlind) {
  // Renaming Size to "name" makes it tie with "Name" when case is ignored.
  list.SetColumnCaption(flvColSize, 0, "name");
  TColumnChooserEntries entries = CurrentChooserEntries(list.Columns());
  SortChooserEntries(entries, TChooserSortKey::Caption, true);
  // Name stays before name in both directions, so ties keep their order rather than being
  // reversed.
  EXPECT_EQ(Captions(entries), (TStrArray{"Lines-", "Name+", "name-", "Status+"}));
  SortChooserEntries(entries, TChooserSortKey::Caption, false);
  EXPECT_EQ(Captions(entries), (TStrArray{"Status+", "Name+", "name-", "Lines-"}));
  SortChooserEntries(entries, TChooserSortKey::Category, true);
  EXPECT_EQ(entries[0].Category, "File Name");
  EXPECT_EQ(entries.back().Category, "Text File Property");
}

TEST(ItemPropertiesTest, OnlyWhatTheListHolds) {
  test::TempDir dir;
  test::WriteFile(dir / "a.txt", "one two\r\nthree\r\n");
  TQueuedUiDispatcher dispatcher;
  TFileList list(&dispatcher, test::FixedLocale());
  // With text reading on, adding a file queues its text work on the dispatcher, so until pumped
  // its text information is pending.
  list.SetReadOutTextInfo(true);
  list.AddPath(dir / "a.txt", true);
  const auto captions = [&] {
    std::string all;
    for (const TItemProperty& property : ItemProperties(list, 0))
      all += property.Caption + "=" + property.Text + ";";
    return all;
  };
  // Pending text information is left out, not shown as zeros.
  EXPECT_EQ(captions().find("Lines"), std::string::npos);
  EXPECT_NE(captions().find("Path=" + dir / "a.txt" + ";"), std::string::npos);
  // Runs the queued work so the text record gets filled.
  test::PumpUntilIdle(list, dispatcher);
  // The file has two CRLF breaks and text after neither, yet counts 3 lines, one more than its
  // breaks; its three words are one, two and three.
  EXPECT_NE(captions().find("Encoding=US-ASCII;BOM=No;Line Break=CRLF;Lines=3;"), std::string::npos)
      << captions();
  EXPECT_NE(captions().find("Words=3;"), std::string::npos) << captions();
  // An index past the last item gives no properties.
  EXPECT_TRUE(ItemProperties(list, 1).empty());
}

}  // namespace
}  // namespace kalvora
