// The process-wide text table: every text the user sees, indexed by a text number, filled for
// the current language with English as fallback. Loaded and read on the user-interface thread.
#pragma once

#include <string>

namespace kalvora {

// The text of a number in the loaded language; the empty text for a number outside the table.
const std::string& Txt(int number);

}  // namespace kalvora
