// UTF-16 in either byte order <-> UTF-8 text. Unpaired surrogates travel through the text in
// their generalized 3-byte UTF-8 form, so reading and writing UTF-16 back loses nothing; text
// that is not valid UTF-8 is written byte by byte as U+0080-U+00FF. No signature handling here.
// Stateless and thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvora {

// Both write their result into out from position at on and cut out there; the bytes before at
// stay. Memory out already has is written over, not cleared first. The input must not view out.

// The text of the bytes.size() / 2 units in bytes; an odd last byte is ignored.
void DecodeUtf16(std::string_view bytes, bool bigEndian, std::string& out, size_t at);
// DecodeUtf16 for a buffer reused piece after piece: room for the longest result is made at once
// instead of counting the result's length first, which costs more than reusing memory saves.
void DecodeUtf16Piece(std::string_view bytes, bool bigEndian, std::string& out, size_t at);
// The UTF-16 units of text.
void EncodeUtf16(std::string_view text, bool bigEndian, std::string& out, size_t at);

}  // namespace kalvora
