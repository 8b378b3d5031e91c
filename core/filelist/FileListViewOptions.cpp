/*
 * Applies the view's switches to header clicks, the Delete key and row drops. Each function calls
 * the matching TFileList operation only when its option allows it, and for Delete and drops only
 * when rows are selected, then returns whether it acted.
 */
#include "core/filelist/FileListViewOptions.h"

#include "core/filelist/FileList.h"

namespace kalvora {

bool HeaderClicked(TFileList& list, const TFileListViewOptions& options, int32_t displayColumn) {
  if (!options.AllowSortingColumnHeaders) return false;
  list.SortByColumn(displayColumn);
  return true;
}

bool DeleteKeyPressed(TFileList& list, const TFileListViewOptions& options, const TIntArray& selectedRows) {
  if (!options.AllowDelKey || selectedRows.empty()) return false;
  list.RemoveSelected(selectedRows);
  return true;
}

bool RowsDropped(TFileList& list, const TFileListViewOptions& options, const TIntArray& selectedRows,
                 int32_t dropRow) {
  if (!options.AllowItemRearranging || selectedRows.empty()) return false;
  list.MoveRows(selectedRows, dropRow);
  return true;
}

}  // namespace kalvora
