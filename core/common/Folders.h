// Folders: whether one exists, creating the folder a file is to be written into, and paths spelled
// from the root.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// True when the folder exists afterwards (made with its missing parents when needed).
bool EnsureFolder(std::string_view folder);
// A folder (or a link to one) is there under the path.
bool FolderExists(const std::string& path);
// The path from the root without "." and ".." parts (a relative one taken against the current
// folder); the path itself when the current folder cannot be read.
std::string AbsoluteNormalPath(std::string_view path);

}  // namespace kalvora
