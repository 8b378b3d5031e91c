/*
 * Builds the "Line Breaks" and "Encoding" tabs into the option container and reads a conversion
 * request back from them. Building stops the process on any failed add, because only identifiers
 * in this file can make it fail. Reading takes each tab's values only while the tab is active;
 * otherwise the request keeps its defaults.
 */
#include "core/app/ConversionOptionTabs.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/TextNumbers.h"

namespace kalvora {

namespace {

// Program texts 764 and 765, counted from the program text base.
constexpr int32_t kProgTxtLineBreakHelp = 2;
constexpr int32_t kProgTxtEncodingHelp = 3;

// The building calls can only fail through a wrong identifier in this file.
void Require(const TSCAddResult& result) {
  // On failure, prints the container's error to stderr and aborts the process.
  if (result.Ok()) return;
  std::fprintf(stderr, "%s\n", result.Error.c_str());
  std::abort();
}

}  // namespace

void BuildConversionOptionTabs(TSettingsContainer& sc) {
  // kTabLineBreaks is the identifier the pickers and info text below attach to, so the tab must be
  // added first.
  Require(sc.AddTab(kTxtLineBreaks, "linebreaks", scOpenModeDefault, false, scTabTypeDefault, false, false,
                    kTabLineBreaks));
  Require(sc.AddLineBreakPicker(kTabLineBreaks, "import", false, kCtlLineBreakRead, kTxtReadAs, true, false,
                                true, true, static_cast<int32_t>(lbAutoDetect)));
  Require(sc.AddLineBreakPicker(kTabLineBreaks, "export", false, kCtlLineBreakWrite, kTxtSaveAs, false, true,
                                true, true, static_cast<int32_t>(lbKeep)));
  Require(sc.AddInfoText(kTabLineBreaks, kProgTxtLineBreakHelp, true));
  Require(sc.AddTab(kTxtEncoding, "encoding", scOpenModeDefault, false, scTabTypeDefault, false, false,
                    kTabEncoding));
  Require(sc.AddEncodingPicker(kTabEncoding, "import", false, kCtlCodePageRead, kTxtReadAs, true, false,
                               static_cast<int32_t>(cpAutoDetect)));
  Require(sc.AddEncodingPicker(kTabEncoding, "export", false, kCtlCodePageWrite, kTxtSaveAs, false, true,
                               static_cast<int32_t>(cpKeep)));
  // The default 3 names the "keep" item added just below; the item results are not passed through
  // Require.
  Require(sc.AddChoice(kTabEncoding, "bom", false, kCtlWriteBOM, kTxtWriteBOM, "keep", 3));
  sc.AddChoiceItem(kCtlWriteBOM, 3, kTxtKeep, "keep");
  sc.AddChoiceItem(kCtlWriteBOM, 1, kTxtYes, "yes");
  sc.AddChoiceItem(kCtlWriteBOM, 2, kTxtNo, "no");
  Require(sc.AddInfoText(kTabEncoding, kProgTxtEncodingHelp, true));
}

TConversionOptions ConversionOptionsOfTabs(const TSettingsContainer& sc) {
  TConversionOptions options;
  // A switched-off tab leaves the request's default values in place.
  if (sc.IsTabActive(kTabLineBreaks)) {
    options.ReadLineBreak =
        TLineBreak{static_cast<uint32_t>(sc.GetValueInt(kCtlLineBreakRead, lbAutoDetect))};
    options.WriteLineBreak = TLineBreak{static_cast<uint32_t>(sc.GetValueInt(kCtlLineBreakWrite, lbKeep))};
  }
  if (sc.IsTabActive(kTabEncoding)) {
    options.ReadEncoding = TEncoding{static_cast<uint32_t>(sc.GetValueInt(kCtlCodePageRead, cpAutoDetect))};
    options.WriteEncoding = TEncoding{static_cast<uint32_t>(sc.GetValueInt(kCtlCodePageWrite, cpKeep))};
    // The fallback 3 is the choice's "keep" item.
    options.Bom = BomPolicyOfChoice(sc.GetValueInt(kCtlWriteBOM, 3));
  }
  return options;
}

}  // namespace kalvora
