/*
 * Shows a core picker as a non-editable drop-down list and keeps the two in step. The picker's
 * OnChange redraws the list. A user pick goes to PickItem, and the picker's OnSelectionChange
 * comes back as IdentifierPicked.
 */
#include "gui/options/PickerComboBox.h"

#include <QSignalBlocker>

#include "gui/common/QtText.h"

namespace kalvora {

namespace {
// Long encoding names must not widen a narrow option panel; the list itself opens wide enough.
constexpr int kMinimumShownCharacters = 12;
}  // namespace

TPickerComboBox::TPickerComboBox(std::unique_ptr<TPicker> picker, QWidget* parent)
    : QComboBox(parent), picker_(std::move(picker)) {
  setEditable(false);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(kMinimumShownCharacters);
  picker_->OnChange = [this] { ShowPicker(); };
  picker_->OnSelectionChange = [this](int32_t identifier) { emit IdentifierPicked(identifier); };
  connect(this, &QComboBox::activated, this, [this](int index) { picker_->PickItem(index); });
  ShowPicker();
}

void TPickerComboBox::ShowPicker() {
  // Signals stay blocked while the list is refilled and reselected, so listeners see no index
  // changes caused by this redraw.
  const QSignalBlocker blocker(this);
  const TPickerItems& items = picker_->Items();
  bool same = count() == static_cast<int>(items.Texts.size());
  for (int i = 0; same && i < count(); ++i) same = itemText(i) == ToQString(items.Texts[i]);
  // The items are replaced only when a count or a text differs, for example after a language
  // change; an unchanged list is left as it is.
  if (!same) {
    clear();
    for (const std::string& text : items.Texts) addItem(ToQString(text));
    // The whole list opens without scrolling.
    setMaxVisibleItems(std::max(1, count()));
  }
  setCurrentIndex(picker_->ItemIndex());
}

TCodePageComboBox::TCodePageComboBox(QWidget* parent)
    : TPickerComboBox(std::make_unique<TCodePagePicker>(), parent) {}

TLineBreakComboBox::TLineBreakComboBox(QWidget* parent)
    : TPickerComboBox(std::make_unique<TLineBreakPicker>(), parent) {}

}  // namespace kalvora
