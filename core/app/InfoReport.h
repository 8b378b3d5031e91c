// The --info report: for every file given (folders are searched recursively, hidden entries left
// out, sorted by path) one tab-separated line with what the file list's columns show: encoding,
// BOM, line break, lines, characters, words, size and path.
#pragma once

#include <ostream>

#include "core/common/Types.h"

namespace kalvora {

// Writes the header and one line per file to out, a line per path that does not exist or cannot
// be read to err. Returns the exit status: 0, or 1 when any path failed.
int WriteInfoReport(const TStrArray& paths, std::ostream& out, std::ostream& err);

}  // namespace kalvora
