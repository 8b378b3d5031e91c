// How Kalvora sets up the shared components, for the window and the batch run alike: the program
// object's identity and keys, the file list's adding rules and columns, the storage options'
// profile. Settings sections are registered by the caller, which owns the components.
#pragma once

#include "core/filelist/FileList.h"
#include "core/filelist/FileListViewOptions.h"
#include "core/frame/ProgramObject.h"
#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

inline constexpr std::string_view kStorageSection = "storage";
inline constexpr std::string_view kFileListSection = "filelist";

// Names, years, settings extension, languages, the batch processor and the conversion keys.
void SetUpProgram(TVexProgObj& program);
// The list's adding rules, formats and readers of the window.
void SetUpFileList(TFileList& list);
// What the window's list view allows and shows.
TFileListViewOptions MainWindowListViewOptions();
// The window's columns with their captions.
void CreateFileListColumns(TFileList& list);
// The old and new path columns' captions in the loaded language.
void SetFileListPathCaptions(TFileList& list);
void SetUpStorage(TSaveSettingsContainer& storage);

}  // namespace kalvora
