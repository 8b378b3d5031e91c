#include "core/frame/WebAddresses.h"

#include "core/base/Languages.h"

namespace kalvora {

std::string ProductPageAddress(std::string_view page, int32_t language) {
  const TLanguageInfo& info = LanguageInfo(language);
  // Pages exist only in the languages the interface has.
  const std::string_view code = kProductLanguages.Contains(info.Member) ? info.LowerCode : "en";
  return std::string(kProductSite) + std::string(code) + "/" + std::string(page);
}

}  // namespace kalvora
