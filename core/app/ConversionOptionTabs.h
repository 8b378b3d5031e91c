// The two option tabs of the main window, "Line Breaks" and "Encoding", built into the option
// container, and the conversion request they make: a tab that is switched off asks for nothing
// (detect and keep). User-interface thread only.
#pragma once

#include <cstdint>

#include "core/engine/ConversionOptions.h"
#include "core/options/SettingsContainer.h"

namespace kalvora {

inline constexpr int32_t kTabLineBreaks = 0;
inline constexpr int32_t kTabEncoding = 1;
inline constexpr int32_t kCtlLineBreakRead = 1;
inline constexpr int32_t kCtlLineBreakWrite = 2;
inline constexpr int32_t kCtlLineBreakInfo = 3;
inline constexpr int32_t kCtlCodePageRead = 4;
inline constexpr int32_t kCtlCodePageWrite = 5;
inline constexpr int32_t kCtlWriteBOM = 6;
inline constexpr int32_t kCtlCodePageInfo = 7;

// Adds both tabs with their pickers, the byte-order-mark choice and the information texts.
void BuildConversionOptionTabs(TSettingsContainer& container);

// The request of the tabs as they stand.
TConversionOptions ConversionOptionsOfTabs(const TSettingsContainer& container);

}  // namespace kalvora
