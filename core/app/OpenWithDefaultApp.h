// Opens a file with the user's default application for its type by starting xdg-open with an
// argument vector (posix_spawn, never a shell), so no character of the path is interpreted.
// Returns at once; the child is reaped by a later call or ends with the program.
#pragma once

#include <string>

namespace kalvora {

// False when the program could not be started.
bool OpenWithDefaultApp(const std::string& path);

}  // namespace kalvora
