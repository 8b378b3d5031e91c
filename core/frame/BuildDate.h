// The day this program was built, "yyyy/mm/dd", set by the build (the source date of a reproducible
// build, else the day it was configured).
#pragma once

#include <string>

namespace kalvora {

std::string ProgramBuildDate();

}  // namespace kalvora
