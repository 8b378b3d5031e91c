// UTF-32 in either byte order <-> UTF-8 text. Reading: values above U+10FFFF and the surrogate
// range D800-DFFF become "?". Writing: every character of the text as its code point; text that
// is not valid UTF-8 is written byte by byte as U+0080-U+00FF. No signature handling here.
// Stateless and thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace kalvora {

// Appends the text of the bytes.size() / 4 values in bytes; 1 to 3 trailing bytes are ignored.
void AppendUtf8FromUtf32(std::string_view bytes, bool bigEndian, std::string& out);
// Appends the code points of text. text must not view out.
void AppendUtf32FromUtf8(std::string_view text, bool bigEndian, std::string& out);

}  // namespace kalvora
