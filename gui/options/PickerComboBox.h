// The encoding and line-break pickers on screen: drop-down lists (no free text) that show a core
// picker (Pickers.h) and hand the user's pick to it. The identifier of a pick comes back through
// the signal IdentifierPicked and the picker's OnSelectionChange.
#pragma once

#include <QComboBox>
#include <memory>

#include "core/options/Pickers.h"

namespace kalvora {

class TPickerComboBox : public QComboBox {
  Q_OBJECT

 public:
  [[nodiscard]] TPicker& Picker() { return *picker_; }

 signals:
  void IdentifierPicked(int identifier);

 protected:
  TPickerComboBox(std::unique_ptr<TPicker> picker, QWidget* parent);

 private:
  void ShowPicker();

  std::unique_ptr<TPicker> picker_;
};

class TCodePageComboBox final : public TPickerComboBox {
  Q_OBJECT

 public:
  explicit TCodePageComboBox(QWidget* parent = nullptr);
  [[nodiscard]] TCodePagePicker& Picker() { return static_cast<TCodePagePicker&>(TPickerComboBox::Picker()); }
};

class TLineBreakComboBox final : public TPickerComboBox {
  Q_OBJECT

 public:
  explicit TLineBreakComboBox(QWidget* parent = nullptr);
  [[nodiscard]] TLineBreakPicker& Picker() {
    return static_cast<TLineBreakPicker&>(TPickerComboBox::Picker());
  }
};

}  // namespace kalvora
