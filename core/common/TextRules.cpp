/*
 * Implements ASCII-only case folding, trimming, decimal parsing and splitting of paths and names.
 * The functions that return string_view return slices of their argument, so the caller's text must
 * outlive the result.
 */
#include "core/common/TextRules.h"

#include <charconv>

namespace kalvora {

namespace {

char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the last dot counts, so "a.tar.gz" gives "gz". A dot at position 0 is a hidden name, so
// ".bashrc" has no extension, while "name." has an empty one.
size_t ExtensionDot(std::string_view name) {
  const size_t dot = name.rfind('.');
  return (dot == std::string_view::npos || dot == 0) ? std::string_view::npos : dot;
}

}  // namespace

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

std::string_view TrimControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
  text = TrimControls(text);
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // An out-of-range value fails with result_out_of_range, and "+5" fails because from_chars takes
  // no plus sign. " 12 " is trimmed and gives 12.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string_view FileNameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  // A trailing slash gives an empty file name: "a/b/" gives "".
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  // "a/b" gives "a" and "/x" gives "/", while "a/b/" gives "a/b", because only the last slash is
  // cut.
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string_view ExtensionOfName(std::string_view name) {
  const size_t dot = ExtensionDot(name);
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

std::string_view BaseNameOfName(std::string_view name) {
  const size_t dot = ExtensionDot(name);
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace kalvora
