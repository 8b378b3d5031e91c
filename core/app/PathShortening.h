// Fitting a path into a label of a given width by leaving out its first folders ("/.../b/c.txt").
// The width of a text comes from the caller, so the rule needs no font.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kalvora {

using TTextMeasure = std::function<int(std::string_view AText)>;

// The path unchanged when it has no "/" or fits; else the leading separators, "...", "/" and the
// folders that still fit with the file name; the file name alone when not even that fits.
std::string ShortenPathToWidth(std::string_view path, int width, const TTextMeasure& measure);

}  // namespace kalvora
