// The part of the process environment the program reads: environment variables, the user's
// language and country codes, and the application folder. A default-constructed object reads the
// running process; tests construct one with fixed variables and a folder of their own. Reading is
// thread-safe as long as nobody changes the process environment at the same time.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kalvora {

struct TUserLanguage {
  std::string Language;            // two-letter code in lower case, "de"; empty when unknown
  std::string LanguageAndCountry;  // "de_at"; the language alone when no country is given
};

class TEnvironment {
 public:
  using TVariables = std::map<std::string, std::string, std::less<>>;

  // The running process: getenv and the folder of /proc/self/exe.
  TEnvironment() = default;
  // Fixed variables (a missing name is unset) and a fixed application folder.
  TEnvironment(TVariables variables, std::string applicationFolder);

  [[nodiscard]] std::optional<std::string> Variable(std::string_view name) const;
  // The folder of the program file with a trailing separator; empty when it cannot be found.
  [[nodiscard]] std::string ApplicationFolder() const;
  // From the first non-empty one of LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "de_AT.UTF-8" gives "de"
  // and "de_at". The locales "C" and "POSIX" give no language.
  [[nodiscard]] TUserLanguage UserLanguage() const;
  // ${XDG_CONFIG_HOME:-$HOME/.config} without a trailing separator; empty when there is no home.
  [[nodiscard]] std::string ConfigHome() const;

 private:
  std::optional<TVariables> variables_;
  std::string applicationFolder_;
};

}  // namespace kalvora
