/*
 * Finds settings files and profile names using only the file system. The name checks feed
 * ProfileNameProblem and FindSettingsFile, and CollectProfiles scans one folder for
 * ListProfileNames. File system errors never throw here; they end a scan early or read as no file.
 */
#include "core/frame/SettingsProfiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/base/TextNumbers.h"
#include "core/common/TextRules.h"

namespace kalvora {

namespace {

char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerChar(x) < LowerChar(y); });
}

bool IsRegularFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

void CollectProfiles(const std::string& folder, const TSettingsPlaces& places, TStrArray& names) {
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return;
  const std::string startFile = places.StartFileName();
  for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    // The start file is skipped by exact name only, so "Start.cfg" with extension "cfg" is listed
    // as the profile "Start".
    if (name == startFile || !HasSettingsExtension(name, places.Extension)) continue;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    // Cuts off the dot and extension: "work.cfg" with extension "cfg" keeps 8 - 3 - 1 = 4
    // characters, "work".
    names.push_back(name.substr(0, name.size() - places.Extension.size() - 1));
  }
}

}  // namespace

bool IsPlainSettingsName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find("..") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

int32_t ProfileNameProblem(std::string_view name, const TStrArray& existing) {
  // The checks run in this order. An empty name reports the missing name rather than an invalid
  // one, and a duplicate is reported only for an otherwise valid name.
  if (name.empty()) return kTxtSelectProfileName;
  if (name == "." || !IsPlainSettingsName(name)) return kTxtInvalidFilename;
  if (std::find(existing.begin(), existing.end(), name) != existing.end()) return kTxtFileAlreadyExists;
  return 0;
}

bool HasSettingsExtension(std::string_view path, std::string_view extension) {
  while (extension.starts_with('.')) extension.remove_prefix(1);
  return !extension.empty() && EqualsAsciiNoCase(ExtensionOfName(FileNameOf(path)), extension);
}

std::string FindSettingsFile(std::string_view name, const TSettingsPlaces& places) {
  if (name.empty()) return {};
  const std::string path(name);
  // An existing file at the given path is taken as it is, even when the name holds folders.
  if (IsRegularFile(path)) return path;
  if (!IsPlainSettingsName(name)) return {};
  const std::string withExtension = path + "." + places.Extension;
  // The outer loop runs over the names, so both folders try the bare name before either tries the
  // extended one: for "work", app/work, settings/work, app/work.cfg, settings/work.cfg.
  for (const std::string* fileName : {&path, &withExtension}) {
    for (const std::string* folder : {&places.AppFolder, &places.SettingsFolder}) {
      if (folder->empty()) continue;
      std::string candidate = *folder + *fileName;
      if (IsRegularFile(candidate)) return candidate;
    }
  }
  return {};
}

TStrArray ListProfileNames(const TSettingsPlaces& places, bool includeAppFolder, bool includeSettingsFolder) {
  TStrArray names;
  if (includeSettingsFolder) CollectProfiles(places.SettingsFolder, places, names);
  if (includeAppFolder) CollectProfiles(places.AppFolder, places, names);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Sorts case-insensitively, with exact order breaking ties, so "Work" and "work" both stay and
    // sit side by side. unique then drops only exact duplicates, such as a name found in both
    // folders.
    return LessIgnoringCase(a, b) || (!LessIgnoringCase(b, a) && a < b);
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

bool DeleteSettingsFolder(const std::string& settingsFolder) {
  if (settingsFolder.empty()) return true;  // no home folder: nothing can be stored
  std::error_code ec;
  std::filesystem::remove_all(settingsFolder, ec);
  return !ec && !std::filesystem::exists(settingsFolder, ec);
}

}  // namespace kalvora
