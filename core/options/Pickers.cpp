/*
 * A picker holds a value, the item list built for it and the selected item index. Derived pickers
 * supply FillItems, and every change to the value, the list or the selection ends in OnChange.
 * Refill rebuilds the list and selects by value; RefreshTexts rebuilds it and keeps the index.
 */
#include "core/options/Pickers.h"

#include <utility>

#include "core/engine/EncodingCatalogue.h"
#include "core/engine/LineBreaks.h"

namespace kalvora {

TPicker::TPicker(int32_t value, TPickerNaming naming) : naming_(std::move(naming)), value_(value) {}

void TPicker::SetValue(int32_t value) {
  // An unchanged value raises nothing, and a value not in the list is ignored, so the old value
  // stays.
  if (value == value_) return;
  const int32_t index = items_.IndexOf(value);
  if (index < 0) return;
  itemIndex_ = index;
  value_ = value;
  Changed();
}

void TPicker::PickItem(int32_t index) {
  // Out-of-range indices are ignored. OnSelectionChange fires only here, after OnChange, so a
  // value set from code is not reported as a user selection.
  if (index < 0 || index >= static_cast<int32_t>(items_.Ids.size())) return;
  itemIndex_ = index;
  value_ = items_.Ids[index];
  Changed();
  if (OnSelectionChange) OnSelectionChange(value_);
}

void TPicker::RefreshTexts() {
  const int32_t kept = itemIndex_;
  items_ = FillItems();
  // The index is kept by position, not by value; it becomes -1 when the new list is shorter.
  itemIndex_ = kept < static_cast<int32_t>(items_.Ids.size()) ? kept : -1;
  Changed();
}

void TPicker::SetNaming(TPickerNaming naming) {
  naming_ = std::move(naming);
  RefreshTexts();
}

void TPicker::Refill() {
  items_ = FillItems();
  itemIndex_ = -1;
  // Only the items after the optional ones are matched. The loop does not stop early, so the last
  // match counts, and no match leaves -1.
  for (size_t i = static_cast<size_t>(items_.OptionalCount); i < items_.Ids.size(); ++i)
    if (items_.Ids[i] == value_) itemIndex_ = static_cast<int32_t>(i);
  Changed();
}

void TPicker::Changed() {
  if (OnChange) OnChange();
}

TCodePagePicker::TCodePagePicker() : TPicker(static_cast<int32_t>(cpUTF8), CodePageNameOf) {
  // Filled here rather than in the TPicker constructor, because a virtual FillItems called during
  // base construction would not reach this class.
  Refill();
}

std::string TCodePagePicker::CodePageAsString() const {
  return CodePageNameOf(Value(), false);
}

void TCodePagePicker::SetCodePageAsString(std::string_view name) {
  SetValue(static_cast<int32_t>(GetCodePageFromName(name)));
}

std::string TCodePagePicker::CodePageAsIsoString() const {
  return GetCodePageIsoName(static_cast<uint32_t>(Value()));
}

void TCodePagePicker::SetCodePageAsIsoString(std::string_view name) {
  // The ISO name goes through the same name lookup as the plain name.
  SetCodePageAsString(name);
}

void TCodePagePicker::SetShowItemAutoDetect(bool value) {
  if (value == showItemAutoDetect_) return;
  showItemAutoDetect_ = value;
  Refill();
}

void TCodePagePicker::SetShowItemKeep(bool value) {
  if (value == showItemKeep_) return;
  showItemKeep_ = value;
  Refill();
}

TPickerItems TCodePagePicker::FillItems() const {
  return FillCodePagePickerItems(showItemAutoDetect_, showItemKeep_, Naming());
}

TLineBreakPicker::TLineBreakPicker() : TPicker(static_cast<int32_t>(lbCRLF), LineBreakNameOf) {
  Refill();
}

std::string TLineBreakPicker::LineBreakAsString() const {
  return LineBreakNameOf(Value(), false);
}

void TLineBreakPicker::SetLineBreakAsString(std::string_view name) {
  SetValue(static_cast<int32_t>(GetLineBreakFromName(name)));
}

std::string TLineBreakPicker::LineBreakAsIsoString() const {
  return GetLineBreakIsoName(static_cast<uint32_t>(Value()));
}

void TLineBreakPicker::SetLineBreakAsIsoString(std::string_view name) {
  SetLineBreakAsString(name);
}

void TLineBreakPicker::SetShowItemAutoDetect(bool value) {
  SetFlag(showItemAutoDetect_, value);
}

void TLineBreakPicker::SetShowItemKeep(bool value) {
  SetFlag(showItemKeep_, value);
}

void TLineBreakPicker::SetShowItemSystem(bool value) {
  SetFlag(showItemSystem_, value);
}

void TLineBreakPicker::SetShowExtendedItems(bool value) {
  SetFlag(showExtendedItems_, value);
}

void TLineBreakPicker::SetFlag(bool& flag, bool value) {
  if (flag == value) return;
  flag = value;
  Refill();
}

TPickerItems TLineBreakPicker::FillItems() const {
  return FillLineBreakPickerItems(showItemAutoDetect_, showItemKeep_, showItemSystem_, showExtendedItems_,
                                  Naming());
}

}  // namespace kalvora
