// What the popup menu's actions do with the selected rows, apart from the desktop calls that carry
// them out: which paths to open, which folders to show, what goes on the clipboard.
#pragma once

#include <cstddef>
#include <string>

#include "core/common/Types.h"

namespace kalvora {

class TFileList;

// The item indexes of the selected rows, in row order.
TIntArray SelectedItems(const TFileList& list, const TIntArray& selectedRows);
// The items whose properties windows open: the first selected ones, so selecting the whole list
// does not flood the desktop with windows.
inline constexpr size_t kMaxPropertiesWindows = 10;
TIntArray PropertiesItems(const TFileList& list, const TIntArray& selectedRows);
// The selected files and folders that still exist (checks the disk).
TStrArray ExistingSelectedPaths(const TFileList& list, const TIntArray& selectedRows);
// One selected path per containing folder (a folder item's parent), in row order: opening each
// shows every folder once.
TStrArray OneItemPerContainingFolder(const TFileList& list, const TIntArray& selectedRows);
// The selected paths, one per line.
std::string ClipboardText(const TFileList& list, const TIntArray& selectedRows);

}  // namespace kalvora
