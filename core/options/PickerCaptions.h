// The language-aware names of encodings and line breaks and the item lists of the two pickers
// built from them. A picker shows a list of identifiers, each under its name with the display
// flag set, in the loaded interface language. User-interface thread only (the text table).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/common/Types.h"

namespace kalvora {

// The text of an item: identifier, display flag -> text.
using TPickerNaming = std::function<std::string(int32_t identifier, bool displayName)>;

struct TPickerItems {
  TIntArray Ids;  // the identifier of each item, in item order
  TStrArray Texts;
  int32_t OptionalCount = 0;  // the leading auto-detect, keep and system items
  // The position of an identifier, -1 when the list does not hold it.
  [[nodiscard]] int32_t IndexOf(int32_t identifier) const;
};

// Display flag false: "AUTO", "KEEP" or the keyword. True: the language's texts for auto detect,
// keep and the four Windows regions, the display name for everything else.
std::string GetCodePageCaption(int32_t codePage, bool displayName);
// As the line-break names, with the language's texts for auto detect, keep and system.
std::string GetLineBreakCaption(int32_t lineBreak, bool displayName);

// The plain names, for pickers whose owner sets no language-aware naming.
std::string CodePageNameOf(int32_t codePage, bool displayName);
std::string LineBreakNameOf(int32_t lineBreak, bool displayName);

// The optional items first, then the selectable encodings (without the UTF-8 and UTF-7 variants
// that only differ in their mark); "WINDOWS" is shortened to "WIN" in every text.
TPickerItems FillCodePagePickerItems(bool showItemAutoDetect, bool showItemKeep,
                                     const TPickerNaming& naming = GetCodePageCaption);
TPickerItems FillLineBreakPickerItems(bool showItemAutoDetect, bool showItemKeep, bool showItemSystem,
                                      bool showExtendedItems,
                                      const TPickerNaming& naming = GetLineBreakCaption);

}  // namespace kalvora
