// The two places of settings files and the helpers that read and write small text files there:
// the per-user settings folder ${XDG_CONFIG_HOME:-$HOME/.config}/Quillmere/<product name>/ and the
// application folder (the folder of the program file). Files are written crash-safely as UTF-8
// without byte order mark and read with encoding detection. Every function reports by result;
// the environment parameter lets tests point both folders elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "core/common/Environment.h"

namespace kalvora {

inline constexpr std::string_view kVendorFolderName = "Quillmere";

// The settings folder with a trailing separator; empty when the user has no home folder.
std::string GetSettingsFolder(std::string_view productName, const TEnvironment& environment = {});

// Creates the settings folder (with its parents) when missing and writes the file there, replacing
// an old one. True only when the new content was written.
bool WriteTextToSettingsFolder(std::string_view productName, std::string_view fileName, std::string_view text,
                               const TEnvironment& environment = {});
bool WriteTextToAppFolder(std::string_view fileName, std::string_view text,
                          const TEnvironment& environment = {});

// The decoded text of a file in either folder; empty when the file does not exist.
std::string ReadTextFromSettingsFolder(std::string_view productName, std::string_view fileName,
                                       const TEnvironment& environment = {});
std::string ReadTextFromAppFolder(std::string_view fileName, const TEnvironment& environment = {});

// Everything after the first "=" of the first line that starts with key + "=" (exact case), from
// the preferred folder; when that gives an empty value, from the other folder.
std::string ReadValueFromConfigFile(std::string_view productName, std::string_view fileName,
                                    std::string_view key, bool preferAppFolder,
                                    const TEnvironment& environment = {});

}  // namespace kalvora
