// The option tabs on screen: a scrollable column of collapsible tabs over TSettingsContainer.
#pragma once

#include <QScrollArea>

#include "core/options/SettingsContainer.h"

namespace kalvora {

class TSettingsContainerView final : public QScrollArea {
  Q_OBJECT

 public:
  explicit TSettingsContainerView(TSettingsContainer& model, QWidget* parent = nullptr);

 private:
  TSettingsContainer& model_;
};

}  // namespace kalvora
