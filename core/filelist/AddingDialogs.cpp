/*
 * Connects a TFileList to the dialogs for adding files, searching a folder and setting filters.
 * Each dialog gets its starting values from the list. Its Accepted function writes the values back
 * and then acts: it adds paths, searches a folder, or updates the list after a filter change. The
 * folder and filter dialogs share their filter fields through FilterValuesOf and TakeFilterValues.
 * ShowOptionOnlyTextFiles and the general extension text are only read out, never written back.
 * The remaining helpers turn extension lists into dialog patterns, joined text and checkbox
 * states.
 */
#include "core/filelist/AddingDialogs.h"

#include <algorithm>

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/Folders.h"
#include "core/common/TextRules.h"
#include "core/filelist/FileList.h"
#include "core/search/FileFilterObjects.h"

namespace kalvora {

namespace {

// The separator goes only between pieces after the first non-empty text, so {"TXT","LOG"} with ","
// gives "TXT,LOG".
std::string Joined(const TStrArray& pieces, std::string_view separator) {
  std::string text;
  for (const std::string& piece : pieces) {
    if (!text.empty()) text += separator;
    text += piece;
  }
  return text;
}

TSearchFilterValues FilterValuesOf(const TFileList& list) {
  TSearchFilterValues values;
  values.SearchSubDirs = list.SearchSubDirectories;
  values.AddHiddenFiles = list.AddHiddenFiles;
  values.AddOnlyTextFiles = list.AddOnlyTextFiles;
  values.ShowOptionOnlyTextFiles = list.ShowFilterOptOnlyTextFiles;
  values.FilterExtensionCurrent = list.FileExtensionFilter().CurrentText(",");
  values.FilterExtensionGeneral = list.FileExtensionFilter().GeneralText(",");
  values.FilterNameStr = list.FileNameFilter().FilterStr;
  values.FilterNameMatchCase = list.FileNameFilter().FilterStrMatchCase;
  values.FilterNameIsRegEx = list.FileNameFilter().FilterStrIsRegex;
  return values;
}

void TakeFilterValues(TFileList& list, const TSearchFilterValues& values) {
  list.SearchSubDirectories = values.SearchSubDirs;
  list.AddHiddenFiles = values.AddHiddenFiles;
  list.AddOnlyTextFiles = values.AddOnlyTextFiles;
  list.FileExtensionFilter().SetCurrentExtensions(values.FilterExtensionCurrent);
  list.FileNameFilter().SetFilter(values.FilterNameStr, values.FilterNameIsRegEx, values.FilterNameMatchCase);
}

}  // namespace

std::string AddFilesDialogFolder(const TFileList& list) {
  // An empty string means no starting folder when LastFolder no longer exists on disk.
  return FolderExists(list.LastFolder) ? list.LastFolder : std::string();
}

TStrArray AddFilesDialogNameFilters(const TFileExtensionFilterObj& filter) {
  const std::string allFiles = filter.StrAllFiles + " (*)";
  // With every extension allowed, the catch-all entry is the only filter offered.
  if (filter.AllowAllExtensions) return {allFiles};
  // The general list stands in while no extension is chosen.
  const TStrArray& extensions =
      filter.CurrentExtensions().empty() ? filter.GeneralExtensions() : filter.CurrentExtensions();
  TStrArray patterns;
  for (const std::string& extension : extensions) {
    // The filter compares upper case; file dialogs match these patterns in any case.
    std::string pattern = "*." + extension;
    // Only ASCII A-Z is lowered and other bytes pass unchanged, so extension "TXT" becomes
    // "*.txt".
    std::transform(pattern.begin(), pattern.end(), pattern.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; });
    // Duplicates are dropped after lowering, so "Txt" and "TXT" give "*.txt" once.
    if (std::find(patterns.begin(), patterns.end(), pattern) == patterns.end()) patterns.push_back(pattern);
  }
  // The extension entry comes first and the catch-all second, e.g. "<StrFiles> (*.txt *.log)".
  return {filter.StrFiles + " (" + Joined(patterns, " ") + ")", allFiles};
}

