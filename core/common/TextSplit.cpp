/*
 * Copies each piece ForEachSplitPiece yields into an owned string, so the result outlives text.
 */
#include "core/common/TextSplit.h"

namespace kalvora {

TStrArray SplitText(std::string_view text, std::string_view separator) {
  TStrArray pieces;
  ForEachSplitPiece(text, separator, [&](std::string_view piece) { pieces.emplace_back(piece); });
  return pieces;
}

}  // namespace kalvora
