/*
 * Keeps the option tabs and their value controls in two vectors indexed by identifier, and gives
 * each control a Value with a matching Text that parses back to that value (the short name of a
 * picker, the key word of a choice). Changes made from code (SetValue, LoadSettings,
 * ResetToDefaults) only tell the view, through OnTabStateChange and OnControlsRefresh. The user
 * paths ChangeValueByUser and SwitchTabByUser also raise the owner's events. Saving writes each
 * tab's state and the texts of its saved controls under the tab's section. Loading parses those
 * texts back through the same rules, so a saved value reloads to itself.
 */
#include "core/options/SettingsContainer.h"

#include <charconv>
#include <optional>

#include "core/base/DocINI.h"
#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/TextRules.h"
#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"

namespace kalvora {
namespace {

// Linear search; with duplicate item values the first item added wins.
const TSettingsContainerChoiceItem* FindItem(const TSettingsContainerControl& control, int32_t value) {
  for (const auto& item : control.Items)
    if (item.Value == value) return &item;
  return nullptr;
}

// Exact, case-sensitive comparison of the key word; the first matching item wins.
const TSettingsContainerChoiceItem* FindItem(const TSettingsContainerControl& control,
                                             std::string_view keyWord) {
  for (const auto& item : control.Items)
    if (item.KeyWord == keyWord) return &item;
  return nullptr;
}

// A decimal number wins; otherwise the name of an encoding or line break, or the key word of a
// choice item; fallback for everything else.
int32_t ValueFromText(const TSettingsContainerControl& control, std::string_view text, int32_t fallback) {
  // The decimal test comes first for every kind, so "3" gives value 3 even for a choice whose
  // items have key words; a name or key word is only tried when the text is no number.
  if (auto number = ParseDecimal(text)) return *number;
  // Only a choice uses the fallback; picker names always go to the engine's name lookups, whatever
  // those return for an unknown name.
  switch (control.Kind) {
    case sckEncodingPicker:
      return static_cast<int32_t>(GetCodePageFromName(text));
    case sckLineBreakPicker:
      return static_cast<int32_t>(GetLineBreakFromName(text));
    // Example: with items 1 "small" and 2 "big", the text "big" gives 2 and "huge" gives the
    // fallback.
    case sckChoice:
      if (const auto* item = FindItem(control, text)) return item->Value;
      return fallback;
    default:
      return fallback;
  }
}

// Pickers and choices keep a text that reads back to their value, so that every saved value
// loads again: the short name, or the key word (the number when no item has the value).
void StoreValue(TSettingsContainerControl& control, int32_t value, std::string_view otherText) {
  // The value is stored first and the text derived from it, so for pickers and choices a text
  // passed in is replaced by its canonical form: a choice set to 2 with item "big" stores "big",
  // and 7 with no item stores "7".
  control.Value = value;
  switch (control.Kind) {
    case sckEncodingPicker:
      control.Text = GetCodePageIsoName(static_cast<uint32_t>(value));
      break;
    case sckLineBreakPicker:
      control.Text = GetLineBreakIsoName(static_cast<uint32_t>(value));
      break;
    case sckChoice:
      if (const auto* item = FindItem(control, value))
        control.Text = item->KeyWord;
      else
        control.Text = std::to_string(value);
      break;
    default:
      // Other kinds (information texts, unused entries) keep the caller's text as given.
      control.Text = otherText;
      break;
  }
}

// A label tab has no check box and is always active.
void StoreTabActive(TSettingsContainerTab& tab, bool value) {
  tab.TabActive = value || tab.TabType == scTabTypeLabel;
}

}  // namespace

// Label tabs count too, since they are always active.
int32_t TSettingsContainer::TabActiveCount() const {
  int32_t count = 0;
  for (const auto& tab : tabs_) count += tab.TabActive ? 1 : 0;
  return count;
}

TSCAddResult TSettingsContainer::AddTab(int32_t captionSprId, std::string_view key,
                                        TSettingsContainerOpenMode openMode, bool group,
                                        TSettingsContainerTabType tabType, bool defaultOpen,
                                        bool defaultActive, int32_t tabID) {
  // A tab's identifier is always its position, so tabs must be added in order; with 3 tabs, tabID
  // 5 fails with "REQUIRED=3".
  const int32_t index = TabCount();
  if (tabID != -1 && tabID != index)
    return {-1, "SC-TAB-ID " + std::to_string(tabID) + " INCORRECT - REQUIRED=" + std::to_string(index)};
  TSettingsContainerTab tab;
  tab.Index = index;
  tab.CaptionSprId = captionSprId;
  // Without a text number the caption stays empty until SetTabCaption sets one.
  if (captionSprId >= 0) tab.Caption = Txt(captionSprId);
  tab.INISection = key;
  tab.TabType = tabType == scTabTypeDefault ? DefaultTabType : tabType;
  tab.IsGroup = group;
  // A group tab is never nested, and it becomes the parent of every later non-group tab until the
  // next group tab; tabs added before the first group have parent -1.
  tab.ParentGroup = group ? -1 : currentGroup_;
  if (group) currentGroup_ = index;
  // scOpenModeClose, and the default mode while DefaultTabOpen is false, leave the tab closed.
  tab.TabOpen = openMode == scOpenModeOpen || (openMode == scOpenModeDefault && DefaultTabOpen);
  // Only labels start active; defaultOpen and defaultActive are just stored here and take effect
  // in ResetToDefaults.
  tab.TabActive = tab.TabType == scTabTypeLabel;
  tab.DefaultValueOpen = defaultOpen;
  tab.DefaultValueActive = defaultActive;
  tabs_.push_back(std::move(tab));
  return {index, {}};
}

TSCAddResult TSettingsContainer::AddValueControl(int32_t tabID, int32_t controlID,
                                                 TSettingsContainerControl control) {
  const int32_t before = ControlCount();
  if (tabID < 0 || tabID >= TabCount())
    return {-1, "SC-TAB-ID " + std::to_string(tabID) + " UNKNOWN - LEN=" + std::to_string(TabCount())};
  // -1 appends at ControlCount(); with 2 entries, controlID 5 leaves entries 2 to 4 as unused gaps
  // and puts the control at 5.
  const int32_t id = controlID < 0 ? before : controlID;
  // A gap entry has InUse false, so a later call may fill it; an entry that already holds a
  // control is refused.
  if (id < before && controls_[id].InUse)
    return {-1, "SC-CONTROL-ID " + std::to_string(id) + " ALREADY IN USE - LEN=" + std::to_string(before)};
  if (id >= before) controls_.resize(static_cast<size_t>(id) + 1);
  control.TabIndex = tabID;
  control.InUse = true;
  // A new control starts on its defaults, so ResetToDefaults returns it to this same state.
  control.Value = control.DefaultValue;
  control.Text = control.DefaultText;
  controls_[id] = std::move(control);
  return {id, {}};
}

TSCAddResult TSettingsContainer::AddLineBreakPicker(int32_t tabID, std::string_view key, bool spaceBefore,
                                                    int32_t controlID, int32_t captionSprId,
                                                    bool showAutoDetect, bool showKeep, bool showSystem,
                                                    bool showExtendedItems, int32_t defaultValue) {
  TSettingsContainerControl control;
  control.Kind = sckLineBreakPicker;
  control.Key = key;
  control.SpaceBefore = spaceBefore;
  control.CaptionSprId = captionSprId;
  control.ShowItemAutoDetect = showAutoDetect;
  control.ShowItemKeep = showKeep;
  control.ShowItemSystem = showSystem;
  control.ShowExtendedItems = showExtendedItems;
  control.DefaultValue = defaultValue;
  // The default text is the short name, the same form StoreValue writes, so the default
  // round-trips through save and load.
  control.DefaultText = GetLineBreakIsoName(static_cast<uint32_t>(defaultValue));
  control.Saved = true;
  return AddValueControl(tabID, controlID, std::move(control));
}

TSCAddResult TSettingsContainer::AddEncodingPicker(int32_t tabID, std::string_view key, bool spaceBefore,
                                                   int32_t controlID, int32_t captionSprId,
                                                   bool showAutoDetect, bool showKeep, int32_t defaultValue) {
  TSettingsContainerControl control;
  control.Kind = sckEncodingPicker;
  control.Key = key;
  control.SpaceBefore = spaceBefore;
  control.CaptionSprId = captionSprId;
  control.ShowItemAutoDetect = showAutoDetect;
  control.ShowItemKeep = showKeep;
  control.DefaultValue = defaultValue;
  control.DefaultText = GetCodePageIsoName(static_cast<uint32_t>(defaultValue));
  control.Saved = true;
  return AddValueControl(tabID, controlID, std::move(control));
}

TSCAddResult TSettingsContainer::AddChoice(int32_t tabID, std::string_view key, bool spaceBefore,
                                           int32_t controlID, int32_t captionSprId,
                                           std::string_view defaultKeyWord, int32_t defaultValue) {
  TSettingsContainerControl control;
  control.Kind = sckChoice;
  control.Key = key;
  control.SpaceBefore = spaceBefore;
  control.CaptionSprId = captionSprId;
  control.DefaultValue = defaultValue;
  control.DefaultText = defaultKeyWord;
  // The key word and the value are stored as given; the items that map between them come later
  // through AddChoiceItem.
  control.Saved = true;
  return AddValueControl(tabID, controlID, std::move(control));
}

bool TSettingsContainer::AddChoiceItem(int32_t controlID, int32_t itemValue, int32_t itemCaptionSprId,
                                       std::string_view itemKeyWord) {
  // Gap entries have Kind sckUnused, so they fail the kind test too. Duplicate values or key words
  // are accepted; lookups take the first.
  if (controlID < 0 || controlID >= ControlCount() || controls_[controlID].Kind != sckChoice) return false;
  controls_[controlID].Items.push_back({itemValue, itemCaptionSprId, std::string(itemKeyWord)});
  return true;
}

TSCAddResult TSettingsContainer::AddInfoText(int32_t tabID, int32_t programTextNumber, bool spaceBefore) {
  TSettingsContainerControl control;
  control.Kind = sckInfoText;
  control.SpaceBefore = spaceBefore;
  // Information texts always append, have no key and are never Saved, so they are never written or
  // loaded.
  control.CaptionSprId = kProgramTextBase + programTextNumber;
  return AddValueControl(tabID, -1, std::move(control));
}

bool TSettingsContainer::IsTabActive(int32_t tabID) const {
  return tabID >= 0 && tabID < TabCount() && tabs_[tabID].TabActive;
}

void TSettingsContainer::SetTabActive(int32_t tabID, bool value) {
  if (tabID < 0 || tabID >= TabCount()) return;
  // Unlike SwitchTabByUser, this raises no OnTabActivationChange and leaves the open state alone.
  StoreTabActive(tabs_[tabID], value);
  NotifyTab(tabID);
}

void TSettingsContainer::SetTabOpen(int32_t tabID, bool value) {
  if (tabID < 0 || tabID >= TabCount()) return;
  tabs_[tabID].TabOpen = value;
  NotifyTab(tabID);
}

void TSettingsContainer::ToggleTabOpen(int32_t tabID) {
  // Goes through SetTabOpen so that the view is notified.
  if (tabID >= 0 && tabID < TabCount()) SetTabOpen(tabID, !tabs_[tabID].TabOpen);
}

void TSettingsContainer::SetTabCaption(int32_t tabID, std::string_view caption) {
  if (tabID < 0 || tabID >= TabCount()) return;
  // SetLanguage overwrites this caption again when the tab has a text number.
  tabs_[tabID].Caption = caption;
  NotifyTab(tabID);
}

int32_t TSettingsContainer::GetValueInt(int32_t controlID, int32_t defaultValue) const {
  if (controlID < 0 || controlID >= ControlCount()) return defaultValue;
  // A gap entry returns its own 0, not defaultValue.
  return controls_[controlID].Value;
}

bool TSettingsContainer::SetValue(int32_t controlID, std::string_view text, TSettingsContainerValueMode mode,
                                  bool refresh, int32_t value) {
  if (controlID < 0 || controlID >= ControlCount()) return false;
  auto& control = controls_[controlID];
  // Only text mode on a picker or choice parses; otherwise the integer is stored, and for the
  // other kinds the text is kept beside it.
  const bool parse =
      mode == scValueModeText &&
      (control.Kind == sckEncodingPicker || control.Kind == sckLineBreakPicker || control.Kind == sckChoice);
  // The integer also serves as the fallback when a choice gets an unknown key word.
  StoreValue(control, parse ? ValueFromText(control, text, value) : value, text);
  control.Changed = true;
  if (refresh) RefreshControls();
  return true;
}

bool TSettingsContainer::SetValueByText(int32_t controlID, std::string_view text, bool refresh) {
  // ValueFromText tries the decimal first anyway, so the integer matters only as the fallback of a
  // choice: an unknown key word then selects value 0.
  return SetValue(controlID, text, scValueModeText, refresh, ParseDecimal(text).value_or(0));
}

void TSettingsContainer::ChangeValueByUser(int32_t controlID, int32_t value) {
  if (controlID < 0 || controlID >= ControlCount()) return;
  auto& control = controls_[controlID];
  if (!control.InUse || control.Kind == sckInfoText) return;
  StoreValue(control, value, control.Text);
  control.Changed = true;
  // The value is stored whatever the tab's state; only the owner's event depends on it, and its
  // double argument is always 0.0.
  if (!ExecuteValueChangeOnlyIfTabActive || IsTabActive(control.TabIndex)) {
    if (OnCustomTabValueChange) OnCustomTabValueChange(*this, controlID, control.Text, control.Value, 0.0);
  }
}

void TSettingsContainer::SwitchTabByUser(int32_t tabID, bool state) {
  if (tabID < 0 || tabID >= TabCount()) return;
  // The event below sees the active state already stored but not the new open state; for a label
  // tab it reports the requested state while the tab stays active.
  StoreTabActive(tabs_[tabID], state);
  if (OnTabActivationChange) OnTabActivationChange(*this, tabID, state);
  if (OpenWithCheckBox) tabs_[tabID].TabOpen = state;
  NotifyTab(tabID);
}

std::string TSettingsContainer::ControlLabel(int32_t controlID) const {
  if (controlID < 0 || controlID >= ControlCount() || !controls_[controlID].InUse) return {};
  const auto& control = controls_[controlID];
  // An information text shows its own text as the label; other controls get a trailing colon.
  if (control.Kind == sckInfoText) return Txt(control.CaptionSprId);
  return Txt(control.CaptionSprId) + ":";
}

std::string TSettingsContainer::ChoiceItemCaption(int32_t controlID, int32_t itemIndex) const {
  if (controlID < 0 || controlID >= ControlCount()) return {};
  const auto& items = controls_[controlID].Items;
  if (itemIndex < 0 || itemIndex >= static_cast<int32_t>(items.size())) return {};
  // Selected by position in the item list, not by item value.
  return Txt(items[itemIndex].CaptionSprId);
}

void TSettingsContainer::SaveSettings(TDocINI& doc) const {
  for (const auto& tab : tabs_) {
    // A tab without a section is skipped together with all of its controls.
    if (tab.INISection.empty()) continue;
    // A label tab is always active, so its state is not written.
    if (tab.TabType != scTabTypeLabel) doc.WriteBool(tab.INISection, "active", tab.TabActive);
    doc.WriteBool(tab.INISection, "open", tab.TabOpen);
    for (const auto& control : controls_) {
      // Every tab scans all controls; only in-use, saved controls with a key are written, as their
      // canonical Text.
      if (control.TabIndex == tab.Index && control.InUse && control.Saved && !control.Key.empty())
        doc.WriteString(tab.INISection, control.Key, control.Text);
    }
  }
}

void TSettingsContainer::LoadSettings(const TDocINI& doc) {
  for (auto& tab : tabs_) {
    if (tab.INISection.empty()) continue;
    // A missing "active" key reads false, which StoreTabActive turns into true for a label tab; a
    // missing "open" key closes the tab rather than using its default.
    StoreTabActive(tab, doc.ReadBool(tab.INISection, "active", false));
    tab.TabOpen = doc.ReadBool(tab.INISection, "open", false);
    for (auto& control : controls_) {
      if (control.TabIndex != tab.Index || !control.InUse || !control.Saved || control.Key.empty()) continue;
      // A missing key reads the current text, which parses back to the current value.
      const std::string text = doc.ReadString(tab.INISection, control.Key, control.Text);
      // An unknown key word leaves a choice on its current item.
      const int32_t fallback = control.Kind == sckChoice ? control.Value : 0;
      // The read text goes through ValueFromText and StoreValue, so a number or name found in the
      // file is replaced by the canonical text.
      StoreValue(control, ValueFromText(control, text, fallback), text);
      // Every loaded control is marked changed, even when its value stays the same, and no value
      // event is raised.
      control.Changed = true;
    }
    NotifyTab(tab.Index);
  }
  // One refresh after all tabs, not one per control.
  RefreshControls();
}

void TSettingsContainer::ResetToDefaults() {
  // Unlike loading, this covers every tab, including tabs without a section.
  for (auto& tab : tabs_) {
    StoreTabActive(tab, tab.DefaultValueActive);
    tab.TabOpen = tab.DefaultValueOpen;
    NotifyTab(tab.Index);
  }
  for (auto& control : controls_) {
    if (!control.InUse) continue;
    // Assigned directly rather than through StoreValue, so Text is the default text exactly as it
    // was given.
    control.Value = control.DefaultValue;
    control.Text = control.DefaultText;
    control.Changed = false;
  }
  RefreshControls();
}

void TSettingsContainer::SetLanguage(int32_t language) {
  // Tab captions set through SetTabCaption survive only on tabs without a text number; control
  // labels are not cached and are read again by ControlLabel.
  language_ = language;
  StrCaptionOptionButtons = Txt(kTxtOptions);
  for (auto& tab : tabs_)
    if (tab.CaptionSprId >= 0) tab.Caption = Txt(tab.CaptionSprId);
  if (OnCaptionsChange) OnCaptionsChange(*this);
}

// With no handler set, nothing happens.
void TSettingsContainer::NotifyTab(int32_t tabID) {
  if (OnTabStateChange) OnTabStateChange(*this, tabID);
}

void TSettingsContainer::RefreshControls() {
  if (OnControlsRefresh) OnControlsRefresh(*this);
}

}  // namespace kalvora
