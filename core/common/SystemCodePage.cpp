/*
 * Chooses the code page in three steps: the override variable when it parses to 1250 to 1253, then
 * the language of the first non-empty locale variable looked up in a fixed table, then 1252.
 * SystemAnsiCodePage computes this once from the process environment and caches it.
 */
#include "core/common/SystemCodePage.h"

#include <array>
#include <charconv>
#include <string_view>

namespace kalvora {

namespace {

struct TLanguageCodePage {
  std::string_view Language;
  uint32_t CodePage;
};

// Only lowercase two-letter codes appear here, and 1252 is in no entry, so a language missing from
// the table gets kDefaultCodePage.
constexpr std::array<TLanguageCodePage, 16> kLanguageCodePages{{
    {"cs", 1250},
    {"pl", 1250},
    {"hu", 1250},
    {"sk", 1250},
    {"sl", 1250},
    {"hr", 1250},
    {"ro", 1250},
    {"bs", 1250},
    {"sq", 1250},
    {"ru", 1251},
    {"uk", 1251},
    {"be", 1251},
    {"bg", 1251},
    {"sr", 1251},
    {"mk", 1251},
    {"el", 1253},
}};

constexpr uint32_t kDefaultCodePage = 1252;

// 0 unless the text is exactly one of the code page numbers that can stand for the ANSI code page.
uint32_t OverrideCodePage(std::string_view text) {
  uint32_t codePage = 0;
  // A sign, a leading space, trailing text or overflow makes from_chars fail or stop early, so
  // "-1251", " 1251" and "1251x" all give 0.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), codePage);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return codePage >= 1250 && codePage <= 1253 ? codePage : 0;
}

// "pl_PL.UTF-8", "sr_RS@latin" and "PL" all give the language "pl".
uint32_t CodePageOfLocale(std::string_view locale) {
  // With no separator, find_first_of gives npos and substr keeps the whole locale, so "C" and
  // "POSIX" are not two letters long and get the default.
  const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
  if (language.size() != 2) return kDefaultCodePage;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const char code[2] = {lower(language[0]), lower(language[1])};
  for (const auto& entry : kLanguageCodePages) {
    if (entry.Language == std::string_view(code, 2)) return entry.CodePage;
  }
  return kDefaultCodePage;
}

}  // namespace

uint32_t AnsiCodePageFor(const TEnvironment& environment) {
  if (const auto forced = environment.Variable("KALVORA_ANSI_CODEPAGE")) {
    if (const uint32_t codePage = OverrideCodePage(*forced); codePage != 0) return codePage;
  }
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const auto locale = environment.Variable(name);
    // An empty variable counts as unset, but the first non-empty one decides even when its
    // language is unknown: LC_ALL=C with LANG=ru_RU gives 1252.
    if (locale && !locale->empty()) return CodePageOfLocale(*locale);
  }
  return kDefaultCodePage;
}

uint32_t SystemAnsiCodePage() {
  // A function-local static is initialised once and thread-safely, so later changes to the
  // environment are not seen.
  static const uint32_t codePage = AnsiCodePageFor(TEnvironment());
  return codePage;
}

}  // namespace kalvora
