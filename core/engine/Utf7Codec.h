// UTF-7 <-> UTF-8 text. Reading accepts any bytes: '+' opens a base64 run, "+-" stands for '+',
// a run ends at the first byte outside the base64 alphabet (a '-' ending it is dropped), leftover
// bits are discarded, and bytes 80-FF outside a run are U+0080-U+00FF. A high surrogate directly
// followed by a low one is joined, also across runs; unpaired ones keep their generalized UTF-8
// form. Writing puts the characters of both optional sets directly, writes '+' outside a run as
// "+-", and writes '-' after a run only before a base64 character or '-', never at the end of the
// text. No signature handling on reading. Stateless and thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvora {

// Both write their result into out from position at on and cut out there; the bytes before at
// stay. Memory out already has is written over, not cleared first. The input must not view out.
void DecodeUtf7(std::string_view bytes, std::string& out, size_t at);
// withSignature puts U+FEFF before the text, encoded together with it. Text that is not valid
// UTF-8 is written byte by byte as U+0080-U+00FF.
void EncodeUtf7(std::string_view text, bool withSignature, std::string& out, size_t at);

}  // namespace kalvora
