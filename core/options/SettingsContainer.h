// TSettingsContainer: the model of the column of collapsible option tabs. The owner adds tabs and
// value controls once, by numeric identifiers (tab identifier = tab index, control identifier =
// entry index), reads the values back by control identifier and is told of user changes through
// the On... events. A view sits on top: it reports what the user did (ChangeValueByUser,
// SwitchTabByUser, ToggleTabOpen) and follows the model through OnTabStateChange,
// OnControlsRefresh and OnCaptionsChange. Identifier errors can only come from a programming
// error; the adding calls return them as a fixed upper-case text in TSCAddResult and never throw.
// Tabs and controls are never removed. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SettingsSections.h"

namespace kalvora {

class TDocINI;

enum TSettingsContainerTabType {
  scTabTypeDefault,   // replaced by DefaultTabType when the tab is added
  scTabTypeLabel,     // plain caption; the tab is always active
  scTabTypeCheckBox,  // the caption is a check box that activates the tab
  scTabTypeHeader,    // bold caption without open/close button
};

// How AddTab opens a new tab.
enum TSettingsContainerOpenMode : int32_t {
  scOpenModeDefault = 0,  // DefaultTabOpen
  scOpenModeOpen = 1,
  scOpenModeClose = 2,
};

// How SetValue takes the new value.
enum TSettingsContainerValueMode : int32_t {
  scValueModeInt = 1,   // the integer argument
  scValueModeText = 2,  // parsed from the text argument
};

enum TSettingsContainerControlKind {
  sckUnused,  // a gap left by a larger identifier
  sckInfoText,
  sckChoice,
  sckEncodingPicker,
  sckLineBreakPicker,
};

struct TSettingsContainerTab {
  std::string Caption;
  int32_t CaptionSprId = -1;  // text number of the caption, -1 for none
  std::string INISection;     // the tab's key and its section in settings files
  TSettingsContainerTabType TabType = scTabTypeCheckBox;
  bool TabOpen = false;
  bool TabActive = false;
  bool TabVisible = true;
  bool DefaultValueActive = false;
  bool DefaultValueOpen = false;
  int32_t Index = 0;
  bool IsGroup = false;
  int32_t ParentGroup = -1;  // the group tab that holds this tab, -1 for none
};

struct TSettingsContainerChoiceItem {
  int32_t Value = 0;
  int32_t CaptionSprId = -1;
  std::string KeyWord;
};

struct TSettingsContainerControl {
  int32_t TabIndex = -1;
  bool InUse = false;
  TSettingsContainerControlKind Kind = sckUnused;
  std::string Key;  // empty for information texts
  int32_t Value = 0;
  int32_t DefaultValue = 0;
  std::string Text;  // choice: key word; pickers: short name
  std::string DefaultText;
  int32_t CaptionSprId = -1;  // label, or the text itself for an information text
  bool Saved = false;
  bool SpaceBefore = false;
  bool ShowItemAutoDetect = false;
  bool ShowItemKeep = false;
  bool ShowItemSystem = false;
  bool ShowExtendedItems = false;
  std::vector<TSettingsContainerChoiceItem> Items;
  bool Changed = false;  // set from outside or by the user since the last reset
};

struct [[nodiscard]] TSCAddResult {
  int32_t ID = -1;    // the tab index or control identifier; -1 on failure
  std::string Error;  // the fixed error text; empty on success
  [[nodiscard]] bool Ok() const { return Error.empty(); }
};

class TSettingsContainer final : public ISettingsSections {
 public:
  using TValueChangeEvent =
      std::function<void(TSettingsContainer& ASender, int32_t AControlID, const std::string& ANewValue,
                         int32_t ANewValueInt, double ANewValueDouble)>;
  using TTabActivationEvent =
      std::function<void(TSettingsContainer& ASender, int32_t ATabID, bool ANewState)>;
  using TTabNotification = std::function<void(TSettingsContainer& ASender, int32_t ATabID)>;
  using TNotification = std::function<void(TSettingsContainer& ASender)>;

  TSettingsContainerTabType DefaultTabType = scTabTypeCheckBox;
  bool DefaultTabOpen = false;
  int32_t ColorTabContentBackground = 0xFFFFFF;  // RGB; the toolkit's foreground colour is -1
  bool ShowOptionButtons = true;
  bool OpenWithCheckBox = true;
  bool ExecuteValueChangeOnlyIfTabActive = true;
  std::string StrCaptionOptionButtons = "Options";
  std::string URLAppendix;
  std::string URLAppendixForURLPart;

  TValueChangeEvent OnCustomTabValueChange;   // a control changed by the user
  TTabActivationEvent OnTabActivationChange;  // the user switched a tab's check box
  // For the view: a tab's caption, active or open state changed.
  TTabNotification OnTabStateChange;
  // For the view: show the current values of all controls again.
  TNotification OnControlsRefresh;
  // For the view: the language changed; take every caption again.
  TNotification OnCaptionsChange;

