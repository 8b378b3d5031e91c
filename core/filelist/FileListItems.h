// The item record of the file list: one per file or folder, in display order. Plain data owned by
// the file list (TFileList); only the user-interface thread touches it.
#pragma once

#include <cstdint>
#include <string>

#include "core/common/Types.h"
#include "core/filelist/ChunkedArray.h"

namespace kalvora {

// Information index markers besides real record indexes (0 and above). infoNotApplicable also means
// "not registered yet" for the text and attribute indexes, whose records are made when reading starts.
inline constexpr int32_t infoNotApplicable = -1;
inline constexpr int32_t infoReaderOff = -2;

// IconIndex values; the view maps them to its toolkit's file and folder icons.
inline constexpr int32_t iconFile = 0;
inline constexpr int32_t iconFolder = 1;

// Date-times are days since 30 December 1899, local time (0 when unknown).
using TDateTime = double;

struct TFileListViewItem {
  // Given when the item is added, counting from 1 per list, never reused by that list; background
  // results find their item by it (TFileList::IndexOfId).
  TItemId Id = kNoItem;
  std::string FileName;
  std::string FilePath;
  std::string FileType;
  std::string SortStr;
  int32_t PathLength = 0;
  int32_t FolderLevel = 0;
  int64_t FileSize = 0;
  int64_t SortInt = 0;
  TDateTime FileDate = 0;
  double SortFloat = 0;
  int32_t IconIndex = iconFile;
  int32_t FolderInfoIndex = infoNotApplicable;
  int32_t TextInfoIndex = infoNotApplicable;
  int32_t AttributeInfoIndex = infoNotApplicable;
  int32_t CheckSumInfoIndex = infoNotApplicable;
  int32_t Category = 0;
  bool Hidden = false;
  bool ReadOnly = false;
  TDateTime DateCreated = 0;
  TDateTime DateAccessed = 0;
  TDateTime DateModified = 0;
  int32_t Status = fsNew;
  bool IsFolder = false;
  int32_t OriginalPosition = 0;
};

// The items in display order (see ChunkedArray.h: growing never moves stored items).
using TFileListViewItems = TChunkedArray<TFileListViewItem, 10>;

}  // namespace kalvora
