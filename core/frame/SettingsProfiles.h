// Where settings files live and how they are found: the application folder and the per-user
// settings folder (SettingsFolder.h), the settings extension and the start file, the look-up order
// of a name, the list of profiles and the removal of everything stored in the settings folder.
// File system access only; no settings document is read here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/Types.h"

namespace kalvora {

struct TSettingsPlaces {
  std::string AppFolder;       // with trailing separator; empty when unknown
  std::string SettingsFolder;  // with trailing separator; empty when unknown
  std::string Extension;       // without dot

  [[nodiscard]] std::string StartFileName() const { return "start." + Extension; }
};

// A name that may be stored in either folder: not empty, no path separator, no "..".
bool IsPlainSettingsName(std::string_view name);

// The text number of the message a name for a new profile gets, 0 when it may be saved: a plain
// name, not ".", and no profile of that name (exact case) among the existing ones.
int32_t ProfileNameProblem(std::string_view name, const TStrArray& existing);

// The extension of the file name of a path (text after its last "."; a leading "." of the file
// name starts none) equals the settings extension, compared case-insensitively.
bool HasSettingsExtension(std::string_view path, std::string_view extension);

// The file LoadSettings reads for a name: the name itself when such a file exists (absolute or
// relative to the current folder); else, for a plain name, the name in the application folder, then
// in the settings folder; then the same with "." + extension appended. Empty when none exists.
std::string FindSettingsFile(std::string_view name, const TSettingsPlaces& places);

// The names (without folder and extension) of the settings files directly in the chosen folders,
// without the start file (exact name), sorted case-insensitively, each name once.
TStrArray ListProfileNames(const TSettingsPlaces& places, bool includeAppFolder, bool includeSettingsFolder);

// Removes the settings folder with everything in it. True when it is gone or never existed.
bool DeleteSettingsFolder(const std::string& settingsFolder);

}  // namespace kalvora
