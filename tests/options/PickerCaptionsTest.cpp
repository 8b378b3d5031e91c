/*
 * Checks the caption functions and the item lists the encoding and line-break pickers are filled
 * from, with English loaded before each test. The special identifiers 2 and 3, and 4 for line
 * breaks, get table captions when the display flag is set and fixed key words otherwise. Other
 * identifiers are compared with GetCodePageName or GetLineBreakName, so only the mapping is tested
 * here, not the names themselves.
 */
#include <gtest/gtest.h>

#include "core/base/Languages.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/options/PickerCaptions.h"

namespace kalvora {
namespace {

class PickerCaptionsTest : public ::testing::Test {
 protected:
  // Reloads English so the literal captions hold whatever language an earlier test left active.
  void SetUp() override { LoadLanguage(langNumEN); }
};

TEST_F(PickerCaptionsTest, NamesPerIdentifierAndFlag) {
  struct Case {
    int32_t id;
    bool display;
    std::string expected;
  } codePages[] = {
      {2, false, "AUTO"},
      {3, false, "KEEP"},
      {1252, false, GetCodePageName(1252, false)},
      {2, true, "Auto Detect"},
      {3, true, "Keep"},
      {1250, true, "WINDOWS-1250 (Central European)"},
      {1251, true, "WINDOWS-1251 (Cyrillic)"},
      {1252, true, "WINDOWS-1252 (Western European)"},
      {1253, true, "WINDOWS-1253 (Greek)"},
      {65001, true, GetCodePageName(65001, true)},
      {-1, true, GetCodePageName(0xFFFFFFFFu, true)},
  };
  // The -1 case expects the name for 0xFFFFFFFF, so a negative identifier is named by its unsigned
  // bit pattern.
  for (const auto& c : codePages)
    EXPECT_EQ(GetCodePageCaption(c.id, c.display), c.expected) << c.id << " display " << c.display;

  const Case lineBreaks[] = {
      {2, true, "Auto Detect"},
      {3, true, "Keep"},
      {4, true, "System Line Break"},
      {4, false, GetLineBreakName(4, false)},
      {1310, true, GetLineBreakName(1310, true)},
      {10085, false, GetLineBreakName(10085, false)},
  };
  for (const auto& c : lineBreaks)
    EXPECT_EQ(GetLineBreakCaption(c.id, c.display), c.expected) << c.id << " display " << c.display;
}

TEST_F(PickerCaptionsTest, EncodingPickerItems) {
  // Without the auto and keep items the list has 14 encodings. It holds 65001 but neither
  // neighbour, nor the special 2 or the line-break-only 4.
  const TPickerItems plain = FillCodePagePickerItems(false, false);
  EXPECT_EQ(plain.Ids.size(), 14u);
  EXPECT_EQ(plain.Texts.size(), plain.Ids.size());
  EXPECT_GE(plain.IndexOf(65001), 0);
  EXPECT_EQ(plain.IndexOf(65002), -1);
  EXPECT_EQ(plain.IndexOf(64999), -1);
  EXPECT_EQ(plain.IndexOf(4), -1);
  EXPECT_EQ(plain.IndexOf(2), -1);
  ASSERT_GE(plain.IndexOf(1252), 0);
  EXPECT_EQ(plain.Texts[plain.IndexOf(1252)], "WIN-1252 (Western European)");
  // Short texts use "WIN-" where display names use "WINDOWS-", and every item is checked for it.
  for (const auto& text : plain.Texts) EXPECT_EQ(text.find("WINDOWS"), std::string::npos) << text;

  // Both optional items go in front, auto then keep, taking the list from 14 to 16.
  const TPickerItems full = FillCodePagePickerItems(true, true);
  ASSERT_EQ(full.Ids.size(), 16u);
  EXPECT_EQ(full.Ids[0], 2);
  EXPECT_EQ(full.Texts[0], "Auto Detect");
  EXPECT_EQ(full.Ids[1], 3);
  EXPECT_EQ(full.Texts[1], "Keep");
}

TEST_F(PickerCaptionsTest, LineBreakPickerItems) {
  struct Case {
    bool autoDetect, keep, system, extended;
    TIntArray ids;
  } cases[] = {
      {false, false, false, false, {1310, 10, 13}},
      {true, false, true, true, {2, 4, 1310, 10, 13, 21, 10000, 10085, 12028, 12029, 11}},
      {false, true, true, false, {3, 4, 1310, 10, 13}},
  };
  // The flags add 2 and 3 in front and 4 after them, and the extended flag appends identifiers
  // after the three basic ones. Each text is the display caption of its identifier.
  for (const auto& c : cases) {
    const TPickerItems items = FillLineBreakPickerItems(c.autoDetect, c.keep, c.system, c.extended);
    EXPECT_EQ(items.Ids, c.ids) << "auto " << c.autoDetect << " keep " << c.keep << " extended "
                                << c.extended;
    ASSERT_EQ(items.Texts.size(), items.Ids.size());
    for (size_t i = 0; i < items.Ids.size(); ++i)
      EXPECT_EQ(items.Texts[i], GetLineBreakCaption(items.Ids[i], true));
  }
}

}  // namespace
}  // namespace kalvora
