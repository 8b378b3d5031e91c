// Shows a file or folder in the desktop's file manager, selected in its folder, through the
// freedesktop FileManager1 D-Bus service; without that service the containing folder is opened
// with the default application. Returns at once.
#pragma once

#include <string>

namespace kalvora {

void ShowInFileManager(const std::string& path);

}  // namespace kalvora
