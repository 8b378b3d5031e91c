// The text of a question window, broken into lines of at most 80 characters.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/common/Types.h"

namespace kalvora {

inline constexpr size_t kQuestionLineLength = 80;

// Lines of at most lineLength characters (code points), broken at spaces where a line has one;
// the text's own line breaks (CR LF or LF) are kept, empty lines too.
TStrArray WrapQuestionText(std::string_view text, size_t lineLength = kQuestionLineLength);

}  // namespace kalvora
