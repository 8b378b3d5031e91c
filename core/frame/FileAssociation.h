// Per-user file-type registration without administrator rights: the program's desktop entry in
// the user's applications folder offers it under "Open with" for text files, and a MIME package in
// the user's MIME folder makes *.kvs its own settings type. The desktop and MIME databases are
// refreshed afterwards when their tools are installed; a missing tool leaves the files in place,
// which desktops also read directly.
#pragma once

#include <functional>
#include <string>

#include "core/common/Environment.h"
#include "core/common/Types.h"
#include "core/frame/DesktopEntry.h"

namespace kalvora {

// Starts a program with an argument vector and waits for it; a program that is not installed is no error.
using TToolRunner = std::function<void(const TStrArray& arguments)>;
void RunToolIfPresent(const TStrArray& arguments);

// The MIME package describing the settings type.
std::string SettingsMimePackageText();

// ${XDG_DATA_HOME:-$HOME/.local/share}/ ; empty without a home.
std::string DataHomeFolder(const TEnvironment& environment);

// Both files written; false when one could not be.
bool WriteFileAssociation(const TEnvironment& environment, const TDesktopEntry& entry,
                          const TToolRunner& run = RunToolIfPresent);
// True when no file is left afterwards.
bool RemoveFileAssociation(const TEnvironment& environment, const TToolRunner& run = RunToolIfPresent);
bool FileAssociationExists(const TEnvironment& environment);

}  // namespace kalvora
