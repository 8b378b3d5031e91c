// The single-byte code pages: ISO 8859-1 and -2, Windows-1250 to -1253, 7-bit ASCII and the system
// ANSI code page, decoded to and encoded from UTF-8 text through constant tables. Bytes a Windows
// code page leaves undefined stand for the character of the same value, so every byte of every
// page round-trips. Stateless and thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvora {

struct TSingleByteCodePage;

// The page of an encoding identifier: 0 (read as ISO 8859-1, written as 7-bit ASCII), 1 (the
// system ANSI code page), 1250 to 1253, 88591 and 88592; nullptr for every other identifier.
const TSingleByteCodePage* FindSingleByteCodePage(uint32_t codePage);

void AppendUtf8FromSingleByte(std::string_view bytes, const TSingleByteCodePage& page, std::string& out);

// What becomes of a character the page cannot hold.
enum class TUnmappable { Question, LeaveOut };

// Text that is not valid UTF-8 is taken byte by byte as U+0080-U+00FF. text must not view out.
void AppendSingleByteFromUtf8(std::string_view text, const TSingleByteCodePage& page, TUnmappable unmappable,
                              std::string& out);

}  // namespace kalvora
