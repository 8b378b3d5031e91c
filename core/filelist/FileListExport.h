// File list files: one full path per item in list order, each followed by CR LF, UTF-8 without
// byte order mark. Reading accepts any encoding and line break the engine detects. The list's
// ExportFileList and ImportFileList (FileList.h) are built on these.
#pragma once

#include <string>
#include <string_view>

#include "core/common/Types.h"
#include "core/filelist/FileListItems.h"

namespace kalvora {

std::string FileListText(const TFileListViewItems& items);
// The lines of a file list text, trimmed of spaces and control characters; empty lines skipped.
TStrArray FileListLines(std::string_view text);

}  // namespace kalvora
