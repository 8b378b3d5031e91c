/*
 * Checks that SplitWebAddress splits a text into the part before the first http or https address,
 * the address, and the rest. Whitespace ends an address, and a bare scheme does not count as one.
 */
#include <gtest/gtest.h>

#include "core/options/InfoTextLink.h"

namespace kalvora {
namespace {

TEST(InfoTextLinkTest, SplitsAroundTheFirstAddress) {
  struct Case {
    std::string text, before, address, after;
  } cases[] = {
      {"More information on https://example.org/help/line-breaks", "More information on ",
       "https://example.org/help/line-breaks", ""},
      {"See http://a.example/x and https://b.example", "See ", "http://a.example/x",
       " and https://b.example"},
      {"https://a.example/\tnext", "", "https://a.example/", "\tnext"},
      {"No address here, only http:", "No address here, only http:", "", ""},
  };
  // Each part is compared on its own, and the input is printed on failure.
  for (const auto& c : cases) {
    const TInfoTextParts parts = SplitWebAddress(c.text);
    EXPECT_EQ(parts.Before, c.before) << c.text;
    EXPECT_EQ(parts.Address, c.address) << c.text;
    EXPECT_EQ(parts.After, c.after) << c.text;
  }
}

}  // namespace
}  // namespace kalvora
