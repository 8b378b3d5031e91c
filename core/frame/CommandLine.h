// The command line: every argument is exactly one of settings file, folder, file, batch switch,
// parameter or key=value pair, decided in that order. The program object (ProgramObject.h) splits
// it in its ProcessParameters; the batch run reads the folder-search and output keys through the
// two readers below. Values "1" mean true, anything else false.
#pragma once

#include <string>
#include <string_view>

#include "core/common/KeyValueArray.h"
#include "core/common/Types.h"

namespace kalvora {

enum TArgumentKind {
  akSettingsFile,
  akFolder,
  akFile,
  akBatchSwitch,
  akParameter,
  akKeyValue,
};

inline constexpr std::string_view kKeepPattern = "<keep>";

// "--" ends the keys and switches: every later argument is a path, whatever it looks like.
inline constexpr std::string_view kEndOfKeys = "--";
// How many arguments come before "--" (all of them without one).
size_t KeyArgumentCount(const TStrArray& arguments);

// Looks at the file system for the folder and file kinds.
TArgumentKind ClassifyArgument(std::string_view argument, std::string_view settingsExtension);
// A folder or file, or a parameter when nothing exists at the path.
TArgumentKind ClassifyPath(std::string_view argument);

// Arguments after "--" are files or folders, or parameters when nothing exists there.
// Files and folders are made absolute (against the current folder) and normal ("." and ".." steps
// removed); folders lose their trailing separator.
struct TCommandLine {
  TStrArray SettingsFiles;
  TStrArray Files;
  TStrArray Folders;
  TStrArray Parameters;
  TKeyValueArrayObj KeyValues;  // the standard keys, then the arguments' pairs (a later one wins)
  bool BatchSwitch = false;
};

TCommandLine SplitCommandLine(const TStrArray& arguments, std::string_view settingsExtension,
                              const TKeyValueArrayObj& standardKeys);

inline bool IsTrueValue(std::string_view value) {
  return value == "1";
}

// The folder-search options of the keys "filter-name", "filter-ext", "filter-name-regex",
// "filter-name-matchcase", "search-subdirs", "filter-hiddenfiles", "filter-onlytextfiles" and
// "follow-links".
struct TBatchFolderSearch {
  std::string NameFilter;       // trimmed; empty keeps the list's current text
  std::string ExtensionFilter;  // trimmed; extensions separated by "-"; empty keeps the current ones
  bool NameFilterIsRegex = false;
  bool NameFilterMatchCase = false;
  bool SearchSubDirectories = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool FollowLinks = false;
};
TBatchFolderSearch BatchFolderSearchOf(const TKeyValueArrayObj& keyValues);

// The output options of the keys "save-folder", "save-name", "save-ext", "save-format", "openfile",
// "delfile" and "save": an empty or "keep" pattern is kKeepPattern, a kept format takes the
// extension's value.
struct TBatchStorage {
  std::string Folder;
  std::string Name;
  std::string Format;
  bool OpenFileAfterCreating = false;
  bool DeleteOriginalFile = false;
  std::string TargetPath;  // trimmed "save"; when not empty it replaces folder, name and format
};
TBatchStorage BatchStorageOf(const TKeyValueArrayObj& keyValues);

}  // namespace kalvora
