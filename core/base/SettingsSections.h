// ISettingsSections: a component that keeps its state in sections of settings files (the option
// tabs, the file list, the storage options). The settings registry (core/frame) saves, loads,
// resets and re-captions every registered component through it, in registration order.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string_view>

namespace kalvora {

class TDocINI;

// Kinds 0 to 2. section is the entry's section (an option container names its own);
// saveWindowSize is the settings object's flag, with which the file list stores its column widths.
class ISettingsSections {
 public:
  virtual ~ISettingsSections() = default;
  virtual void SaveSettings(TDocINI& doc, std::string_view section, bool saveWindowSize) const = 0;
  virtual void LoadSettings(const TDocINI& doc, std::string_view section) = 0;
  virtual void ResetSettings() = 0;
  virtual void SetLanguage(int32_t language) = 0;
  // Option containers: the start settings are loaded, the interface may be built.
  virtual void FinishSetUp() {}
};

}  // namespace kalvora
