// The option tabs on screen: a scrollable column of collapsible tabs over TSettingsContainer. It
// builds its widgets once the model is complete (OnFinishSetUp), then only shows the model's
// state and forwards what the user does; every rule stays in the model.
#pragma once

#include <QScrollArea>
#include <vector>

#include "core/options/SettingsContainer.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace kalvora {

class TSettingsContainerView final : public QScrollArea {
  Q_OBJECT

 public:
  explicit TSettingsContainerView(TSettingsContainer& model, QWidget* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TTabWidgets {
    QCheckBox* Check = nullptr;  // check-box tabs
    QLabel* Caption = nullptr;   // label and header tabs
    QPushButton* OpenButton = nullptr;
    QWidget* Content = nullptr;
  };
  struct TControlWidgets {
    QLabel* Label = nullptr;  // the label, or the information text itself
    QWidget* Field = nullptr;
  };

  void BuildControls();
  void BuildTab(int32_t tabID, QVBoxLayout* column);
  void BuildControl(int32_t controlID, QVBoxLayout* rows);
  void ShowTab(int32_t tabID);
  void ShowValues();
  void ShowCaptions();

  TSettingsContainer& model_;
  std::vector<TTabWidgets> tabs_;
  std::vector<TControlWidgets> controls_;
};

}  // namespace kalvora
