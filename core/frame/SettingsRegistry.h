// The registry of the settings storage: every component whose state belongs into settings files,
// in registration order, with its kind, section, key and defaults. Saving, loading, resetting and
// language switches visit the entries in that order. Kinds 0 to 2 write and read sections of their
// own (ISettingsSections); kinds 3 to 7 are controls with one stored value (ISettingsControl), which
// the registry writes and reads itself. Components are not owned and must outlive the registry.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SettingsSections.h"
#include "core/common/Types.h"

namespace kalvora {

class TConfigSaver;

enum TSettingsComponentKind : int32_t {
  sokOptionContainer = 0,
  sokFileList = 1,
  sokSaveSettings = 2,
  sokCheckBox = 3,
  sokRadioButton = 4,
  sokEdit = 5,
  sokTextComboBox = 6,
  sokVirtualListView = 7,
};

// Kinds 3 to 7; each kind uses its own accessors: a flag (check box, radio button), a text (edit
// field, text combo box) or rows (virtual list view).
class ISettingsControl {
 public:
  virtual ~ISettingsControl() = default;
  [[nodiscard]] virtual bool Checked() const { return false; }
  virtual void SetChecked(bool /*value*/) {}
  [[nodiscard]] virtual std::string Text() const { return {}; }
  virtual void SetText(std::string_view /*value*/) {}
  [[nodiscard]] virtual TStrArray2D Rows() const { return {}; }
  virtual void SetRows(const TStrArray2D& /*rows*/) {}
  virtual void SetLanguage(int32_t /*language*/) {}
};

struct TSettingsRegistryEntry {
  TSettingsComponentKind Kind = sokOptionContainer;
  ISettingsSections* Sections = nullptr;  // kinds 0 to 2
  ISettingsControl* Control = nullptr;    // kinds 3 to 7
  std::string Section;
  std::string Key;
  int32_t DefaultInt = 0;
  std::string DefaultText;
};

class TSettingsRegistry {
 public:
  // kind must be 0, 1 or 2.
  void RegisterComponent(TSettingsComponentKind kind, ISettingsSections& component, std::string_view section);
  // kind must be 3 to 7.
  void RegisterComponent(TSettingsComponentKind kind, ISettingsControl& control, std::string_view section,
                         std::string_view key, int32_t defaultInt, std::string_view defaultText);

  [[nodiscard]] const std::vector<TSettingsRegistryEntry>& Entries() const { return entries_; }

  void SaveAll(TConfigSaver& doc, bool saveWindowSize) const;
  // Controls take only values that are present; a flag only when it is "0" or "1".
  void LoadAll(const TConfigSaver& doc, int32_t language) const;
  void ResetAll(int32_t language) const;
  // Kinds 0, 1, 2 and 6.
  void SetLanguage(int32_t language) const;
  void FinishOptionContainers() const;

 private:
  std::vector<TSettingsRegistryEntry> entries_;
};

}  // namespace kalvora
