// The value formats of the stored column settings: "columns" lists the chooser's columns as
// key=1 (visible) or key=0 (hidden), "columnwidths" the columns whose width differs from the
// default as key=width, entries joined by "|". Reading skips malformed entries and unknown keys.
// The list's SaveListSettings and LoadListSettings (FileList.h) are built on these.
#pragma once

#include <string>
#include <string_view>

#include "core/filelist/FileListColumns.h"

namespace kalvora {

std::string ColumnsSettingText(const TFileListColumns& columns);
std::string ColumnWidthsSettingText(const TFileListColumns& columns);
// The named customizable columns first, in the given order, each visible exactly when its value is
// 1; the other customizable columns follow in catalogue order, keeping their visibility. True when
// the order or the visibility changed.
bool ApplyColumnsSetting(TFileListColumns& columns, std::string_view value);
// True when a width changed.
bool ApplyColumnWidthsSetting(TFileListColumns& columns, std::string_view value);

}  // namespace kalvora
