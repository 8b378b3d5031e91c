// The save page of the settings window: start settings, profiles and settings files, the storage
// location with the window-size flag, and deleting what is stored. Every action is the settings
// object's; the page asks for names and paths and shows the messages the object returns.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "core/frame/SettingsObject.h"
#include "gui/frame/SettingsPageParts.h"

class QCheckBox;
class QRadioButton;

namespace kalvora {

class TSettingsSavePage final : public QWidget {
  Q_OBJECT

 public:
  TSettingsSavePage(TSettingsObj& settings, QWidget* parent);

  void SetCaptions();
  void ShowValues();

 private:
  void SaveProfile();
  void LoadProfile();
  void SaveFile();
  void LoadFile();
  [[nodiscard]] QString FileFilter() const;
  void ReportFlags();

  TSettingsObj& settings_;
  TPageCaptions captions_;
  QCheckBox* autoSave_ = nullptr;
  QRadioButton* appFolder_ = nullptr;
  QRadioButton* systemFolder_ = nullptr;
  QCheckBox* windowSize_ = nullptr;
};

}  // namespace kalvora