void AddFilesDialogAccepted(TFileList& list, const std::string& folder, const TStrArray& files) {
  // An empty folder leaves LastFolder as it was, but the files are still added.
  if (!folder.empty()) list.LastFolder = folder;
  list.AddPaths(files, true);
}

TDirSelectDialogValues SearchFolderDialogValues(const TFileList& list) {
  TDirSelectDialogValues values;
  // Fills only the shared TSearchFilterValues base of the dialog values.
  static_cast<TSearchFilterValues&>(values) = FilterValuesOf(list);
  values.InitialDir = list.LastFolder;
  return values;
}

int32_t SearchFolderDialogCaption(const TFileList& list) {
  // The add-files caption appears only when files are added and folders are not.
  return !list.AddFiles || list.AddFolders ? kTxtSearchFolder : kTxtAddFilesFromFolder;
}

TSearchFolderOutcome SearchFolderDialogAccepted(TFileList& list, const TDirSelectDialogValues& values) {
  // With no folder chosen, the list is left entirely unchanged.
  if (values.InitialDir.empty()) return TSearchFolderOutcome::Nothing;
  // The filter values and LastFolder are stored before the existence check, so a missing folder
  // still keeps the dialog's settings.
  TakeFilterValues(list, values);
  list.LastFolder = values.InitialDir;
  if (!FolderExists(values.InitialDir)) return TSearchFolderOutcome::FolderNotFound;
  // Subfolders are searched by the SearchSubDirectories value just taken from the dialog.
  list.AddFolder(values.InitialDir, list.SearchSubDirectories, true);
  return TSearchFolderOutcome::Searching;
}

TFileFilterOptionsValues FilterDialogValues(const TFileList& list) {
  TFileFilterOptionsValues values;
  static_cast<TSearchFilterValues&>(values) = FilterValuesOf(list);
  values.ApplyFilterForSingleFiles = list.ApplyFilterForSingleFiles;
  values.UpdateFileListAfterFilterChange = list.UpdateFileListAfterFilterChange;
  return values;
}

void FilterDialogAccepted(TFileList& list, const TFileFilterOptionsValues& values,
                          const std::function<bool()>& askRemove) {
  TakeFilterValues(list, values);
  list.ApplyFilterForSingleFiles = values.ApplyFilterForSingleFiles;
  list.UpdateFileListAfterFilterChange = values.UpdateFileListAfterFilterChange;
  // Runs after both flags are set, so the update happens with the dialog's values in place;
  // askRemove is passed on unchanged.
  list.UpdateAfterFilterChange(askRemove);
}

std::string FilterChangeQuestion() {
  return Txt(kTxtFilterChangeNotMatching) + "\n\n" + Txt(kTxtRemoveThoseFiles);
}

std::string TrimmedExtensionText(std::string_view text) {
  return std::string(TrimControls(text));
}

TStrArray GeneralExtensionsOf(std::string_view generalText) {
  // Parses the general text through a temporary filter whose current text is empty.
  return TFileExtensionFilterObj({}, generalText).GeneralExtensions();
}

bool ExtensionIsChosen(std::string_view currentText, std::string_view extension) {
  const TFileExtensionFilterObj current(currentText);
  const TStrArray& chosen = current.CurrentExtensions();
  // The extension is upper-cased because the filter compares in upper case, so "txt" matches a
  // chosen "TXT".
  return std::find(chosen.begin(), chosen.end(), UpperCaseUtf8(extension)) != chosen.end();
}

std::string CheckedExtensionsText(const TStrArray& extensions, const std::vector<bool>& checked) {
  TStrArray chosen;
  // Stops at the shorter of the two arrays, so extra extensions or flags are ignored.
  for (size_t i = 0; i < extensions.size() && i < checked.size(); ++i)
    if (checked[i]) chosen.push_back(extensions[i]);
  return Joined(chosen, ",");
}

bool NameFilterTakenAsText(std::string_view text, bool isRegex, bool matchCase) {
  // Returns true only for a non-empty regex whose filter ends up with no compiled expression.
  if (!isRegex || text.empty()) return false;
  const TFileNameFilterObj filter(text, true, matchCase);
  return !filter.HasCompiledExpression();
}

}  // namespace kalvora
