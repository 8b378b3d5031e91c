// The Info menu: its fourteen items in order (six pages of the information window, a divider and
// seven web pages of the product) and their captions in the loaded language. The GUI builds the
// menu from this table and asks for the captions again on every language change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kalvora {

enum TInfoMenuKind {
  imkInfoPage,  // opens the information window at page Tag - kInfoPageTagBase
  imkDivider,
  imkWebPage,  // opens Page of the product's site in the default browser
};

inline constexpr int32_t kInfoPageTagBase = 5000;
inline constexpr std::string_view kInfoMenuName = "m_info";

struct TInfoMenuItem {
  std::string_view Name;  // "m_info0" ... "m_info13"
  TInfoMenuKind Kind;
  int32_t CaptionText;    // text number; 0 for the divider
  int32_t Tag;            // 5000 ... 5005 for the pages, else 0
  std::string_view Page;  // the web page; empty for the others
};

std::span<const TInfoMenuItem> InfoMenuItems();

// "Info && Help": the ampersand doubled so that the menu shows it rather than taking a mnemonic.
std::string InfoMenuCaption();
// A page's caption, or the page's address, " - " and its caption; "-" for the divider.
std::string InfoMenuItemCaption(const TInfoMenuItem& item, int32_t language);
// The address of a web item in the language.
std::string InfoMenuItemAddress(const TInfoMenuItem& item, int32_t language);

}  // namespace kalvora
