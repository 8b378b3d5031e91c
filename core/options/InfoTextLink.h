// An information text is plain text with at most one web address in it (the first one found);
// the view shows the address as a link that opens the page in the browser.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

struct TInfoTextParts {
  std::string Before;
  std::string Address;  // empty when the text holds none
  std::string After;
};

// The address starts with "https://" or "http://" and ends before the next white space.
TInfoTextParts SplitWebAddress(std::string_view text);

}  // namespace kalvora
