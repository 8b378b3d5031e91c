// The texts of --help and --version.
#pragma once

#include <string>

namespace kalvora {

std::string HelpText();
std::string VersionText();

}  // namespace kalvora
