// The Settings menu of the main window, built from the core's item list (SettingsMenu.h): the page
// entries open the settings window, "Reset Settings" resets at once, and the profile entries at the
// end load their profile with a message. The profile entries follow every change of the set of
// profiles; every caption follows the language.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "core/frame/ProgramObject.h"
#include "core/frame/SettingsMenu.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace kalvora {

class TSettingsMenu final : public QObject {
  Q_OBJECT

 public:
  // The menu goes at the end of the bar; the owner is the parent of its messages.
  TSettingsMenu(TVexProgObj& program, QMenuBar& bar, QWidget& owner);

  // Fills the menu once; a menu that already has entries is left as it is.
  void Build();
  // The profile entries again, from the profiles stored now.
  void BuildProfiles();
  void SetCaptions();
  [[nodiscard]] QMenu* Menu() const { return menu_; }

  // A page entry was chosen: the settings window opens at the page.
  std::function<void(int32_t page)> OnOpenPage;

 private:
  QAction* AddItem(const TSettingsMenuItem& item);
  void Run(const TSettingsMenuItem& item);

  TVexProgObj& program_;
  QWidget& owner_;
  QMenu* menu_ = nullptr;
  std::vector<std::pair<QAction*, TSettingsMenuItem>> items_;
  std::vector<std::pair<QAction*, TSettingsMenuItem>> profileItems_;
  TStrArray profiles_;
};

}  // namespace kalvora
