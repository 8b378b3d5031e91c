/*
 * Cuts a text into the part before its first web address, the address itself and the rest.
 */
#include "core/options/InfoTextLink.h"

#include <algorithm>

namespace kalvora {

TInfoTextParts SplitWebAddress(std::string_view text) {
  // min picks whichever scheme appears first; the npos of a missing one always loses.
  size_t start = std::min(text.find("https://"), text.find("http://"));
  if (start == std::string_view::npos) return {std::string(text), {}, {}};
  size_t end = text.find_first_of(" \t\r\n", start);
  if (end == std::string_view::npos) end = text.size();
  return {std::string(text.substr(0, start)), std::string(text.substr(start, end - start)),
          std::string(text.substr(end))};
}

}  // namespace kalvora
