// The state of the two drop-down pickers, the encoding picker and the line-break picker, apart
// from any widget: the items with their identifiers, the selected item and the chosen identifier.
// A widget shows Items() and ItemIndex() whenever OnChange fires and reports a pick with
// PickItem. A value no item holds is refused by the setters, so the picker never shows a value the
// user could not have chosen. User-interface thread only (the naming reads the text table).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/options/PickerCaptions.h"

namespace kalvora {

class TPicker {
 public:
  virtual ~TPicker() = default;
  TPicker(const TPicker&) = delete;
  TPicker& operator=(const TPicker&) = delete;

  [[nodiscard]] const TPickerItems& Items() const { return items_; }
  // -1 when no item is selected.
  [[nodiscard]] int32_t ItemIndex() const { return itemIndex_; }
  [[nodiscard]] int32_t Value() const { return value_; }
  // Selects the item of that identifier; changes nothing when no item holds it.
  void SetValue(int32_t value);
  // The user picked an item: its identifier becomes the value and OnSelectionChange reports it.
  void PickItem(int32_t index);
  // Texts in another language: the same position stays selected.
  void RefreshTexts();
  void SetNaming(TPickerNaming naming);

  // For the widget: the items or the selection changed.
  std::function<void()> OnChange;
  // The user picked an item (the picker's identifier).
  std::function<void(int32_t identifier)> OnSelectionChange;

 protected:
  TPicker(int32_t value, TPickerNaming naming);
  // Refills the list from the flags; the value's item is selected unless it is an optional one.
  void Refill();
  [[nodiscard]] const TPickerNaming& Naming() const { return naming_; }

 private:
  [[nodiscard]] virtual TPickerItems FillItems() const = 0;
  void Changed();

  TPickerNaming naming_;
  TPickerItems items_;
  int32_t itemIndex_ = -1;
  int32_t value_;
};

// Encoding identifiers; starts on UTF-8 without the optional items.
class TCodePagePicker final : public TPicker {
 public:
  TCodePagePicker();

  // The keyword and the short name of the value; writing parses the name and selects the result.
  [[nodiscard]] std::string CodePageAsString() const;
  void SetCodePageAsString(std::string_view name);
  [[nodiscard]] std::string CodePageAsIsoString() const;
  void SetCodePageAsIsoString(std::string_view name);

  [[nodiscard]] bool ShowItemAutoDetect() const { return showItemAutoDetect_; }
  void SetShowItemAutoDetect(bool value);
  [[nodiscard]] bool ShowItemKeep() const { return showItemKeep_; }
  void SetShowItemKeep(bool value);

 private:
  [[nodiscard]] TPickerItems FillItems() const override;
  bool showItemAutoDetect_ = false;
  bool showItemKeep_ = false;
};

// Line-break identifiers; starts on CRLF with the extended line breaks and no optional items.
class TLineBreakPicker final : public TPicker {
 public:
  TLineBreakPicker();

  // The name and the short name of the value; writing parses the name and selects the result
  // like the encoding picker does, so the shown item and the value never part.
  [[nodiscard]] std::string LineBreakAsString() const;
  void SetLineBreakAsString(std::string_view name);
  [[nodiscard]] std::string LineBreakAsIsoString() const;
  void SetLineBreakAsIsoString(std::string_view name);

  [[nodiscard]] bool ShowItemAutoDetect() const { return showItemAutoDetect_; }
  void SetShowItemAutoDetect(bool value);
  [[nodiscard]] bool ShowItemKeep() const { return showItemKeep_; }
  void SetShowItemKeep(bool value);
  [[nodiscard]] bool ShowItemSystem() const { return showItemSystem_; }
  void SetShowItemSystem(bool value);
  [[nodiscard]] bool ShowExtendedItems() const { return showExtendedItems_; }
  void SetShowExtendedItems(bool value);

 private:
  [[nodiscard]] TPickerItems FillItems() const override;
  void SetFlag(bool& flag, bool value);
  bool showItemAutoDetect_ = false;
  bool showItemKeep_ = false;
  bool showItemSystem_ = false;
  bool showExtendedItems_ = true;
};

}  // namespace kalvora
