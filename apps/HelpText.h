// The texts of --help, --list-encodings and --version.
#pragma once

#include <string>

namespace kalvora {

std::string HelpText();
// One line per selectable encoding: its identifier and every name the batch keys take for it.
std::string EncodingListText();
std::string VersionText();

}  // namespace kalvora
