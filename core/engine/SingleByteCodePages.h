// The single-byte code pages: ISO 8859-1 and -2, Windows-1250 to -1253, 7-bit ASCII and the system
// ANSI code page, decoded to and encoded from UTF-8 text through constant tables. Bytes a Windows
// code page leaves undefined stand for the character of the same value, so every byte of every
// page round-trips. Stateless and thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvora {

struct TSingleByteCodePage;

// The page of an encoding identifier: 0 (read as ISO 8859-1, written as 7-bit ASCII), 1 (the
// system ANSI code page), 1250 to 1253, 88591 and 88592; nullptr for every other identifier.
const TSingleByteCodePage* FindSingleByteCodePage(uint32_t codePage);

// Both write their result into out from position at on and cut out there; the bytes before at
// stay. Memory out already has is written over, not cleared first. The input must not view out.
void DecodeSingleByte(std::string_view bytes, const TSingleByteCodePage& page, std::string& out, size_t at);
// DecodeSingleByte for a buffer reused piece after piece: room for the longest result is made at
// once instead of counting the bytes from 0x80 up first.
void DecodeSingleBytePiece(std::string_view bytes, const TSingleByteCodePage& page, std::string& out,
                           size_t at);

// What becomes of a character the page cannot hold.
enum class TUnmappable { Question, LeaveOut };

// Text that is not valid UTF-8 is taken byte by byte as U+0080-U+00FF. Returns how many characters
// the page could not hold (written as "?" or left out).
size_t EncodeSingleByte(std::string_view text, const TSingleByteCodePage& page, TUnmappable unmappable,
                        std::string& out, size_t at);

}  // namespace kalvora
