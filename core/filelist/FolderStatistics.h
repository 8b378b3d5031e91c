// Folder statistics for the file list's folder items: files and folders directly inside and at any
// depth below, the number of subfolder levels and the total size of all files. Hidden entries
// (names beginning with ".") are not counted. Links to folders are followed, but a folder is never
// entered twice (same device and inode), so link cycles end. Runs on the calling thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/filelist/InfoRecords.h"

namespace kalvora {

// False when the folder does not exist or cannot be read; its subfolders that cannot be read count
// as empty.
bool ReadFolderStatistics(const std::string& folder, TFileListViewFolderInfo& info, int64_t& totalSize);

}  // namespace kalvora
