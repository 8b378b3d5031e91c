/*
 * Checks which Windows ANSI code page AnsiCodePageFor picks for a given environment. The locale's
 * language chooses among 1250, 1251, 1252 and 1253. LC_ALL is read before LC_CTYPE, and LC_CTYPE
 * before LANG. When nothing matches, the page is 1252. An override variable wins only when its
 * value is exactly one of those four numbers.
 */
#include <gtest/gtest.h>

#include "core/common/SystemCodePage.h"

namespace kalvora {
namespace {

TEST(SystemCodePage, ChosenFromTheLocaleLanguage) {
  struct Case {
    TEnvironment::TVariables variables;
    uint32_t codePage;
  } cases[] = {
      {{}, 1252},
      {{{"LANG", "pl_PL.UTF-8"}}, 1250},
      {{{"LANG", "cs_CZ"}}, 1250},
      {{{"LANG", "sq_AL.UTF-8"}}, 1250},
      {{{"LANG", "ru_RU.UTF-8"}}, 1251},
      {{{"LANG", "sr_RS@latin"}}, 1251},
      {{{"LANG", "MK"}}, 1251},
      {{{"LANG", "el_GR.UTF-8"}}, 1253},
      {{{"LANG", "de_DE.UTF-8"}}, 1252},
      {{{"LANG", "C"}}, 1252},
      {{{"LANG", "C.UTF-8"}}, 1252},
      {{{"LANG", "plx_PL"}}, 1252},
      // LC_ALL before LC_CTYPE before LANG; an empty one counts as unset.
      {{{"LC_ALL", "ru_RU"}, {"LC_CTYPE", "el_GR"}, {"LANG", "pl_PL"}}, 1251},
      {{{"LC_ALL", ""}, {"LC_CTYPE", "el_GR"}, {"LANG", "pl_PL"}}, 1253},
      {{{"LC_MESSAGES", "ru_RU"}, {"LANG", "pl_PL"}}, 1250},
      // The override wins when it names one of the four pages.
      {{{"KALVORA_ANSI_CODEPAGE", "1251"}, {"LANG", "pl_PL"}}, 1251},
      {{{"KALVORA_ANSI_CODEPAGE", "1253"}}, 1253},
      {{{"KALVORA_ANSI_CODEPAGE", "1254"}, {"LANG", "pl_PL"}}, 1250},
      {{{"KALVORA_ANSI_CODEPAGE", "12510"}, {"LANG", "pl_PL"}}, 1250},
      {{{"KALVORA_ANSI_CODEPAGE", "1251 "}, {"LANG", "pl_PL"}}, 1250},
      {{{"KALVORA_ANSI_CODEPAGE", ""}, {"LANG", "pl_PL"}}, 1250},
  };
  for (const auto& c : cases) {
    std::string described;
    // Lists the case's variables, so a failing expectation names its case.
    for (const auto& [name, value] : c.variables) described += name + "=" + value + " ";
    EXPECT_EQ(AnsiCodePageFor(TEnvironment(c.variables, "")), c.codePage) << described;
  }
}

}  // namespace
}  // namespace kalvora
