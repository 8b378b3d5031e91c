// The process-wide text table: every text the user sees, indexed by a text number, filled for
// the current language with English as fallback (LoadLanguage in Languages.h). Entries 0 to 761
// are the generic texts, 762 to 772 the program texts of the product. The table and the texts
// compiled in from lang/*.txt (docs/text-numbers.md lists the numbers) are used on the
// user-interface thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/common/Types.h"

namespace kalvora {

inline constexpr int32_t kGenericTextCount = 762;
inline constexpr int32_t kProgramTextBase = 762;
inline constexpr int32_t kTextTableSize = 773;

// The text of a number in the loaded language (English before the first load); the empty text for a
// number outside the table. The reference stays valid until the next language load.
const std::string& Txt(int number);
int32_t TextCount();
// Puts a completely built table in place of the current one.
void ReplaceTextTable(TStrArray texts);

struct TTextEntry {
  int32_t Number;
  std::string_view Text;
};

// The texts of the data file lang/<code>.txt, compiled into the program, in ascending number order;
// empty for a code without a data file.
std::span<const TTextEntry> BuiltInTexts(std::string_view fileCode);

}  // namespace kalvora
