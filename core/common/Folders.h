// Folders: whether one exists, creating the folder a file is to be written into.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// True when the folder exists afterwards (made with its missing parents when needed).
bool EnsureFolder(std::string_view folder);
// A folder (or a link to one) is there under the path.
bool FolderExists(const std::string& path);

}  // namespace kalvora
