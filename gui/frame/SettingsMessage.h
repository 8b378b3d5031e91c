// The message boxes the settings storage asks for: information or error, one OK button.
#pragma once

#include <QAbstractButton>
#include <QMessageBox>

#include "core/base/TextNumbers.h"
#include "core/frame/SettingsObject.h"
#include "gui/common/QtText.h"

namespace kalvora {

inline void ShowSettingsMessage(QWidget* parent, const TSettingsMessage& message) {
  if (message.Text == 0) return;
  QMessageBox box(message.IsError ? QMessageBox::Critical : QMessageBox::Information, TxtQ(message.Caption),
                  TxtQ(message.Text), QMessageBox::Ok, parent);
  box.setObjectName(message.IsError ? "msg_settings_error" : "msg_settings_information");
  box.button(QMessageBox::Ok)->setText(TxtQ(kTxtOK));
  box.exec();
}

}  // namespace kalvora
