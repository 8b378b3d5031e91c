// What the codec tests share: one-call forms of decoding and encoding, the reference they compare
// with (ICU's converters), texts generated from a fixed seed so every run checks the same
// characters, and ways to show bytes briefly in failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvora::test {

std::string Decode(std::string_view bytes, uint32_t codePage);
std::string Encode(std::string_view text, uint32_t codePage, bool writeBOM = false);

// Bytes as hexadecimal pairs, "41 00 ".
std::string Hex(std::string_view bytes);

// The bytes of a valid UTF-8 text in the named ICU encoding ("UTF-16LE", "UTF-7", "windows-1252").
std::string IcuFromUtf8(const char* converter, std::string_view utf8);
// The UTF-8 text of bytes in the named ICU encoding; nullopt when ICU reports an unmapped byte.
std::optional<std::string> IcuToUtf8(const char* converter, std::string_view bytes);
// The byte of a single-byte code page for cp; nullopt when ICU maps nothing to it.
std::optional<uint8_t> IcuByteOf(const char* converter, char32_t cp);

std::string Utf8Of(char32_t cp);

// A valid UTF-8 text of runs short runs of characters, each run from one range (ASCII, control
// characters including U+0000, Latin, Greek, Cyrillic, CJK, U+FEFF, U+FFFF, emoji, the other
// planes); the same text for a seed on every machine. It begins with a letter, so no signature.
std::string GeneratedText(uint32_t seed, size_t runs);

// Equality of two byte strings; a failure shows where they first differ instead of both whole.
::testing::AssertionResult SameBytes(std::string_view actual, std::string_view expected);

}  // namespace kalvora::test
