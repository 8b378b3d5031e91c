// TFileListViewOptions: what only the view of the file list decides (keys, mouse, menus, icons,
// the search progress dialog), kept apart from the list model (TFileList) so a Qt adapter and its
// table view own them. The GUI's list view owns one record and reads it; none of these options is
// stored in a settings file (the list's stored keys are written by TFileList::SaveListSettings),
// so the record has no Save/Load. The few rules that tie a view option to a model operation are
// here as free functions, so they are tested in the core. User-interface thread only.
//
// Options that change what the model does or stores stay on TFileList: AllowColumnCustomization,
// AllowFileListImport, ShowFilterOptOnlyTextFiles, AllowDublicates, CollectFilesRemoved, SortStable
// and the adding and filter options.
#pragma once

#include <cstdint>

#include "core/common/Types.h"

namespace kalvora {

class TFileList;

struct TFileListViewOptions {
  bool AllowDelKey = true;                     // Delete removes the selected rows
  bool AllowSortingColumnHeaders = true;       // a header click sorts by that column
  bool AllowItemRearranging = true;            // selected rows can be dragged to another place
  bool OpenFileOnDoubleClick = true;           // a double click opens the file with the desktop
  bool ShowFileIcons = true;                   // rows show the file or folder icon
  bool ShowFileSearchProgressDialog = true;    // folder searches show the search progress dialog
  bool ShowStandardPopUpMenu = false;          // the list's popup menu is built and used
  bool ShowPopUpMenuFileAddingOptions = true;  // popup items: add files, search folder, filter
  bool ShowPopUpMenuOpenFile = true;           // popup item: open
  bool AllowFileListExport = true;             // popup item: export the file list
};

// A click on the header of a visible column (display index): sorts when the view allows it.
// True when it sorted.
bool HeaderClicked(TFileList& list, const TFileListViewOptions& options, int32_t displayColumn);
// The Delete key with these rows selected: removes them when the view allows it.
bool DeleteKeyPressed(TFileList& list, const TFileListViewOptions& options, const TIntArray& selectedRows);
// Selected rows dropped on a row (-1: below the last): moves them when the view allows it.
bool RowsDropped(TFileList& list, const TFileListViewOptions& options, const TIntArray& selectedRows,
                 int32_t dropRow);

}  // namespace kalvora
