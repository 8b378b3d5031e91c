// Small text and path rules that several subsystems share, so that each is written once: ASCII
// letter case, trimming of control characters and spaces, decimal numbers, and the parts of a path
// ("/" separated; the extension is the text after the last "." of the file name, and a leading "."
// starts no extension).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvora {

// Only A-Z change; every other byte stays, so UTF-8 text is safe.
std::string AsciiLower(std::string_view text);
bool EqualsAsciiNoCase(std::string_view a, std::string_view b);

// Removes every byte below 33 (spaces and control characters) at both ends.
std::string_view TrimControls(std::string_view text);

// A whole decimal int32 after trimming, with an optional "-"; nothing otherwise.
std::optional<int32_t> ParseDecimal(std::string_view text);

// The text after the last "/" (the whole path without one).
std::string_view FileNameOf(std::string_view path);
// The folder of a path: "." without a "/", "/" for a file in the root.
std::string FolderOf(std::string_view path);
// The extension of a file name without its dot; empty when there is none.
std::string_view ExtensionOfName(std::string_view name);
// The file name without its extension and dot.
std::string_view BaseNameOfName(std::string_view name);

}  // namespace kalvora
