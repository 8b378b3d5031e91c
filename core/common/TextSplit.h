// SplitText: the pieces of a text between occurrences of a separator. k occurrences give k + 1
// pieces, empty ones included; the empty text gives one empty piece.
#pragma once

#include <string_view>

#include "core/common/Types.h"

namespace kalvora {

TStrArray SplitText(std::string_view text, std::string_view separator);

// Calls onPiece(piece) for every piece SplitText would return, without building the array.
template <typename F>
void ForEachSplitPiece(std::string_view text, std::string_view separator, F&& onPiece) {
  if (separator.empty()) {
    onPiece(text);
    return;
  }
  size_t start = 0;
  for (;;) {
    const size_t hit = text.find(separator, start);
    if (hit == std::string_view::npos) break;
    onPiece(text.substr(start, hit - start));
    start = hit + separator.size();
  }
  onPiece(text.substr(start));
}

}  // namespace kalvora
