#include "gui/output/SaveSettingsContainerView.h"

namespace kalvora {

TSaveSettingsContainerView::TSaveSettingsContainerView(TSaveSettingsContainer& model, QWidget* parent)
    : QWidget(parent), model_(model) {
  setObjectName("SSC");
}

}  // namespace kalvora
