// Interface languages: the language numbers (stored choices, table loading, the program object's
// Language), the enumeration TLanguages in the order of the language list, the languages the
// product offers, loading a language into the text table (TextTable.h) with English as fallback,
// and the choice of the start language. Everything here runs on the user-interface thread.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Environment.h"

namespace kalvora {

// Language numbers.
enum TLanguageNumber : int32_t {
  langNumEN = 0,
  langNumDE = 1,
  langNumDA = 2,
  langNumPTBR = 3,
  langNumES = 4,
  langNumZHSIMP = 5,
  langNumFR = 6,
  langNumRU = 7,
  langNumNL = 8,
  langNumIT = 9,
  langNumJA = 10,
  langNumSR = 11,
  langNumPL = 12,
};
inline constexpr int32_t kLanguageCount = 13;

// Declared in the order of the language list in the settings window.
enum TLanguages : uint8_t {
  langEN,
  langDE,
  langDA,
  langES,
  langFR,
  langIT,
  langNL,
  langPL,
  langPTBR,
  langRU,
  langSR,
  langJA,
  langZHSIMP,
};

class TLanguageSet {
 public:
  constexpr TLanguageSet() = default;
  constexpr TLanguageSet(std::initializer_list<TLanguages> members) {
    for (const TLanguages member : members) Include(member);
  }
  constexpr void Include(TLanguages member) { bits_ |= static_cast<uint16_t>(1u << member); }
  [[nodiscard]] constexpr bool Contains(TLanguages member) const { return (bits_ >> member) & 1u; }
  constexpr bool operator==(const TLanguageSet&) const = default;

 private:
  uint16_t bits_ = 0;
};

// The languages the product offers (the value of the program object's Languages).
inline constexpr TLanguageSet kProductLanguages{langEN, langDE, langES, langFR, langPL, langRU, langZHSIMP};

struct TLanguageInfo {
  int32_t Number;
  std::string_view UpperCode;  // "PTBR"; stored in lower case in the language file
  std::string_view LowerCode;  // "pt"; used only in web addresses
  TLanguages Member;
  std::string_view OwnName;  // the name shown in the language list
};

// All thirteen languages, indexed by language number.
std::span<const TLanguageInfo> AllLanguages();
// The entry of a language number; English for a number outside 0 to 12.
const TLanguageInfo& LanguageInfo(int32_t number);
int32_t LanguageNumberOf(TLanguages member);
// The language numbers of the set's members in the order of TLanguages (the language list).
std::vector<int32_t> LanguageNumbersInListOrder(TLanguageSet languages);
// The line of the language file for a language: "lang=" + the upper code in lower case.
std::string LanguageFileLine(int32_t number);

// The address of a help page of the product in the language (English for one without a table).
std::string HelpPageAddress(std::string_view page, int32_t language);

// Fills the text table for a language: the fixed texts, English, the language's own table over it,
// the derived texts and the program texts. A language without a table of its own gives English.
void LoadLanguage(int32_t number);

// The start language: "lang" of the language file (the application folder before the settings
// folder), else the user's language from the environment; only languages in the set are chosen.
int32_t DetectStartLanguage(std::string_view productName, TLanguageSet languages,
                            const TEnvironment& environment = {});

}  // namespace kalvora
