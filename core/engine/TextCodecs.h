// Decoding file content into UTF-8 text and encoding UTF-8 text into file content, for every
// identifier of the encoding catalogue, with or without a byte order mark. The byte-level
// functions write into a caller-owned buffer so a batch can reuse its memory across files; the
// input must not view that buffer. Thread-safe: the shared state (character tables, the system
// ANSI code page, the processor's vector level) is constant or settled once at first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/FileBytes.h"

namespace kalvora {

// The whole content of a file (signature included) decoded as codePage; replaces out.
void DecodeBytes(std::string_view bytes, uint32_t codePage, std::string& out);
// IsBinaryText of the bytes decoded with codePage, without decoding where the bytes tell; scratch
// is reused for a decoded copy where they do not.
bool IsBinaryContent(std::string_view bytes, uint32_t codePage, std::string& scratch);
// The bytes of a file holding text in codePage, with the byte order mark rule of that
// identifier; replaces out. Returns how many characters codePage could not hold: only the
// single-byte code pages lose any (the Unicode forms hold every character, and text that is not
// valid UTF-8 goes into them byte by byte), each written as "?" or left out (LeavesOutUnheld).
size_t EncodeText(std::string_view text, uint32_t codePage, bool writeBOM, std::string& out);
// True when a character codePage cannot hold is left out, false when it becomes "?".
bool LeavesOutUnheld(uint32_t codePage);

// Empty text for a missing file; the overload with access also tells an unreadable file apart.
std::string LoadTextFromFile(const std::string& path, uint32_t codePage);
std::string LoadTextFromFile(const std::string& path, uint32_t codePage, TFileAccess& access);
std::string LoadTextFromFileAutoDetect(const std::string& path);

// True when the file was written completely and safely (see SafeSave.h); on false an existing
// file is untouched.
bool SaveTextToFile(std::string_view text, const std::string& path, uint32_t codePage, bool writeBOM);

}  // namespace kalvora
