/*
 * Keeps the components in registration order and runs each settings pass over them. A component
 * with a sections pointer does its own writing, reading and resetting. For a plain control, the
 * registry picks the accessor by kind. Every pass branches on the Sections pointer first, then on
 * the kind.
 */
#include "core/frame/SettingsRegistry.h"

#include "core/base/DocINI.h"

namespace kalvora {

namespace {

bool IsFlagKind(TSettingsComponentKind kind) {
  return kind == sokCheckBox || kind == sokRadioButton;
}
bool IsTextKind(TSettingsComponentKind kind) {
  return kind == sokEdit || kind == sokTextComboBox;
}

}  // namespace

void TSettingsRegistry::RegisterComponent(TSettingsComponentKind kind, ISettingsSections& component,
                                          std::string_view section) {
  // Every call appends, and only the pointer is kept; registering the same component twice makes
  // each pass visit it twice.
  TSettingsRegistryEntry& entry = entries_.emplace_back();
  entry.Kind = kind;
  entry.Sections = &component;
  entry.Section = section;
}

void TSettingsRegistry::RegisterComponent(TSettingsComponentKind kind, ISettingsControl& control,
                                          std::string_view section, std::string_view key, int32_t defaultInt,
                                          std::string_view defaultText) {
  TSettingsRegistryEntry& entry = entries_.emplace_back();
  entry.Kind = kind;
  entry.Control = &control;
  entry.Section = section;
  entry.Key = key;
  entry.DefaultInt = defaultInt;
  entry.DefaultText = defaultText;
}

void TSettingsRegistry::SaveAll(TConfigSaver& doc, bool saveWindowSize) const {
  for (const TSettingsRegistryEntry& entry : entries_) {
    // The window-size flag reaches only section components; controls store just their one value.
    if (entry.Sections != nullptr) {
      entry.Sections->SaveSettings(doc, entry.Section, saveWindowSize);
    } else if (IsFlagKind(entry.Kind)) {
      doc.WriteBool(entry.Section, entry.Key, entry.Control->Checked());
    } else if (IsTextKind(entry.Kind)) {
      doc.WriteString(entry.Section, entry.Key, entry.Control->Text());
    } else if (entry.Kind == sokVirtualListView) {
      doc.WriteStrArray2D(entry.Section, entry.Key, entry.Control->Rows());
    }
  }
}

void TSettingsRegistry::LoadAll(const TConfigSaver& doc, int32_t language) const {
  for (const TSettingsRegistryEntry& entry : entries_) {
    if (entry.Sections != nullptr) {
      entry.Sections->LoadSettings(doc, entry.Section);
    } else if (IsFlagKind(entry.Kind)) {
      // The control's current state is the fallback, so a missing key leaves the check box as it
      // is.
      entry.Control->SetChecked(doc.ReadBool(entry.Section, entry.Key, entry.Control->Checked()));
    } else if (IsTextKind(entry.Kind)) {
      std::string value;
      // A missing key skips the control completely, both its text and its language.
      if (!doc.TryReadString(entry.Section, entry.Key, value)) continue;
      entry.Control->SetText(value);
      // The combo box is re-captioned after its text is set, in the language passed in.
      if (entry.Kind == sokTextComboBox) entry.Control->SetLanguage(language);
    } else if (entry.Kind == sokVirtualListView) {
      TStrArray2D rows;
      if (doc.ReadStrArray2D(entry.Section, entry.Key, rows)) entry.Control->SetRows(rows);
    }
  }
}

void TSettingsRegistry::ResetAll(int32_t language) const {
  for (const TSettingsRegistryEntry& entry : entries_) {
    if (entry.Sections != nullptr) {
      entry.Sections->ResetSettings();
    } else if (IsFlagKind(entry.Kind)) {
      // Only a default of exactly 1 checks the flag; 0, 2 or -1 leave it unchecked.
      entry.Control->SetChecked(entry.DefaultInt == 1);
    } else if (IsTextKind(entry.Kind)) {
      entry.Control->SetText(entry.DefaultText);
      if (entry.Kind == sokTextComboBox) entry.Control->SetLanguage(language);
    } else if (entry.Kind == sokVirtualListView) {
      // List views have no stored default, so a reset leaves them with no rows.
      entry.Control->SetRows({});
    }
  }
}

void TSettingsRegistry::SetLanguage(int32_t language) const {
  for (const TSettingsRegistryEntry& entry : entries_) {
    if (entry.Sections != nullptr) {
      entry.Sections->SetLanguage(language);
    } else if (entry.Kind == sokTextComboBox) {
      entry.Control->SetLanguage(language);
    }
  }
}

void TSettingsRegistry::FinishOptionContainers() const {
  for (const TSettingsRegistryEntry& entry : entries_)
    if (entry.Kind == sokOptionContainer && entry.Sections != nullptr) entry.Sections->FinishSetUp();
}

}  // namespace kalvora
