// The custom pages of the settings window that the owner adds (the main window: "General" with the
// file list's column button), and their controls: headings, description lines, buttons and value
// controls. Value controls added with the stored flag go into settings files under the page's name.
// The settings window is a view over this model. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

class TConfigSaver;

enum TSettingsCustomControlKind : int32_t {
  cckHeading,      // bold text
  cckDescription,  // a line of text
  cckButton,       // runs its action, or reports its index when it has none
  cckCheckBox,     // value "1" or "0"
  cckEdit,         // free text
};

struct TSettingsCustomPage {
  int32_t CaptionText = 0;  // text number
  std::string Name;         // also the section of its stored controls
};

struct TSettingsCustomControl {
  int32_t Page = 0;
  int32_t TextNumber = 0;
  TSettingsCustomControlKind Kind = cckDescription;
  bool Stored = false;
  std::string Key;
  std::string Value;
  int32_t ValueInt = 0;
  std::string DefaultValue;
  std::function<void()> Action;  // buttons
};

class TSettingsCustomPages {
 public:
  // Each returns the index of what it added.
  int32_t AddPage(int32_t captionText, std::string_view name);
  int32_t AddText(int32_t page, int32_t textNumber, bool heading);
  int32_t AddButton(int32_t page, int32_t textNumber, std::function<void()> action);
  // A check box or edit field; with stored its value goes into settings files.
  int32_t AddInput(int32_t page, int32_t textNumber, TSettingsCustomControlKind kind, bool stored,
                   std::string_view key, std::string_view defaultValue);

  [[nodiscard]] const std::vector<TSettingsCustomPage>& Pages() const { return pages_; }
  [[nodiscard]] const std::vector<TSettingsCustomControl>& Controls() const { return controls_; }

  // Sets the value as text and, when it is a decimal number, as integer. False for an index that
  // is no check box or edit field.
  bool SetValue(int32_t controlID, std::string_view value);
  // True when the button ran its own action; false when it has none (the caller reports the click).
  bool ClickButton(int32_t controlID) const;

  void SaveSettings(TConfigSaver& doc) const;
  // A missing key keeps the current value; the value is trimmed.
  void LoadSettings(const TConfigSaver& doc);
  void ResetToDefaults();

 private:
  std::vector<TSettingsCustomPage> pages_;
  std::vector<TSettingsCustomControl> controls_;
};

}  // namespace kalvora
