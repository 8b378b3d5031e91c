// What the dialogs for adding files carry and decide: the add-files dialog, the folder selection
// dialog of a search (TDirSelectDialog) and the filter options dialog (TFileFilterOptionsDialog).
// The file list fills the dialogs' values from its own state and takes them back on OK; the Qt
// dialogs only show the values and copy the user's changes into them. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Types.h"

namespace kalvora {

class TFileExtensionFilterObj;
class TFileList;

// Whether and how the folder dialog shows its filter area.
enum class TDirSelectDialogFilterOptions { dsfoNone, dsfoCollapsible, dsfoVisible };

// The filters and search options both dialogs edit.
struct TSearchFilterValues {
  bool SearchSubDirs = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool ShowOptionOnlyTextFiles = false;
  std::string FilterExtensionCurrent;  // joined with ","
  std::string FilterExtensionGeneral;  // joined with ","; not empty: a check box per extension
  std::string FilterNameStr;
  bool FilterNameMatchCase = true;
  bool FilterNameIsRegEx = false;
};

// TDirSelectDialog's values: the folder besides the filters.
struct TDirSelectDialogValues : TSearchFilterValues {
  std::string InitialDir;
};

// TFileFilterOptionsDialog's values: two settings of the list besides the filters.
struct TFileFilterOptionsValues : TSearchFilterValues {
  bool ApplyFilterForSingleFiles = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = TAlwaysNeverAskOption::anaOptAsk;
};

// ---- Add-files dialog ----

// The folder the dialog opens in: LastFolder while it exists, else empty (the current directory).
std::string AddFilesDialogFolder(const TFileList& list);
// Name filters of a file dialog, "Caption (*.ext ...)": every file while the extension filter
// accepts all, else its extensions and then every file.
TStrArray AddFilesDialogNameFilters(const TFileExtensionFilterObj& filter);
// OK: the dialog's folder becomes LastFolder and the chosen files are added (refresh).
void AddFilesDialogAccepted(TFileList& list, const std::string& folder, const TStrArray& files);

// ---- Folder search dialog ----

TDirSelectDialogValues SearchFolderDialogValues(const TFileList& list);
// "Search Folder" when folders become items or files are not added, else "Add Files from Folder".
int32_t SearchFolderDialogCaption(const TFileList& list);
enum class TSearchFolderOutcome { Nothing, FolderNotFound, Searching };
// OK: with a folder, the values go back to the list; an existing folder is then searched
// (refresh), a missing one is FolderNotFound ("Directory not found.").
TSearchFolderOutcome SearchFolderDialogAccepted(TFileList& list, const TDirSelectDialogValues& values);

// ---- Filter options dialog ----

TFileFilterOptionsValues FilterDialogValues(const TFileList& list);
// OK: the values go back to the list, then non-matching items go by its
// UpdateFileListAfterFilterChange, askRemove answering the question of FilterChangeQuestion.
void FilterDialogAccepted(TFileList& list, const TFileFilterOptionsValues& values,
                          const std::function<bool()>& askRemove);
// The question asked after a filter change when some items no longer match.
std::string FilterChangeQuestion();
// The extension field as the filter dialog takes it: without blanks around it.
std::string TrimmedExtensionText(std::string_view text);

// ---- Shared by both dialogs ----

// The check-box list of general extensions: whether one is checked for the current text, and the
// current text made of the checked ones.
TStrArray GeneralExtensionsOf(std::string_view generalText);
bool ExtensionIsChosen(std::string_view currentText, std::string_view extension);
std::string CheckedExtensionsText(const TStrArray& extensions, const std::vector<bool>& checked);
// A name filter text meant as a regular expression that does not compile: the filter then takes
// it as plain text, which the dialogs hint at.
bool NameFilterTakenAsText(std::string_view text, bool isRegex, bool matchCase);

}  // namespace kalvora
