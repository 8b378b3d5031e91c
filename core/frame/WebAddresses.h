// The product's web pages: every address the menus, the information window and the links show is
// built here, in the language of the interface (English for a language without pages).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvora {

inline constexpr std::string_view kProductSite = "https://www.quillmere.com/kalvora/";

// kProductSite, the language code and the page: ".../kalvora/de/faq". An empty page is the start page.
std::string ProductPageAddress(std::string_view page, int32_t language);

}  // namespace kalvora