  [[nodiscard]] int32_t TabCount() const { return static_cast<int32_t>(tabs_.size()); }
  [[nodiscard]] int32_t TabActiveCount() const;
  [[nodiscard]] int32_t ControlCount() const { return static_cast<int32_t>(controls_.size()); }
  // Valid indexes only.
  [[nodiscard]] const TSettingsContainerTab& Tab(int32_t tabID) const { return tabs_[tabID]; }
  [[nodiscard]] const TSettingsContainerControl& Control(int32_t controlID) const {
    return controls_[controlID];
  }
  [[nodiscard]] int32_t Language() const { return language_; }

  // tabID must be -1 or TabCount().
  TSCAddResult AddTab(int32_t captionSprId, std::string_view key, TSettingsContainerOpenMode openMode,
                      bool group, TSettingsContainerTabType tabType, bool defaultOpen, bool defaultActive,
                      int32_t tabID);
  // controlID -1 appends; a larger one than ControlCount() leaves unused entries before it.
  TSCAddResult AddLineBreakPicker(int32_t tabID, std::string_view key, bool spaceBefore, int32_t controlID,
                                  int32_t captionSprId, bool showAutoDetect, bool showKeep, bool showSystem,
                                  bool showExtendedItems, int32_t defaultValue);
  TSCAddResult AddEncodingPicker(int32_t tabID, std::string_view key, bool spaceBefore, int32_t controlID,
                                 int32_t captionSprId, bool showAutoDetect, bool showKeep,
                                 int32_t defaultValue);
  TSCAddResult AddChoice(int32_t tabID, std::string_view key, bool spaceBefore, int32_t controlID,
                         int32_t captionSprId, std::string_view defaultKeyWord, int32_t defaultValue);
  // Items appear in the order they are added. False when the control is no choice.
  bool AddChoiceItem(int32_t controlID, int32_t itemValue, int32_t itemCaptionSprId,
                     std::string_view itemKeyWord);
  // programTextNumber counts from the first program-specific text of the text table.
  TSCAddResult AddInfoText(int32_t tabID, int32_t programTextNumber, bool spaceBefore);

  [[nodiscard]] bool IsTabActive(int32_t tabID) const;
  // Out-of-range tabs are ignored; a label tab stays active.
  void SetTabActive(int32_t tabID, bool value);
  void SetTabOpen(int32_t tabID, bool value);
  void ToggleTabOpen(int32_t tabID);
  void SetTabCaption(int32_t tabID, std::string_view caption);

  [[nodiscard]] int32_t GetValueInt(int32_t controlID, int32_t defaultValue) const;
  // False for an identifier outside the list. Marks the entry changed; raises no value event.
  bool SetValue(int32_t controlID, std::string_view text, TSettingsContainerValueMode mode, bool refresh,
                int32_t value);
  // SetValue from text, with the text's decimal value (0 when it is none) as the integer.
  bool SetValueByText(int32_t controlID, std::string_view text, bool refresh);

  // The user chose a value in a control: an item value of a choice, an identifier of a picker.
  void ChangeValueByUser(int32_t controlID, int32_t value);
  // The user switched a tab's check box.
  void SwitchTabByUser(int32_t tabID, bool state);

  // Captions in the current language, for the view.
  [[nodiscard]] std::string ControlLabel(int32_t controlID) const;
  [[nodiscard]] std::string ChoiceItemCaption(int32_t controlID, int32_t itemIndex) const;

  void SaveSettings(TDocINI& doc) const;
  void LoadSettings(const TDocINI& doc);
  void ResetToDefaults();
  void SetLanguage(int32_t language) override;

  // Its sections in settings files: each tab names its own, so the registry's section is unused.
  void SaveSettings(TDocINI& doc, std::string_view, bool) const override { SaveSettings(doc); }
  void LoadSettings(const TDocINI& doc, std::string_view) override { LoadSettings(doc); }
  void ResetSettings() override { ResetToDefaults(); }
  void FinishSetUp() override {
    if (OnFinishSetUp) OnFinishSetUp();
  }
  // The start settings are loaded: the view may build the controls.
  std::function<void()> OnFinishSetUp;

 private:
  TSCAddResult AddValueControl(int32_t tabID, int32_t controlID, TSettingsContainerControl control);
  void NotifyTab(int32_t tabID);
  void RefreshControls();

  std::vector<TSettingsContainerTab> tabs_;
  std::vector<TSettingsContainerControl> controls_;
  int32_t currentGroup_ = -1;
  int32_t language_ = 0;
};

}  // namespace kalvora
