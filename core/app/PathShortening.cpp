/*
 * Shortens a path to fit a label by dropping its leading folders one at a time behind ".../". It
 * keeps any leading separators and stops as soon as the caller's measure says the text fits.
 */
#include "core/app/PathShortening.h"

namespace kalvora {

std::string ShortenPathToWidth(std::string_view path, int width, const TTextMeasure& measure) {
  const size_t lastSeparator = path.rfind('/');
  if (lastSeparator == std::string_view::npos || measure(path) <= width) return std::string(path);
  const size_t rootEnd = path.find_first_not_of('/');
  const std::string_view root = path.substr(0, std::min(rootEnd, lastSeparator + 1));
  const std::string_view fileName = path.substr(lastSeparator + 1);
  // Folders with their trailing separators, between the root and the file name.
  std::string_view folders = path.substr(root.size(), lastSeparator + 1 - root.size());
  std::string shown;
  while (!folders.empty()) {
    folders.remove_prefix(std::min(folders.find('/') + 1, folders.size()));
    // Example: "/a/b/c.txt" tries "/.../b/c.txt", then "/.../c.txt", and finally returns "c.txt".
    shown.assign(root).append(".../").append(folders).append(fileName);
    if (measure(shown) <= width) return shown;
  }
  return std::string(fileName);
}

}  // namespace kalvora
