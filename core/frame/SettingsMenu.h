// The items of the Settings menu: which entries and dividers it holds for the shown pages, the
// profile entries at its end, their captions in the loaded language, and the main window's
// caption. The GUI builds its menu from these lists and re-captions it on every language change.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Types.h"
#include "core/frame/SettingsObject.h"

namespace kalvora {

inline constexpr std::string_view kProfileItemPrefix = "m_settings_profiles_";

struct TSettingsMenuFlags {
  int32_t CustomPageCount = 0;
  TSettingsPageFlags Pages;
  bool ShowReset = true;
};

enum TSettingsMenuAction : int32_t {
  smaDivider,
  smaOpenPage,     // opens the settings window at Tag
  smaReset,        // resets every setting, without asking
  smaLoadProfile,  // loads the profile named by the caption
};

struct TSettingsMenuItem {
  std::string Name;
  TSettingsMenuAction Action = smaDivider;
  int32_t Tag = 0;  // the page; for a profile its index
  bool operator==(const TSettingsMenuItem&) const = default;
};

// The entries in menu order. A divider follows only items since the last divider.
std::vector<TSettingsMenuItem> SettingsMenuItems(const TSettingsMenuFlags& flags);
// A divider and one entry per profile; nothing without profiles.
std::vector<TSettingsMenuItem> ProfileMenuItems(const TStrArray& profiles);

// The caption of an entry in the loaded language; a profile entry's is the profile's name.
std::string SettingsMenuCaption(const TSettingsMenuItem& item, const TSettingsCustomPages& pages,
                                const TStrArray& profiles);
// The caption of the Settings menu itself.
std::string SettingsMenuTitle();

// The product name (the German one while German is active, when there is one) and the fixed suffix.
std::string MainWindowCaption(std::string_view progName, std::string_view progNameDE, int32_t language);

}  // namespace kalvora
