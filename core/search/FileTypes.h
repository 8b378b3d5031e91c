// File type categories: every extension belongs to one of twelve categories (0 folder to 11 other),
// which the file list shows in its type column and its information readers use to pick a reader.
// Stateless; FileTypeOf and FileTypeName may be called from any thread, FileTypeText reads the text
// table and belongs to the user-interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvora {

enum TFileTypeCategory : int32_t {
  ftFolder = 0,
  ftText = 1,
  ftImage = 2,
  ftAudio = 3,
  ftVideo = 4,
  ftDocument = 5,
  ftSpreadsheet = 6,
  ftWebsite = 7,
  ftFont = 8,
  ftExecutable = 9,
  ftArchive = 10,
  ftOther = 11,
};

// The category of an extension given without dot, in any letter case ("jpg", "JPG"); an unknown or
// empty extension is ftOther. Folders are ftFolder by their owner's choice, never by extension.
int32_t FileTypeOf(std::string_view extension);
// The fixed English name of a category ("Folder" ... "Other"); empty for an id outside 0 to 11.
const std::string& FileTypeName(int32_t id);
// The category's text in the current interface language; empty for an id outside 0 to 11.
const std::string& FileTypeText(int32_t id);

}  // namespace kalvora
