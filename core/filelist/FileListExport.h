// File list files: one full path per item in list order, each followed by CR LF, UTF-8 without
// byte order mark. Reading accepts any encoding and line break the engine detects. The list's
// ExportFileList and ImportFileList (FileList.h) are built on these.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/common/Types.h"
#include "core/filelist/FileListItems.h"

namespace kalvora {

std::string FileListText(const TFileListViewItems& items);
// The lines of a file list text, trimmed of spaces and control characters; empty lines skipped.
TStrArray FileListLines(std::string_view text);

// A file-type choice of a file dialog: a description and its name pattern.
struct TDialogFilter {
  std::string Description;
  std::string Pattern;
};
// The choices of the export and import dialogs for list files of that extension (without dot),
// described in the loaded language. Import also offers every file ("*": on this system a name
// need not have a dot).
std::vector<TDialogFilter> ExportDialogFilters(std::string_view extension);
std::vector<TDialogFilter> ImportDialogFilters(std::string_view extension);
// The name the export dialog proposes.
std::string ExportProposedName();

}  // namespace kalvora
