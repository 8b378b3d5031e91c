/*
 * Checks the Info menu's items, captions and web addresses, and the content of its info pages.
 * InfoMenuItems gives a fixed list that the caption and address functions read for a given
 * language. InfoPage builds a page's text from a TInfoContext. Captions come from the loaded
 * language, so tests call LoadLanguage first and the last test restores English.
 */
#include <gtest/gtest.h>

#include "core/base/Languages.h"
#include "core/base/TextTable.h"
#include "core/frame/InfoMenu.h"
#include "core/frame/InfoPages.h"

namespace kalvora {
namespace {

TEST(InfoMenuTest, FourteenItemsWithPagesDividerAndWebPages) {
  LoadLanguage(langNumEN);
  const auto items = InfoMenuItems();
  ASSERT_EQ(items.size(), 14u);
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Name, "m_info" + std::to_string(i));
    // Items 0 to 5 open info pages, 6 is the divider and 7 to 13 open web pages; info-page tags
    // count up from kInfoPageTagBase by index.
    const TInfoMenuKind kind = i < 6 ? imkInfoPage : i == 6 ? imkDivider : imkWebPage;
    EXPECT_EQ(items[i].Kind, kind) << i;
    if (kind == imkInfoPage) {
      EXPECT_EQ(items[i].Tag, kInfoPageTagBase + static_cast<int32_t>(i));
    }
  }
  EXPECT_EQ(InfoMenuCaption(), "Info && Help");
  EXPECT_EQ(InfoMenuItemCaption(items[1], langNumEN), "Report Bug or Improvement");
  EXPECT_EQ(InfoMenuItemCaption(items[6], langNumEN), "-");
  // A web-page caption joins the address and its description with " - ".
  EXPECT_EQ(InfoMenuItemCaption(items[10], langNumEN),
            "https://www.quillmere.com/kalvora/en/faq - Frequently asked questions about this software");
}

TEST(InfoMenuTest, WebAddressesFollowTheLanguageAndFallBackToEnglish) {
  const TInfoMenuItem& faq = InfoMenuItems()[10];
  EXPECT_EQ(InfoMenuItemAddress(faq, langNumDE), "https://www.quillmere.com/kalvora/de/faq");
  // Only the language part of the path is compared here.
  EXPECT_EQ(InfoMenuItemAddress(InfoMenuItems()[7], langNumZHSIMP).substr(0, 37),
            "https://www.quillmere.com/kalvora/zh/");
  // A language the product has no pages for, and a number outside the table.
  EXPECT_EQ(InfoMenuItemAddress(faq, langNumPTBR), "https://www.quillmere.com/kalvora/en/faq");
  EXPECT_EQ(InfoMenuItemAddress(faq, 99), "https://www.quillmere.com/kalvora/en/faq");
  // An item that opens an info page has no address.
  EXPECT_EQ(InfoMenuItemAddress(InfoMenuItems()[0], langNumEN), "");
}

TEST(InfoMenuTest, PagesCarryTheIntroductionTheVersionAndEveryLinkedLibrary) {
  LoadLanguage(langNumDE);
  // The last field lists the text numbers that become the intro's paragraphs, in order; the two
  // years appear joined by a dash on the about page.
  TInfoContext context{langNumDE, "Kalvora", "20.2.24", "2020/02/24", "2013", "2020", {769, 770}};
  const TInfoPage intro = InfoPage(0, context);
  EXPECT_EQ(intro.Title, Txt(668));
  ASSERT_GE(intro.Paragraphs.size(), 2u);
  EXPECT_EQ(intro.Paragraphs[0].Text, Txt(769));
  EXPECT_EQ(intro.Paragraphs[1].Text, Txt(770));

  const TInfoPage about = InfoPage(5, context);
  std::string all;
  for (const TInfoParagraph& paragraph : about.Paragraphs) all += paragraph.Text + "\n";
  for (const char* expected :
       {"20.2.24", "2020/02/24", "2013\u20132020", "Qt 6", "LGPL-3.0", "PCRE2", "ICU", "OpenSSL", "zlib"})
    EXPECT_NE(all.find(expected), std::string::npos) << expected;
  // Every page after the intro needs a title and at least one https link.
  for (int32_t page = 1; page < kInfoPageCount; ++page) {
    const TInfoPage shown = InfoPage(page, context);
    EXPECT_FALSE(shown.Title.empty()) << page;
    const bool linked =
        std::any_of(shown.Paragraphs.begin(), shown.Paragraphs.end(),
                    [](const TInfoParagraph& p) { return p.LinkAddress.starts_with("https://"); });
    EXPECT_TRUE(linked) << page;
  }
  // A page number outside the range falls back to the intro.
  EXPECT_EQ(InfoPage(42, context).Title, intro.Title);
  // Restores English so later tests find the language they expect.
  LoadLanguage(langNumEN);
}

}  // namespace
}  // namespace kalvora
