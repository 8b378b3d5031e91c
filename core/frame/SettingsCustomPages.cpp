/*
 * Keeps the custom settings pages and their controls in two vectors; each Add returns the new
 * element's index, and that index is the ID that SetValue, ClickButton and the settings window use
 * afterwards. Check boxes and edit fields hold their value as text and, when the text is a whole
 * decimal number, also as an integer. SaveSettings and LoadSettings map the stored controls to the
 * section named after their page, and ResetToDefaults puts every value control back to its
 * default.
 */
#include "core/frame/SettingsCustomPages.h"

#include <charconv>

#include "core/base/DocINI.h"
#include "core/common/TextRules.h"

namespace kalvora {

namespace {

// Only these two kinds hold a value, so SetValue rejects headings, descriptions and buttons, and
// ResetToDefaults skips them.
bool IsValueKind(TSettingsCustomControlKind kind) {
  return kind == cckCheckBox || kind == cckEdit;
}

}  // namespace

int32_t TSettingsCustomPages::AddPage(int32_t captionText, std::string_view name) {
  pages_.push_back({captionText, std::string(name)});
  // The page's index is what a control stores in Page, and saving and loading use it as an index
  // into pages_, so a page is added before its controls.
  return static_cast<int32_t>(pages_.size()) - 1;
}

int32_t TSettingsCustomPages::AddText(int32_t page, int32_t textNumber, bool heading) {
  TSettingsCustomControl& control = controls_.emplace_back();
  control.Page = page;
  control.TextNumber = textNumber;
  control.Kind = heading ? cckHeading : cckDescription;
  return static_cast<int32_t>(controls_.size()) - 1;
}

int32_t TSettingsCustomPages::AddButton(int32_t page, int32_t textNumber, std::function<void()> action) {
  TSettingsCustomControl& control = controls_.emplace_back();
  control.Page = page;
  control.TextNumber = textNumber;
  control.Kind = cckButton;
  control.Action = std::move(action);
  return static_cast<int32_t>(controls_.size()) - 1;
}

int32_t TSettingsCustomPages::AddInput(int32_t page, int32_t textNumber, TSettingsCustomControlKind kind,
                                       bool stored, std::string_view key, std::string_view defaultValue) {
  TSettingsCustomControl& control = controls_.emplace_back();
  control.Page = page;
  control.TextNumber = textNumber;
  control.Kind = kind;
  control.Stored = stored;
  control.Key = key;
  control.DefaultValue = defaultValue;
  // The default goes through SetValue like any later value, so a default of "12" gives Value "12"
  // and ValueInt 12.
  const auto id = static_cast<int32_t>(controls_.size()) - 1;
  SetValue(id, defaultValue);
  return id;
}

bool TSettingsCustomPages::SetValue(int32_t controlID, std::string_view value) {
  if (controlID < 0 || controlID >= static_cast<int32_t>(controls_.size())) return false;
  TSettingsCustomControl& control = controls_[controlID];
  if (!IsValueKind(control.Kind)) return false;
  control.Value = value;
  int32_t number = 0;
  const char* end = value.data() + value.size();
  // The whole text must be consumed: "12" or "-5" sets ValueInt, while "12a" or an empty text
  // leaves ValueInt at its previous integer.
  if (!value.empty() && std::from_chars(value.data(), end, number).ptr == end) control.ValueInt = number;
  return true;
}

bool TSettingsCustomPages::ClickButton(int32_t controlID) const {
  if (controlID < 0 || controlID >= static_cast<int32_t>(controls_.size())) return false;
  const TSettingsCustomControl& control = controls_[controlID];
  // A button without an action returns false, so that TSettingsObj::ClickCustomButton reports the
  // click through its own event.
  if (control.Kind != cckButton || !control.Action) return false;
  control.Action();
  return true;
}

void TSettingsCustomPages::SaveSettings(TConfigSaver& doc) const {
  for (const TSettingsCustomControl& control : controls_)
    if (control.Stored) doc.WriteString(pages_[control.Page].Name, control.Key, control.Value);
}

void TSettingsCustomPages::LoadSettings(const TConfigSaver& doc) {
  std::string value;
  for (size_t i = 0; i < controls_.size(); ++i) {
    const TSettingsCustomControl& control = controls_[i];
    // A key that TryReadString does not find leaves the control's current value as it is; a found
    // value is trimmed before SetValue parses it.
    if (control.Stored && doc.TryReadString(pages_[control.Page].Name, control.Key, value))
      SetValue(static_cast<int32_t>(i), TrimControls(value));
  }
}

void TSettingsCustomPages::ResetToDefaults() {
  for (size_t i = 0; i < controls_.size(); ++i)
    if (IsValueKind(controls_[i].Kind)) SetValue(static_cast<int32_t>(i), controls_[i].DefaultValue);
}

}  // namespace kalvora
