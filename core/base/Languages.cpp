/*
 * Holds the thirteen language entries in language-number order and builds the text table for a
 * language. LoadLanguage fills a table in a fixed order: fixed texts, English texts, the
 * language's own texts over them, texts derived from entries already present, then the program
 * part, before handing the table to ReplaceTextTable. Each step reads what earlier steps wrote, so
 * the order matters. DetectStartLanguage picks the start language from the language file or the
 * environment, limited to a given set.
 */
#include "core/base/Languages.h"

#include <array>
#include <utility>

#include "core/base/SettingsFolder.h"
#include "core/base/TextTable.h"
#include "core/common/TextRules.h"

namespace kalvora {

namespace {

// Entry i has Number i, because LanguageInfo looks entries up by position. The order therefore
// differs from TLanguages, which follows the list order.
constexpr std::array<TLanguageInfo, kLanguageCount> kLanguages = {{
    {langNumEN, "EN", "en", langEN, "English"},
    {langNumDE, "DE", "de", langDE, "Deutsch"},
    {langNumDA, "DA", "da", langDA, "Dansk"},
    {langNumPTBR, "PTBR", "pt", langPTBR, "Portugu\u00eas do Brasil"},
    {langNumES, "ES", "es", langES, "Espa\u00f1ol"},
    {langNumZHSIMP, "ZHSIMP", "zh", langZHSIMP, "\u7b80\u5316\u4e2d\u56fd"},
    {langNumFR, "FR", "fr", langFR, "Fran\u00e7ais"},
    {langNumRU, "RU", "ru", langRU, "\u0420\u0443\u0441\u0441\u043a\u0438\u0439"},
    {langNumNL, "NL", "nl", langNL, "Nederlands"},
    {langNumIT, "IT", "it", langIT, "Italiano"},
    {langNumJA, "JA", "ja", langJA, "\u65e5\u672c\u8a9e"},
    {langNumSR, "SR", "sr", langSR, "\u0421\u0440\u043f\u0441\u043a\u0438"},
    {langNumPL, "PL", "pl", langPL, "Polski"},
}};

// Whether a data file lang/<lower code>.txt was compiled in for the language.
bool HasTable(int32_t number) {
  // A language has a table when its built-in texts under the lower code are not empty. A number
  // outside the range falls back to English through LanguageInfo.
  return !BuiltInTexts(LanguageInfo(number).LowerCode).empty();
}

void SetFixedTexts(TStrArray& table) {
  // Entry 0 stays empty; SetTexts only ever copies from 1 upward.
  table[0].clear();
  const std::array<std::string_view, 6> ownNames = {
      LanguageInfo(langNumDE).OwnName,
      "\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac",  // Greek has no language number
      LanguageInfo(langNumEN).OwnName,
      LanguageInfo(langNumES).OwnName,
      LanguageInfo(langNumFR).OwnName,
      LanguageInfo(langNumRU).OwnName,
  };
  // Own names go to 744 to 749 in the order German, Greek, English, Spanish, French, Russian.
  // SetDerivedTexts reads them back at the same offsets.
  for (size_t i = 0; i < ownNames.size(); ++i) table[744 + i] = ownNames[i];
  table[756] = "URL-Encode (ab cd -> ab%20cd)";
  table[757] = "URL-Decode (ab%20cd -> ab cd)";
}

// Copies only entries numbered first to last, and the table must hold at least last + 1 entries. A
// later call overwrites an earlier one, so a language's table covers English while English stays
// for any number it lacks.
void SetTexts(TStrArray& table, std::span<const TTextEntry> texts, int32_t first, int32_t last) {
  for (const TTextEntry& entry : texts)
    if (entry.Number >= first && entry.Number <= last) table[static_cast<size_t>(entry.Number)] = entry.Text;
}

void SetDerivedTexts(TStrArray& table) {
  const auto derive = [&table](int32_t target, int32_t source, std::string_view suffix) {
    table[static_cast<size_t>(target)] = table[static_cast<size_t>(source)] + std::string(suffix);
  };
  constexpr std::array<std::string_view, 6> kCaseSuffixes = {" (Abc)", " (Abc)", " (ABC)",
                                                             " (abc)", " (ABC)", " (abc)"};
  // Example: for i = 0, entry 333 becomes text 321 + " (Abc)"; for i = 2, entry 335 becomes text
  // 323 + " (ABC)". This runs after SetTexts, so these entries replace whatever a table gave them.
  for (int32_t i = 0; i < 6; ++i) derive(333 + i, 321 + i, kCaseSuffixes[static_cast<size_t>(i)]);
  derive(339, 329, " (aBc)");
  derive(390, 311, " (0-9)");
  constexpr std::array<std::string_view, 8> kRangeSuffixes = {
      " (A-Z)",           " (a-z)",           " (\u00c4\u00c1\u00c5...)", " (\u00e4\u00e1\u00e5...)",
      " (\u0410-\u042f)", " (\u0430-\u044f)", " (\u0391-\u03a9)",         " (\u03b1-\u03c9)",
  };
  // Example: for i = 0, entry 391 becomes text 352 + " (A-Z)"; for i = 7, entry 398 becomes text
  // 359 with the eighth suffix.
  for (int32_t i = 0; i < 8; ++i) derive(391 + i, 352 + i, kRangeSuffixes[static_cast<size_t>(i)]);
  derive(426, 425, "...");

  // German, Greek, English, Spanish, French, Russian: own name and the name in the loaded language.
  constexpr std::array<int32_t, 6> kLocalNames = {366, 363, 365, 368, 367, 369};
  for (size_t i = 0; i < kLocalNames.size(); ++i) {
    const std::string& own = table[744 + i];
    const std::string& local = table[static_cast<size_t>(kLocalNames[i])];
    // Example: own name "Deutsch" at 744 and "German" at 366 give 750 = "Deutsch (German)". If 366
    // also reads "Deutsch", 750 is just "Deutsch".
    table[750 + i] = own == local ? own : own + " (" + local + ")";
  }
}

// The product's program part: the table grows to 773 entries.
void SetProgramTexts(TStrArray& table, int32_t language) {
  // Resizing keeps the entries already filled. English fills the program part before the
  // language's own table does.
  table.resize(kTextTableSize);
  constexpr int32_t kFirstOwn = kProgramTextBase + 4;
  SetTexts(table, BuiltInTexts("en"), kFirstOwn, kTextTableSize - 1);
  if (HasTable(language))
    SetTexts(table, BuiltInTexts(LanguageInfo(language).LowerCode), kFirstOwn, kTextTableSize - 1);
  // Composed after both SetTexts calls, so these use the loaded wording. Entries 764 and 765 carry
  // an English help address when the language has no table.
  table[762] = table[226] + " " + table[185];
  table[763] = table[226] + " " + table[184];
  table[764] = table[677] + " " + HelpPageAddress("line-breaks", language);
  table[765] = table[677] + " " + HelpPageAddress("unicode-file-formats", language);
}

bool ContainsCode(std::string_view text, std::string_view code) {
  return text.find(code) != std::string_view::npos;
}

}  // namespace

std::string HelpPageAddress(std::string_view page, int32_t language) {
  // Example: if "pl" has no built-in texts, Polish pages use "en" in the address.
  const std::string_view code = HasTable(language) ? LanguageInfo(language).LowerCode : "en";
  return "https://www.quillmere.com/kalvora/" + std::string(code) + "/help/" + std::string(page);
}

std::span<const TLanguageInfo> AllLanguages() {
  return kLanguages;
}

const TLanguageInfo& LanguageInfo(int32_t number) {
  // A number outside 0 to 12 gives the English entry, so no caller indexes past the array.
  return number >= 0 && number < kLanguageCount ? kLanguages[static_cast<size_t>(number)]
                                                : kLanguages[langNumEN];
}

int32_t LanguageNumberOf(TLanguages member) {
  for (const TLanguageInfo& info : kLanguages)
    if (info.Member == member) return info.Number;
  // Every member occurs once in kLanguages, so this is reached only for a value outside the
  // enumeration.
  return langNumEN;
}

std::vector<int32_t> LanguageNumbersInListOrder(TLanguageSet languages) {
  std::vector<int32_t> numbers;
  // Walks the members in list order, not number order: the set {PTBR, ES} gives 4 then 3.
  for (int member = langEN; member <= langZHSIMP; ++member)
    if (languages.Contains(static_cast<TLanguages>(member)))
      numbers.push_back(LanguageNumberOf(static_cast<TLanguages>(member)));
  return numbers;
}

std::string LanguageFileLine(int32_t number) {
  // The upper code is lowered, so "PTBR" gives "lang=ptbr" and not the lower code "pt".
  return "lang=" + AsciiLower(std::string(LanguageInfo(number).UpperCode));
}

void LoadLanguage(int32_t number) {
  TStrArray table(kGenericTextCount);
  SetFixedTexts(table);
  SetTexts(table, BuiltInTexts("en"), 1, kGenericTextCount - 1);
  // English is already in place, so it is not copied twice. A language without a table keeps
  // English throughout.
  if (number != langNumEN && HasTable(number))
    SetTexts(table, BuiltInTexts(LanguageInfo(number).LowerCode), 1, kGenericTextCount - 1);
  SetDerivedTexts(table);
  SetProgramTexts(table, number);
  ReplaceTextTable(std::move(table));
}

int32_t DetectStartLanguage(std::string_view productName, TLanguageSet languages,
                            const TEnvironment& environment) {
  // The final true prefers the application folder; an empty value there falls back to the settings
  // folder.
  std::string value = ReadValueFromConfigFile(productName, "lang.cfg", "lang", true, environment);
  std::string fallback;
  // The environment is asked only when neither file gives a value. Both its language-and-country
  // and its bare language go into the searched text.
  if (value.empty()) {
    TUserLanguage user = environment.UserLanguage();
    value = std::move(user.LanguageAndCountry);
    fallback = std::move(user.Language);
  }
  const std::string text = AsciiLower(" " + value + " " + fallback);

  struct TCodeTest {
    std::string_view Code;
    std::string_view AlsoNeeded;
    TLanguages Member;
  };
  // Each hit replaces the result, so the last hit wins: "de-es" gives German.
  constexpr std::array<TCodeTest, 12> kTests = {{
      {"da", "", langDA},
      {"pt", "br", langPTBR},
      {"es", "", langES},
      {"de", "", langDE},
      {"fr", "", langFR},
      {"zh", "", langZHSIMP},
      {"ru", "", langRU},
      {"nl", "", langNL},
      {"it", "", langIT},
      {"ja", "", langJA},
      {"pl", "", langPL},
      {"sr", "", langSR},
  }};
  // Stays English when no test passes. A code matches anywhere in the text, so "pt" without "br"
  // gives no hit, and a language outside the set is skipped even when its code occurs.
  int32_t result = langNumEN;
  for (const TCodeTest& test : kTests) {
    if (ContainsCode(text, test.Code) && (test.AlsoNeeded.empty() || ContainsCode(text, test.AlsoNeeded)) &&
        languages.Contains(test.Member))
      result = LanguageNumberOf(test.Member);
  }
  return result;
}

}  // namespace kalvora
