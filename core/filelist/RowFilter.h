// The file list's row filter conditions: a condition tests the cell text of one column. The list
// shows only the items that meet every condition while its FilterOn is set. Stateless.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/filelist/FileListColumns.h"

namespace kalvora {

enum class TRowFilterMode { Contains, Equals, NotContains };

struct TFileListViewFilterRec {
  TFileListViewColumnType ColumnType = flvColName;
  int32_t SubIndex = 0;
  std::string Text;
  TRowFilterMode Mode = TRowFilterMode::Contains;
  bool MatchCase = false;
};

// upperCell is scratch space, reused between calls.
bool RowFilterMatches(const TFileListViewFilterRec& condition, std::string_view cellText,
                      std::string& upperCell);

}  // namespace kalvora
