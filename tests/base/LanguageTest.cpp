#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/base/Languages.h"
#include "core/base/TextTable.h"
#include "tests/support/TempDir.h"

namespace kalvora {
namespace {

TStrArray LoadedTable() {
  TStrArray table;
  for (int i = 0; i < TextCount(); ++i) table.push_back(Txt(i));
  return table;
}

TEST(LoadLanguage, EnglishTableHasFixedDerivedAndProgramTexts) {
  LoadLanguage(langNumEN);
  ASSERT_EQ(TextCount(), kTextTableSize);
  EXPECT_EQ(Txt(0), "");
  EXPECT_EQ(Txt(-1), "");
  EXPECT_EQ(Txt(kTextTableSize), "");
  EXPECT_EQ(Txt(746), "English");
  EXPECT_EQ(Txt(749), "\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
  EXPECT_EQ(Txt(756), "URL-Encode (ab cd -> ab%20cd)");
  EXPECT_EQ(Txt(426), "Configure Columns...");
  EXPECT_EQ(Txt(391), " (A-Z)");  // its source has no text in any table
  EXPECT_EQ(Txt(750), "Deutsch (German)");
  EXPECT_EQ(Txt(752), "English");  // own name and English name are equal
  EXPECT_EQ(Txt(762), "File Name Old");
  EXPECT_EQ(Txt(763), "File Name New");
  EXPECT_EQ(Txt(764).rfind("More information on https://", 0), 0u) << Txt(764);
  EXPECT_NE(Txt(764), Txt(765));
  EXPECT_EQ(Txt(766), "Please add at least one file to the list.");
  EXPECT_EQ(Txt(650), "Loads the saved startup settings if available. ");
}

TEST(LoadLanguage, EachLanguageFallsBackToEnglishAndDerivesFromItsOwnTexts) {
  struct Case {
    int32_t language;
    const char* cancel;  // text 151
  } cases[] = {
      {langNumDE, "Abbrechen"},
      {langNumES, "Cancelar"},
      {langNumFR, "Annuler"},
      {langNumPL, "Anuluj"},
      {langNumRU, "\u041e\u0442\u043c\u0435\u043d\u0430"},
      {langNumZHSIMP, "\u53d6\u6d88"},
      {langNumEN, "Cancel"},
      {langNumDA, "Cancel"},
      {langNumPTBR, "Cancel"},
      {langNumNL, "Cancel"},
      {langNumIT, "Cancel"},
      {langNumJA, "Cancel"},
      {langNumSR, "Cancel"},
      {99, "Cancel"},
      {-1, "Cancel"},
  };
  for (const Case& c : cases) {
    LoadLanguage(c.language);
    SCOPED_TRACE("language " + std::to_string(c.language));
    ASSERT_EQ(TextCount(), kTextTableSize);
    EXPECT_EQ(Txt(151), c.cancel);
    EXPECT_EQ(Txt(165), "MD5");  // in no translation: English
    EXPECT_EQ(Txt(426), Txt(425) + "...");
    EXPECT_EQ(Txt(762), Txt(226) + " " + Txt(185));
    EXPECT_EQ(Txt(764).rfind(Txt(677) + " https://", 0), 0u);
    EXPECT_FALSE(Txt(766).empty());
  }
}

TEST(LoadLanguage, SwitchingToGermanAndBackRestoresEveryEnglishText) {
  LoadLanguage(langNumEN);
  const TStrArray english = LoadedTable();
  LoadLanguage(langNumDE);
  EXPECT_EQ(Txt(426), "Spalten konfigurieren...");
  EXPECT_EQ(Txt(750), "Deutsch");
  EXPECT_EQ(Txt(752), "English (Englisch)");
  EXPECT_EQ(Txt(763), "Dateiname Neu");
  LoadLanguage(langNumEN);
  EXPECT_EQ(LoadedTable(), english);
}

// Tokens a translation must keep: placeholders, keep words, the product name and the line breaks.
std::multiset<std::string> KeptTokens(const std::string& text) {
  static const std::regex token(R"(%[A-Za-z0-9-]+%|<[A-Za-z]+>|Kalvora|ZIP|\n)");
  std::multiset<std::string> tokens;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it)
    tokens.insert(it->str());
  return tokens;
}

TEST(LanguageTables, TranslationsKeepPlaceholdersAndLineBreaks) {
  const auto english = BuiltInTexts("en");
  ASSERT_FALSE(english.empty());
  for (const char* code : {"de", "es", "fr", "pl", "ru", "zh"}) {
    const auto texts = BuiltInTexts(code);
    ASSERT_FALSE(texts.empty()) << code;
    for (const TTextEntry& entry : texts) {
      std::string source;
      for (const TTextEntry& e : english)
        if (e.Number == entry.Number) source = e.Text;
      EXPECT_EQ(KeptTokens(std::string(entry.Text)), KeptTokens(source))
          << code << " text " << entry.Number << ": " << entry.Text;
    }
  }
}

// Messages that name a caption must use the caption's words of the same language.
TEST(LanguageTables, MessagesQuoteTheCaptionsOfTheirLanguage) {
  struct Case {
    int message;
    std::vector<int> captions;
  } cases[] = {
      {48, {144}}, {767, {18}}, {770, {20, 21}}, {771, {18, 28, 29}}, {772, {177, 15}},
  };
  for (const int32_t language :
       {langNumEN, langNumDE, langNumES, langNumFR, langNumPL, langNumRU, langNumZHSIMP}) {
    LoadLanguage(language);
    for (const Case& c : cases)
      for (const int caption : c.captions)
        EXPECT_NE(Txt(c.message).find(Txt(caption)), std::string::npos)
            << "language " << language << ": text " << c.message << " lacks \"" << Txt(caption) << "\"";
  }
  LoadLanguage(langNumEN);
}

TEST(Languages, ListOrderAndLanguageFileLines) {
  EXPECT_EQ(LanguageNumbersInListOrder(kProductLanguages),
            (std::vector<int32_t>{langNumEN, langNumDE, langNumES, langNumFR, langNumPL, langNumRU,
                                  langNumZHSIMP}));
  EXPECT_EQ(LanguageFileLine(langNumPTBR), "lang=ptbr");
  EXPECT_EQ(LanguageFileLine(langNumZHSIMP), "lang=zhsimp");
  EXPECT_EQ(LanguageFileLine(langNumDE), "lang=de");
  for (const TLanguageInfo& info : AllLanguages()) EXPECT_EQ(&LanguageInfo(info.Number), &info);
  EXPECT_EQ(LanguageInfo(13).Number, langNumEN);
}

TEST(DetectStartLanguage, LanguageFileBeforeEnvironmentLastHitWins) {
  constexpr TLanguageSet kWithPortuguese{langEN, langDE, langES, langPTBR};
  struct Case {
    const char* name;
    const char* appFile;       // lang.cfg in the application folder; nullptr: none
    const char* settingsFile;  // lang.cfg in the settings folder
    TEnvironment::TVariables variables;
    TLanguageSet languages;
    int32_t expected;
  } cases[] = {
      {"locale with country", nullptr, nullptr, {{"LANG", "de_AT.UTF-8"}}, kProductLanguages, langNumDE},
      {"pt_PT lacks br", nullptr, nullptr, {{"LANG", "pt_PT.UTF-8"}}, kWithPortuguese, langNumEN},
      {"pt_BR offered", nullptr, nullptr, {{"LANG", "pt_BR.UTF-8"}}, kWithPortuguese, langNumPTBR},
      {"pt_BR not offered", nullptr, nullptr, {{"LANG", "pt_BR.UTF-8"}}, kProductLanguages, langNumEN},
      {"de-es: de is tested last", "lang=de-es", nullptr, {}, kProductLanguages, langNumDE},
      {"ptbr offered", "lang=ptbr", nullptr, {}, kWithPortuguese, langNumPTBR},
      {"ptbr not offered", "lang=ptbr", nullptr, {{"LANG", "de_DE"}}, kProductLanguages, langNumEN},
      {"zhsimp", "lang=zhsimp\n", nullptr, {}, kProductLanguages, langNumZHSIMP},
      {"upper case value", "lang=RU", nullptr, {}, kProductLanguages, langNumRU},
      {"CR LF file, later line", "x=1\r\nlang=pl\r\n", nullptr, {}, kProductLanguages, langNumPL},
      {"application folder first", "lang=fr", "lang=ru", {}, kProductLanguages, langNumFR},
      {"no key in application file", "other=1", "lang=ru", {}, kProductLanguages, langNumRU},
      {"empty value tries the other", "lang=", "lang=es", {}, kProductLanguages, langNumES},
      {"settings folder alone", nullptr, "lang=de", {{"LANG", "fr_FR"}}, kProductLanguages, langNumDE},
      {"garbage value", "lang=%%%", nullptr, {{"LANG", "de_DE"}}, kProductLanguages, langNumEN},
      {"garbage file without key", "\x01\x02xyz", nullptr, {{"LANG", "fr_FR"}}, kProductLanguages, langNumFR},
      {"serbian not offered", "lang=sr", nullptr, {}, kProductLanguages, langNumEN},
      {"LANGUAGE list first",
       nullptr,
       nullptr,
       {{"LANGUAGE", "ru:en"}, {"LANG", "de_DE"}},
       kProductLanguages,
       langNumRU},
      {"empty LANGUAGE skipped",
       nullptr,
       nullptr,
       {{"LANGUAGE", ""}, {"LC_MESSAGES", "es_ES"}},
       kProductLanguages,
       langNumES},
      {"C locale", nullptr, nullptr, {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, kProductLanguages, langNumEN},
      {"nothing set", nullptr, nullptr, {}, kProductLanguages, langNumEN},
      {"english locale", nullptr, nullptr, {{"LANG", "en_GB.UTF-8"}}, kProductLanguages, langNumEN},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    TEnvironment::TVariables variables = c.variables;
    variables["XDG_CONFIG_HOME"] = dir / "config";
    const TEnvironment environment(variables, dir / "app/");
    if (c.appFile) test::WriteFile(dir / "app/lang.cfg", c.appFile);
    if (c.settingsFile) test::WriteFile(dir / "config/Quillmere/Kalvora/lang.cfg", c.settingsFile);
    EXPECT_EQ(DetectStartLanguage("Kalvora", c.languages, environment), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace kalvora
