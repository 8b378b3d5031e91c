// The storage options on screen over TSaveSettingsContainer.
#pragma once

#include <QWidget>

#include "core/output/SaveSettingsContainer.h"

namespace kalvora {

class TSaveSettingsContainerView final : public QWidget {
  Q_OBJECT

 public:
  explicit TSaveSettingsContainerView(TSaveSettingsContainer& model, QWidget* parent = nullptr);

 private:
  TSaveSettingsContainer& model_;
};

}  // namespace kalvora
