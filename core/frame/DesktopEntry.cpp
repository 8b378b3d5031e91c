/*
 * Builds the text of a freedesktop desktop entry and writes, finds or removes it as
 * kalvora.desktop in the autostart or desktop folder, each resolved from the given environment. A
 * write makes the folder, saves the text through SaveBytesToFile, then sets the file mode. A
 * removal ignores the delete's own error and reports whether the file is gone afterwards. An empty
 * folder, as when there is no home, makes a write fail, existence false and a removal succeed.
 */
#include "core/frame/DesktopEntry.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/common/Folders.h"
#include "core/common/SafeSave.h"

namespace kalvora {
namespace {

std::string JoinList(const TStrArray& items) {
  std::string text;
  // Every item ends with ";", the last one too: "Utility;TextTools;".
  for (const std::string& item : items) text += item + ";";
  return text;
}

std::string Home(const TEnvironment& environment) {
  const std::optional<std::string> home = environment.Variable("HOME");
  // An unset HOME gives an empty text, which the folder functions treat as no home.
  return home ? *home : std::string();
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs, "$HOME" replaced; empty when not set there.
std::string DesktopFolderFromUserDirs(const TEnvironment& environment) {
  // A missing file leaves the stream failed, so the loop does not run and the result is empty.
  std::ifstream file(environment.ConfigHome() + "/user-dirs.dirs");
  std::string line;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=\"";
  while (std::getline(file, line)) {
    if (!line.starts_with(kKey) || !line.ends_with('"')) continue;
    std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
    if (value.starts_with("$HOME")) value = Home(environment) + value.substr(5);
    // The first XDG_DESKTOP_DIR line decides even when its value is refused. "$HOME/Bureau"
    // becomes the home plus "/Bureau", while a relative value gives empty and no later line is
    // read.
    return value.starts_with('/') ? value : std::string();
  }
  return {};
}

bool WriteEntry(const std::string& folder, const TDesktopEntry& entry, mode_t mode) {
  if (folder.empty() || !EnsureFolder(folder)) return false;
  const std::string path = folder + std::string(kDesktopEntryFileName);
  if (SaveBytesToFile(path, DesktopEntryText(entry)) != TSaveResult::Ok) return false;
  // The mode is set after the save, and a failing chmod makes the whole write report false even
  // though the file exists.
  return chmod(path.c_str(), mode) == 0;
}

bool EntryExists(const std::string& folder) {
  std::error_code error;
  // The error_code overload turns a file-system error into false instead of an exception.
  return !folder.empty() && std::filesystem::exists(folder + std::string(kDesktopEntryFileName), error);
}

// True when no entry is left afterwards.
bool RemoveEntry(const std::string& folder) {
  if (folder.empty()) return true;
  std::error_code error;
  std::filesystem::remove(folder + std::string(kDesktopEntryFileName), error);
  return !EntryExists(folder);
}

}  // namespace

TDesktopEntry ProductDesktopEntry(std::string program) {
  return {"Kalvora",
          "Text Encoding Converter",
          "Convert the character encoding and line breaks of many text files",
          std::move(program),
          {},
          "%F",
          "kalvora",
          {"Utility", "TextTools"},
          {"application/x-kalvora-settings", "text/plain"}};
}

std::string DesktopExecArgument(std::string_view argument) {
  constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string quoted;
  // An empty argument is quoted too, so it comes out as a pair of double quotes.
  const bool needsQuotes = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
  for (const char c : argument) {
    // A "%" is doubled whether or not quotes are needed, so "50%" becomes "50%%".
    if (c == '%') quoted += '%';
    // Inside quotes these four take a backslash; every backslash is then doubled once more
    // because the Exec value is itself a string with escapes.
    if (needsQuotes && (c == '"' || c == '`' || c == '$'))
      quoted += "\\\\";
    else if (needsQuotes && c == '\\')
      quoted += "\\\\\\";
    // Inside quotes, x"y becomes "x\\"y", with two backslashes before the quote, and a single
    // backslash becomes four.
    quoted += c;
  }
  return needsQuotes ? "\"" + quoted + "\"" : quoted;
}

std::string DesktopEntryText(const TDesktopEntry& entry) {
  std::string exec = DesktopExecArgument(entry.Program);
  for (const std::string& argument : entry.Arguments) exec += " " + DesktopExecArgument(argument);
  // The field code is appended unescaped so that "%F" stays a field code and is not doubled.
  if (!entry.FieldCode.empty()) exec += " " + entry.FieldCode;
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
  text += "Name=" + entry.Name + "\n";
  if (!entry.GenericName.empty()) text += "GenericName=" + entry.GenericName + "\n";
  if (!entry.Comment.empty()) text += "Comment=" + entry.Comment + "\n";
  text += "Exec=" + exec + "\n";
  if (!entry.Icon.empty()) text += "Icon=" + entry.Icon + "\n";
  text += "Terminal=false\n";
  if (!entry.Categories.empty()) text += "Categories=" + JoinList(entry.Categories) + "\n";
  if (!entry.MimeTypes.empty()) text += "MimeType=" + JoinList(entry.MimeTypes) + "\n";
  return text;
}

std::string AutostartFolder(const TEnvironment& environment) {
  const std::string config = environment.ConfigHome();
  return config.empty() ? std::string() : config + "/autostart/";
}

std::string DesktopFolder(const TEnvironment& environment) {
  const std::string home = Home(environment);
  // A home is required even when user-dirs.dirs names an absolute desktop folder.
  if (home.empty()) return {};
  std::string folder = DesktopFolderFromUserDirs(environment);
  if (folder.empty()) folder = home + "/Desktop";
  // The trailing "/" lets kDesktopEntryFileName be appended directly.
  if (!folder.ends_with('/')) folder += '/';
  return folder;
}

bool WriteAutostartEntry(const TEnvironment& environment, const TDesktopEntry& entry) {
  // The autostart entry is readable by all but not executable, unlike the 0755 desktop shortcut.
  return WriteEntry(AutostartFolder(environment), entry, 0644);
}

bool RemoveAutostartEntry(const TEnvironment& environment) {
  return RemoveEntry(AutostartFolder(environment));
}

bool AutostartEntryExists(const TEnvironment& environment) {
  return EntryExists(AutostartFolder(environment));
}

bool WriteDesktopShortcut(const TEnvironment& environment, const TDesktopEntry& entry) {
  return WriteEntry(DesktopFolder(environment), entry, 0755);
}

bool RemoveDesktopShortcut(const TEnvironment& environment) {
  return RemoveEntry(DesktopFolder(environment));
}

bool DesktopShortcutExists(const TEnvironment& environment) {
  return EntryExists(DesktopFolder(environment));
}

}  // namespace kalvora
