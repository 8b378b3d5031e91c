// UTF-32 in either byte order <-> UTF-8 text. Reading: values above U+10FFFF and the surrogate
// range D800-DFFF become "?". Writing: every character of the text as its code point; text that
// is not valid UTF-8 is written byte by byte as U+0080-U+00FF. No signature handling here.
// Stateless and thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvora {

// Both write their result into out from position at on and cut out there; the bytes before at
// stay. Memory out already has is written over, not cleared first. The input must not view out.

// The text of the bytes.size() / 4 values in bytes; 1 to 3 trailing bytes are ignored.
void DecodeUtf32(std::string_view bytes, bool bigEndian, std::string& out, size_t at);
// The code points of text; a surrogate the text carries is written as its value.
void EncodeUtf32(std::string_view text, bool bigEndian, std::string& out, size_t at);

}  // namespace kalvora
