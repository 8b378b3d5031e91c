/*
 * Builds the settings folder path and reads or writes one small text file there or in the
 * application folder. Each function reports failure by result: an empty folder or a file name that
 * is not plain stops before any file access. Writing creates the folder first and saves UTF-8
 * without byte order mark; reading decodes with detection. ReadValueFromConfigFile takes one key
 * from the preferred folder's file and falls back to the other folder.
 */
#include "core/base/SettingsFolder.h"

#include <filesystem>
#include <system_error>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextCodecs.h"

namespace kalvora {

namespace {

// Only a plain name stays inside its folder.
bool IsPlainFileName(std::string_view name) {
  // Rejects empty names, "." and "..", any slash and an embedded NUL, so the name is a single
  // entry directly in the folder.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool WriteTextToFolder(const std::string& folder, std::string_view fileName, std::string_view text) {
  if (folder.empty() || !IsPlainFileName(fileName)) return false;
  std::error_code ec;
  // Errors of create_directories are ignored here; the is_directory check decides. The name is
  // appended directly, so the folder must end with a separator, as GetSettingsFolder's result
  // does.
  std::filesystem::create_directories(folder, ec);
  if (!std::filesystem::is_directory(folder, ec)) return false;
  return SaveTextToFile(text, folder + std::string(fileName), cpUTF8, false);
}

std::string ReadTextFromFolder(const std::string& folder, std::string_view fileName) {
  if (folder.empty() || !IsPlainFileName(fileName)) return {};
  return LoadTextFromFileAutoDetect(folder + std::string(fileName));
}

std::string ValueOfKey(std::string_view text, std::string_view key) {
  for (const std::string& line : SplitTextAtLineBreaks(text)) {
    // Example: key "lang" with line "lang=de" gives "de", while "language=x" fails the '=' check.
    // A line no longer than the key is skipped before indexing.
    if (line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=')
      return line.substr(line.find('=') + 1);
  }
  return {};
}

}  // namespace

std::string GetSettingsFolder(std::string_view productName, const TEnvironment& environment) {
  const std::string configHome = environment.ConfigHome();
  if (configHome.empty()) return {};
  return configHome + "/" + std::string(kVendorFolderName) + "/" + std::string(productName) + "/";
}

bool WriteTextToSettingsFolder(std::string_view productName, std::string_view fileName, std::string_view text,
                               const TEnvironment& environment) {
  return WriteTextToFolder(GetSettingsFolder(productName, environment), fileName, text);
}

bool WriteTextToAppFolder(std::string_view fileName, std::string_view text, const TEnvironment& environment) {
  return WriteTextToFolder(environment.ApplicationFolder(), fileName, text);
}

std::string ReadTextFromSettingsFolder(std::string_view productName, std::string_view fileName,
                                       const TEnvironment& environment) {
  return ReadTextFromFolder(GetSettingsFolder(productName, environment), fileName);
}

std::string ReadTextFromAppFolder(std::string_view fileName, const TEnvironment& environment) {
  return ReadTextFromFolder(environment.ApplicationFolder(), fileName);
}

std::string ReadValueFromConfigFile(std::string_view productName, std::string_view fileName,
                                    std::string_view key, bool preferAppFolder,
                                    const TEnvironment& environment) {
  const auto fromApp = [&] { return ValueOfKey(ReadTextFromAppFolder(fileName, environment), key); };
  const auto fromSettings = [&] {
    return ValueOfKey(ReadTextFromSettingsFolder(productName, fileName, environment), key);
  };
  // An empty value from the first folder triggers the second, whether the file or only the key was
  // missing; both empty gives empty.
  std::string value = preferAppFolder ? fromApp() : fromSettings();
  if (value.empty()) value = preferAppFolder ? fromSettings() : fromApp();
  return value;
}

}  // namespace kalvora
