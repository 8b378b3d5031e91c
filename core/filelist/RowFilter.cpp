/*
 * Tests one filter condition against the text of one cell, upper-casing both sides first unless
 * the condition matches case.
 */
#include "core/filelist/RowFilter.h"

#include "core/search/FileFilterObjects.h"

namespace kalvora {

bool RowFilterMatches(const TFileListViewFilterRec& condition, std::string_view cellText,
                      std::string& upperCell) {
  std::string_view cell = cellText;
  std::string upperText;
  std::string_view text = condition.Text;
  if (!condition.MatchCase) {
    // The cell is upper-cased into the caller's buffer so repeated calls reuse its storage; the
    // condition text goes into a local string on each call.
    UpperCaseUtf8(cellText, upperCell);
    UpperCaseUtf8(condition.Text, upperText);
    cell = upperCell;
    text = upperText;
  }
  switch (condition.Mode) {
    case TRowFilterMode::Equals:
      return cell == text;
    case TRowFilterMode::NotContains:
      return cell.find(text) == std::string_view::npos;
    case TRowFilterMode::Contains:
      break;
  }
  // An empty condition text is found in every cell, so Contains then matches everything and
  // NotContains matches nothing.
  return cell.find(text) != std::string_view::npos;
}

}  // namespace kalvora
