// Creating the folder a file is to be written into.
#pragma once

#include <string_view>

namespace kalvora {

// True when the folder exists afterwards (made with its missing parents when needed).
bool EnsureFolder(std::string_view folder);

}  // namespace kalvora
