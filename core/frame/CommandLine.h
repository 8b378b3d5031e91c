// The command line: every argument is exactly one of settings file, folder, file, batch switch,
// parameter or key=value pair, decided in that order. In batch mode the collected files and folders
// go into the registered file list (with the folder-search options of the keys) and the output
// keys into the registered storage options; the program object (ProgramObject.h) runs this as its
// ProcessParameters. The file list and the storage options are reached through the two small
// interfaces below, which their owner implements. Values "1" mean true, anything else false.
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

// Looks at the file system for the folder and file kinds.
TArgumentKind ClassifyArgument(std::string_view argument, std::string_view settingsExtension);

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
// "filter-name-matchcase", "search-subdirs", "filter-hiddenfiles" and "filter-onlytextfiles".
struct TBatchFolderSearch {
  std::string NameFilter;       // trimmed; empty keeps the list's current text
  std::string ExtensionFilter;  // trimmed; extensions separated by "-"; empty keeps the current ones
  bool NameFilterIsRegex = false;
  bool NameFilterMatchCase = false;
  bool SearchSubDirectories = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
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

class ICommandLineFileList {
 public:
  virtual ~ICommandLineFileList() = default;
  [[nodiscard]] virtual bool AddOnlyTextFilesDefault() const = 0;
  // Before batch adding: no search progress dialog, no file icons.
  virtual void PrepareBatchAdding() = 0;
  virtual void AddPath(const std::string& path, bool refresh) = 0;
  virtual void ApplyFolderSearch(const TBatchFolderSearch& search) = 0;
  virtual void AddFolder(const std::string& folder, bool recurse, bool refresh) = 0;
};

class ICommandLineStorage {
 public:
  virtual ~ICommandLineStorage() = default;
  // Sets folder, name, format and the two options, then applies a target path when one is given.
  virtual void ApplyBatchStorage(const TBatchStorage& storage) = 0;
};

// Batch steps of ProcessParameters: files in order without refresh; with at least one folder the
// search options, then every folder (recursing as "search-subdirs" says, with refresh).
void AddBatchInput(const TCommandLine& commandLine, ICommandLineFileList& fileList);

}  // namespace kalvora
