/*
 * Checks the encoding and line-break picker objects: default value and list, setters that refuse
 * identifiers missing from the current list, reading and writing by name, and refilling after a
 * flag or language change. Value and ItemIndex are tracked separately, so a value can stay set
 * while the index is -1 because no item shows it.
 */
#include <gtest/gtest.h>

#include "core/base/Languages.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/options/Pickers.h"

namespace kalvora {
namespace {

class PickersTest : public ::testing::Test {
 protected:
  void SetUp() override { LoadLanguage(langNumEN); }
};

// Gives -1 when nothing is selected, and otherwise the identifier at the selected index.
int32_t SelectedId(const TPicker& picker) {
  return picker.ItemIndex() < 0 ? -1 : picker.Items().Ids[picker.ItemIndex()];
}

TEST_F(PickersTest, NewEncodingPickerAndItsOptionalItems) {
  TCodePagePicker picker;
  EXPECT_EQ(picker.Items().Ids.size(), 14u);
  EXPECT_EQ(picker.Value(), 65001);
  EXPECT_EQ(SelectedId(picker), 65001);

  picker.SetNaming(GetCodePageCaption);
  picker.SetShowItemAutoDetect(true);
  picker.SetShowItemKeep(true);
  ASSERT_EQ(picker.Items().Ids.size(), 16u);
  EXPECT_EQ(picker.Items().Texts[0], "Auto Detect");
  // Adding two items in front shifts every index, yet the selection still follows the value.
  EXPECT_EQ(SelectedId(picker), 65001) << "refilling keeps the value's item";
}

TEST_F(PickersTest, SettersRefuseValuesOutsideTheList) {
  TCodePagePicker encoding;
  int changes = 0;
  encoding.OnChange = [&] { ++changes; };
  // 65002 is not listed, and 4 and 2 are not shown without their flags. Each refused value leaves
  // the value and the selection alone and raises no OnChange.
  for (int32_t outside : {65002, 4, 2}) {
    encoding.SetValue(outside);
    EXPECT_EQ(encoding.Value(), 65001) << outside;
    EXPECT_EQ(SelectedId(encoding), 65001) << outside;
  }
  EXPECT_EQ(changes, 0);

  TLineBreakPicker lineBreak;
  lineBreak.SetValue(3);
  // Without the keep item shown, the value stays on the default 1310.
  EXPECT_EQ(lineBreak.Value(), 1310) << "keep is not shown";
  lineBreak.SetShowItemKeep(true);
  lineBreak.SetValue(3);
  EXPECT_EQ(lineBreak.Value(), 3);
  // Once shown, keep becomes the first item.
  EXPECT_EQ(lineBreak.ItemIndex(), 0);
}

TEST_F(PickersTest, NamesReadAndWritten) {
  TCodePagePicker encoding;
  encoding.SetCodePageAsIsoString("WIN-1252");
  EXPECT_EQ(encoding.Value(), 1252);
  EXPECT_EQ(SelectedId(encoding), 1252);
  EXPECT_EQ(encoding.CodePageAsIsoString(), "WIN-1252");
  EXPECT_EQ(encoding.CodePageAsString(), "WINDOWS-1252");

  TLineBreakPicker lineBreak;
  lineBreak.SetLineBreakAsIsoString(GetLineBreakIsoName(lbLF));
  EXPECT_EQ(lineBreak.Value(), 10);
  EXPECT_EQ(SelectedId(lineBreak), 10);
  EXPECT_EQ(lineBreak.LineBreakAsString(), GetLineBreakName(lbLF, false));
  EXPECT_EQ(lineBreak.LineBreakAsIsoString(), GetLineBreakIsoName(lbLF));
}

TEST_F(PickersTest, LineBreakListFollowsTheFlags) {
  TLineBreakPicker picker;
  picker.SetShowExtendedItems(false);
  EXPECT_EQ(picker.Items().Ids, (TIntArray{1310, 10, 13}));
  picker.SetShowItemAutoDetect(true);
  picker.SetShowItemSystem(true);
  picker.SetShowExtendedItems(true);
  EXPECT_EQ(picker.Items().Ids, (TIntArray{2, 4, 1310, 10, 13, 21, 10000, 10085, 12028, 12029, 11}));
}

TEST_F(PickersTest, FillingNeverSelectsAnOptionalItem) {
  TLineBreakPicker picker;
  picker.SetShowItemAutoDetect(true);
  // With auto detect shown, 2 is accepted and selected at index 0.
  picker.SetValue(2);
  ASSERT_EQ(picker.ItemIndex(), 0);
  picker.SetShowItemSystem(true);
  // Adding the system item refills the list. The refill does not select the optional item again,
  // though the value stays 2.
  EXPECT_EQ(picker.ItemIndex(), -1);
  EXPECT_EQ(picker.Value(), 2);
}

TEST_F(PickersTest, PickReportsAndLanguageRefreshKeepsThePosition) {
  TCodePagePicker picker;
  picker.SetNaming(GetCodePageCaption);
  picker.SetShowItemAutoDetect(true);
  int32_t reported = 0;
  picker.OnSelectionChange = [&](int32_t id) { reported = id; };
  // Picking by index sets the value and reports the identifier through OnSelectionChange.
  picker.PickItem(0);
  EXPECT_EQ(picker.Value(), 2);
  EXPECT_EQ(reported, 2);

  LoadLanguage(langNumDE);
  // RefreshTexts re-reads captions from the new table without moving the selection.
  picker.RefreshTexts();
  EXPECT_EQ(picker.ItemIndex(), 0);
  EXPECT_NE(picker.Items().Texts[0], "Auto Detect");
  EXPECT_EQ(picker.Items().Texts[0], GetCodePageCaption(2, true));
}

}  // namespace
}  // namespace kalvora
