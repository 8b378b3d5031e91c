/*
 * Sorts the arguments into settings files, folders, files, the batch switch, parameters and
 * key=value pairs, and reads the batch run's folder-search and output options from key-value
 * pairs. SplitCommandLine starts its pairs from the standard keys, so a pair given as an argument
 * overrides the standard one. Arguments before "--" get the full classification, and later ones
 * only the path check. Classification stats the file system, so the same text can sort differently
 * as paths appear or vanish.
 */
#include "core/frame/CommandLine.h"

#include <sys/stat.h>

#include <algorithm>

#include "core/common/Folders.h"
#include "core/common/TextRules.h"
#include "core/frame/SettingsProfiles.h"

namespace kalvora {

namespace {

// Relative paths are taken against the current folder, so that folder levels of the output patterns
// count from the root for them too, as they do for every path the window adds.
std::string AbsolutePath(std::string_view path) {
  // Trailing separators are removed, but a lone "/" stays: "/tmp/x/" becomes "/tmp/x".
  std::string absolute = AbsoluteNormalPath(path);
  while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
  return absolute;
}

std::string PatternOf(std::string_view value) {
  value = TrimControls(value);
  // Only the exact lower-case "keep" counts; "Keep" is taken as a literal pattern.
  if (value.empty() || value == "keep") return std::string(kKeepPattern);
  return std::string(value);
}

}  // namespace

size_t KeyArgumentCount(const TStrArray& arguments) {
  // std::find gives end() when there is no "--", so the count is then the whole size.
  return static_cast<size_t>(std::find(arguments.begin(), arguments.end(), kEndOfKeys) - arguments.begin());
}

TArgumentKind ClassifyPath(std::string_view argument) {
  struct stat st {};
  // An empty text or a failed stat (nothing there, or no access) is a parameter. stat follows
  // links, and anything that is not a folder counts as a file.
  if (argument.empty() || stat(std::string(argument).c_str(), &st) != 0) return akParameter;
  return S_ISDIR(st.st_mode) ? akFolder : akFile;
}

TArgumentKind ClassifyArgument(std::string_view argument, std::string_view settingsExtension) {
  if (HasSettingsExtension(argument, settingsExtension)) return akSettingsFile;
  // An existing path wins over the switch and pair tests, so a file named "a=b" in the current
  // folder is a file, not a pair.
  if (const TArgumentKind kind = ClassifyPath(argument); kind != akParameter) return kind;
  if (argument == "-batch" || argument == "-cl") return akBatchSwitch;
  if (argument.find('=') == std::string_view::npos) return akParameter;
  return akKeyValue;
}

TCommandLine SplitCommandLine(const TStrArray& arguments, std::string_view settingsExtension,
                              const TKeyValueArrayObj& standardKeys) {
  TCommandLine result;
  result.KeyValues.AppendAll(standardKeys);
  const size_t keyArguments = KeyArgumentCount(arguments);
  for (size_t i = 0; i < arguments.size(); ++i) {
    // Skips the "--" itself; without one, keyArguments equals the size and no index matches.
    if (i == keyArguments) continue;
    const std::string& argument = arguments[i];
    // After "--" only the path test runs, so "-batch" there is a parameter unless something exists
    // under that name.
    switch (i < keyArguments ? ClassifyArgument(argument, settingsExtension) : ClassifyPath(argument)) {
      case akSettingsFile:
        result.SettingsFiles.push_back(argument);
        break;
      case akFolder:
        result.Folders.push_back(AbsolutePath(argument));
        break;
      case akFile:
        result.Files.push_back(AbsolutePath(argument));
        break;
      case akBatchSwitch:
        result.BatchSwitch = true;
        break;
      case akParameter:
        result.Parameters.push_back(argument);
        break;
      case akKeyValue: {
        // Splits at the first "=", so "save=a=b" sets save to "a=b".
        const size_t eq = argument.find('=');
        result.KeyValues.Set(std::string_view(argument).substr(0, eq),
                             std::string_view(argument).substr(eq + 1));
        break;
      }
    }
  }
  return result;
}

TBatchFolderSearch BatchFolderSearchOf(const TKeyValueArrayObj& keyValues) {
  TBatchFolderSearch search;
  search.NameFilter = TrimControls(keyValues.Get("filter-name"));
  search.ExtensionFilter = TrimControls(keyValues.Get("filter-ext"));
  search.NameFilterIsRegex = IsTrueValue(keyValues.Get("filter-name-regex"));
  search.NameFilterMatchCase = IsTrueValue(keyValues.Get("filter-name-matchcase"));
  search.SearchSubDirectories = IsTrueValue(keyValues.Get("search-subdirs"));
  search.AddHiddenFiles = IsTrueValue(keyValues.Get("filter-hiddenfiles"));
  search.AddOnlyTextFiles = IsTrueValue(keyValues.Get("filter-onlytextfiles"));
  search.FollowLinks = IsTrueValue(keyValues.Get("follow-links"));
  return search;
}

TBatchStorage BatchStorageOf(const TKeyValueArrayObj& keyValues) {
  TBatchStorage storage;
  storage.Folder = PatternOf(keyValues.Get("save-folder"));
  storage.Name = PatternOf(keyValues.Get("save-name"));
  storage.Format = PatternOf(keyValues.Get("save-format"));
  // A kept format falls back to save-ext, which is itself kKeepPattern when kept.
  if (storage.Format == kKeepPattern) storage.Format = PatternOf(keyValues.Get("save-ext"));
  storage.OpenFileAfterCreating = IsTrueValue(keyValues.Get("openfile"));
  storage.DeleteOriginalFile = IsTrueValue(keyValues.Get("delfile"));
  // This value does not go through PatternOf, so an empty save stays empty and "keep" stays
  // literal text.
  storage.TargetPath = TrimControls(keyValues.Get("save"));
  return storage;
}

}  // namespace kalvora
