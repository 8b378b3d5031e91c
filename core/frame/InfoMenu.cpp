/*
 * Keeps the Info menu as a constant table and turns its items into captions and addresses for a
 * given language. Captions are looked up in the text table by number. Web items put the address
 * that ProductPageAddress builds from their Page in front of the caption, so one table serves
 * every language.
 */
#include "core/frame/InfoMenu.h"

#include <array>

#include "core/base/TextTable.h"
#include "core/frame/WebAddresses.h"

namespace kalvora {
namespace {

// Table order is menu order. Indices 0..5 are the information-window pages that InfoPages' Title
// looks up by index, and their Tag is 5000 plus the index.
constexpr std::array<TInfoMenuItem, 14> kItems = {{
    {"m_info0", imkInfoPage, 668, 5000, {}},
    {"m_info1", imkInfoPage, 669, 5001, {}},
    {"m_info2", imkInfoPage, 671, 5002, {}},
    {"m_info3", imkInfoPage, 673, 5003, {}},
    {"m_info4", imkInfoPage, 674, 5004, {}},
    {"m_info5", imkInfoPage, 675, 5005, {}},
    {"m_info6", imkDivider, 0, 0, {}},
    {"m_info7", imkWebPage, 682, 0, ""},
    {"m_info8", imkWebPage, 683, 0, "introduction"},
    {"m_info9", imkWebPage, 684, 0, "documentation"},
    {"m_info10", imkWebPage, 685, 0, "faq"},
    {"m_info11", imkWebPage, 687, 0, "forum"},
    {"m_info12", imkWebPage, 688, 0, "donate"},
    {"m_info13", imkWebPage, 689, 0, "individual"},
}};

constexpr int32_t kInfoAndHelpText = 642;

}  // namespace

std::span<const TInfoMenuItem> InfoMenuItems() {
  return kItems;
}

std::string InfoMenuCaption() {
  std::string caption;
  // Each '&' is doubled so the menu shows it literally, so a text "A&B" becomes "A&&B".
  for (const char c : Txt(kInfoAndHelpText)) {
    caption += c;
    if (c == '&') caption += '&';
  }
  return caption;
}

std::string InfoMenuItemCaption(const TInfoMenuItem& item, int32_t language) {
  switch (item.Kind) {
    case imkInfoPage:
      return Txt(item.CaptionText);
    case imkDivider:
      return "-";
    case imkWebPage:
      return InfoMenuItemAddress(item, language) + " - " + Txt(item.CaptionText);
  }
  // Reached only for a Kind value outside the three enumerators; the caption is then empty.
  return {};
}

std::string InfoMenuItemAddress(const TInfoMenuItem& item, int32_t language) {
  // Only web items have an address; info pages and the divider give an empty string.
  return item.Kind == imkWebPage ? ProductPageAddress(item.Page, language) : std::string();
}

}  // namespace kalvora
