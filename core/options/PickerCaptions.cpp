/*
 * Names encodings and line breaks for the pickers and builds their item lists. GetCodePageCaption
 * and GetLineBreakCaption add the text-table words, while the ...NameOf functions pass the
 * catalogue names through. The Fill functions ask the given naming for each identifier, with the
 * display flag set.
 */
#include "core/options/PickerCaptions.h"

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"

namespace kalvora {
namespace {

// "WINDOWS-1252 (Western European)" is shown as "WIN-1252 (Western European)".
void ShortenWindows(std::string& text) {
  constexpr std::string_view kLong = "WINDOWS";
  // Keeps the first three letters and erases the next four, then searches on after "WIN", so every
  // occurrence shrinks: "WINDOWS-1252" becomes "WIN-1252".
  for (size_t pos = text.find(kLong); pos != std::string::npos; pos = text.find(kLong, pos + 3))
    text.erase(pos + 3, kLong.size() - 3);
}

}  // namespace

int32_t TPickerItems::IndexOf(int32_t identifier) const {
  // A linear scan that returns the first match.
  for (size_t i = 0; i < Ids.size(); ++i)
    if (Ids[i] == identifier) return static_cast<int32_t>(i);
  return -1;
}

std::string GetCodePageCaption(int32_t codePage, bool displayName) {
  const auto id = static_cast<uint32_t>(codePage);
  if (!displayName) {
    if (id == cpAutoDetect) return "AUTO";
    if (id == cpKeep) return "KEEP";
    return GetCodePageName(id, false);
  }
  // Negative numbers skip the language texts below and take the catalogue's display name.
  if (codePage < 0) return GetCodePageName(id, true);
  switch (id) {
    case cpAutoDetect:
      return Txt(kTxtAutoDetect);
    case cpKeep:
      return Txt(kTxtKeep);
    case cpWin1250:
      return "WINDOWS-1250 (" + Txt(kTxtCentralEuropean) + ")";
    case cpWin1251:
      return "WINDOWS-1251 (" + Txt(kTxtCyrillic) + ")";
    case cpWin1252:
      return "WINDOWS-1252 (" + Txt(kTxtWesternEuropean) + ")";
    case cpWin1253:
      return "WINDOWS-1253 (" + Txt(kTxtGreek) + ")";
    default:
      return GetCodePageName(id, true);
  }
}

std::string GetLineBreakCaption(int32_t lineBreak, bool displayName) {
  const auto id = static_cast<uint32_t>(lineBreak);
  if (displayName) {
    if (id == lbAutoDetect) return Txt(kTxtAutoDetect);
    if (id == lbKeep) return Txt(kTxtKeep);
    if (id == lbSystem) return Txt(kTxtSystemLineBreak);
  }
  // Without the display flag, and for every other identifier, the catalogue name is used as it is.
  return GetLineBreakName(id, displayName);
}

std::string CodePageNameOf(int32_t codePage, bool displayName) {
  return GetCodePageName(static_cast<uint32_t>(codePage), displayName);
}

std::string LineBreakNameOf(int32_t lineBreak, bool displayName) {
  return GetLineBreakName(static_cast<uint32_t>(lineBreak), displayName);
}

TPickerItems FillCodePagePickerItems(bool showItemAutoDetect, bool showItemKeep,
                                     const TPickerNaming& naming) {
  TPickerItems items;
  auto add = [&items, &naming](int32_t id) {
    std::string text = naming(id, true);
    // Shortening applies to whatever text the naming returns, including a custom naming.
    ShortenWindows(text);
    items.Ids.push_back(id);
    items.Texts.push_back(std::move(text));
  };
  if (showItemAutoDetect) add(cpAutoDetect);
  if (showItemKeep) add(cpKeep);
  // Counted right after the optional items, so it equals the number of leading auto-detect and
  // keep items, 0 to 2.
  items.OptionalCount = static_cast<int32_t>(items.Ids.size());
  for (int32_t id : GetCodePageList())
    if (id != static_cast<int32_t>(cpUTF8BOM) && id != static_cast<int32_t>(cpUTF7NoBOM)) add(id);
  return items;
}

TPickerItems FillLineBreakPickerItems(bool showItemAutoDetect, bool showItemKeep, bool showItemSystem,
                                      bool showExtendedItems, const TPickerNaming& naming) {
  TPickerItems items;
  auto add = [&items, &naming](int32_t id) {
    items.Ids.push_back(id);
    items.Texts.push_back(naming(id, true));
  };
  if (showItemAutoDetect) add(lbAutoDetect);
  if (showItemKeep) add(lbKeep);
  if (showItemSystem) add(lbSystem);
  // Here the count is 0 to 3, for auto detect, keep and system.
  items.OptionalCount = static_cast<int32_t>(items.Ids.size());
  for (int32_t id : GetLineBreakList(showExtendedItems)) add(id);
  return items;
}

}  // namespace kalvora
