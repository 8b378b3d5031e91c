// Text made safe for one line of a terminal or a log: names of files may hold any byte but "/" and
// NUL, and a line break or an escape sequence inside one must not split or rewrite the report.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// Control characters (C0, DEL and C1) become \n, \r, \t or \xNN and bytes that are not UTF-8
// \xNN; everything else, a backslash included, is copied.
void AppendPrintable(std::string& out, std::string_view text);

}  // namespace kalvora
