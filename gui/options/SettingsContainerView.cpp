#include "gui/options/SettingsContainerView.h"

namespace kalvora {

TSettingsContainerView::TSettingsContainerView(TSettingsContainer& model, QWidget* parent)
    : QScrollArea(parent), model_(model) {
  setObjectName("SC");
  setWidgetResizable(true);
  setFrameShape(QFrame::NoFrame);
}

}  // namespace kalvora
