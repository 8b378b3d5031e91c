// Per-user desktop integration without administrator rights: the text of a freedesktop desktop
// entry, and writers for the two places the system-integration page offers, the XDG autostart
// folder (the program starts with the session) and the desktop folder (a shortcut). Both are the
// user's own folders; nothing outside the home is touched.
#pragma once

#include <string>
#include <string_view>

#include "core/common/Environment.h"
#include "core/common/Types.h"

namespace kalvora {

inline constexpr std::string_view kDesktopEntryFileName = "kalvora.desktop";

struct TDesktopEntry {
  std::string Name;
  std::string GenericName;
  std::string Comment;
  std::string Program;    // the program file, absolute
  TStrArray Arguments;    // fixed arguments after the program
  std::string FieldCode;  // "%F" to be given the opened files; empty for none
  std::string Icon;       // an icon theme name
  TStrArray Categories;
  TStrArray MimeTypes;
};

// The entry Kalvora writes for itself: the product's names, icon, categories and file types.
TDesktopEntry ProductDesktopEntry(std::string program);

// One argument of an Exec line: quoted when it holds a reserved character, with the escapes the
// desktop entry format asks for ("%" doubled, and the backslashes of a string value).
std::string DesktopExecArgument(std::string_view argument);
// The whole file, lines ended by LF.
std::string DesktopEntryText(const TDesktopEntry& entry);

// ${XDG_CONFIG_HOME:-$HOME/.config}/autostart/ ; empty without a home.
std::string AutostartFolder(const TEnvironment& environment);
// XDG_DESKTOP_DIR of user-dirs.dirs, else $HOME/Desktop, with a trailing separator; empty without a home.
std::string DesktopFolder(const TEnvironment& environment);

// The entry in the autostart folder; the folder is made when missing. False when it could not be written.
bool WriteAutostartEntry(const TEnvironment& environment, const TDesktopEntry& entry);
// True when no entry is left afterwards.
bool RemoveAutostartEntry(const TEnvironment& environment);
bool AutostartEntryExists(const TEnvironment& environment);
// The entry on the desktop, executable so that file managers start it.
bool WriteDesktopShortcut(const TEnvironment& environment, const TDesktopEntry& entry);
// True when no shortcut is left afterwards.
bool RemoveDesktopShortcut(const TEnvironment& environment);
bool DesktopShortcutExists(const TEnvironment& environment);

}  // namespace kalvora
