/*
 * Answers questions about the environment either from the live process (getenv, /proc/self/exe,
 * the password database) or, when built with a fixed map, from that map and folder only. Locale
 * values are cut down to a lower-case language code and an optional lower-case country suffix. The
 * configuration folder follows the XDG rule and ignores relative paths. The fallback to the
 * password database for a missing home applies to the live process only.
 */
#include "core/common/Environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "core/common/TextRules.h"

namespace kalvora {

namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsAsciiAlnum(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9');
}

template <typename Predicate>
bool AllOf(std::string_view text, Predicate predicate) {
  for (const char c : text)
    if (!predicate(c)) return false;
  return true;
}

// "de_AT.UTF-8@euro" -> "de" and "de_at"; LANGUAGE may hold a list "de_AT:en", the first entry counts.
TUserLanguage ParseLocaleName(std::string_view name) {
  // Keeps only the first entry of a colon list and drops the encoding and the modifier, so
  // "de_AT.UTF-8@euro" becomes "de_AT".
  name = name.substr(0, name.find(':'));
  name = name.substr(0, name.find_first_of(".@"));
  const size_t separator = name.find('_');
  const std::string_view language = name.substr(0, separator);
  // Only codes of 2 or 3 ASCII letters pass. "C" and "POSIX" fail here and give the empty result.
  if (language.size() < 2 || language.size() > 3 || !AllOf(language, IsAsciiLetter)) return {};
  TUserLanguage result;
  result.Language = AsciiLower(language);
  result.LanguageAndCountry = result.Language;
  if (separator != std::string_view::npos) {
    const std::string_view country = name.substr(separator + 1);
    // A country holding any character that is not an ASCII letter or digit is dropped, and the
    // language stands alone.
    if (!country.empty() && AllOf(country, IsAsciiAlnum))
      result.LanguageAndCountry += "_" + AsciiLower(country);
  }
  return result;
}

// Stops at one character, so "/" stays the root path.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string ProcessApplicationFolder() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    // readlink does not terminate the path, and a result that fills the whole buffer may have been
    // cut off; then the buffer doubles and the call repeats.
    if (static_cast<size_t>(length) < buffer.size()) {
      const std::string path(buffer.data(), static_cast<size_t>(length));
      const size_t slash = path.rfind('/');
      // Keeps the trailing slash: "/usr/bin/prog" gives "/usr/bin/".
      return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    buffer.resize(buffer.size() * 2);  // the path may have been cut off
  }
}

std::string PasswordHome() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
      found->pw_dir == nullptr)
    return {};
  return found->pw_dir;
}

}  // namespace

TEnvironment::TEnvironment(TVariables variables, std::string applicationFolder)
    : variables_(std::move(variables)), applicationFolder_(std::move(applicationFolder)) {}

std::optional<std::string> TEnvironment::Variable(std::string_view name) const {
  // With fixed variables the process environment is never read; a name missing from the map counts
  // as unset.
  if (variables_) {
    const auto it = variables_->find(name);
    if (it == variables_->end()) return std::nullopt;
    return it->second;
  }
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::string TEnvironment::ApplicationFolder() const {
  return variables_ ? applicationFolder_ : ProcessApplicationFolder();
}

TUserLanguage TEnvironment::UserLanguage() const {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::optional<std::string> value = Variable(name);
    // The first non-empty variable decides even when it parses to no language, and later ones are
    // not tried.
    if (value && !value->empty()) return ParseLocaleName(*value);
  }
  return {};
}

std::string TEnvironment::ConfigHome() const {
  // Relative values are invalid by the XDG rules and are ignored like unset ones.
  std::string config = Variable("XDG_CONFIG_HOME").value_or("");
  if (config.empty() || config.front() != '/') {
    std::string home = Variable("HOME").value_or("");
    // Only the live process falls back to the password database.
    if (home.empty() && !variables_) home = PasswordHome();
    if (home.empty() || home.front() != '/') return {};
    home = WithoutTrailingSlashes(home);
    // A home of "/" gives "/.config" rather than "//.config".
    config = (home == "/" ? std::string() : home) + "/.config";
  }
  return WithoutTrailingSlashes(config);
}

}  // namespace kalvora
