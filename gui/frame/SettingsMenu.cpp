/*
 * Builds the Settings menu from the core's item lists and keeps each action paired with its item,
 * so SetCaptions can re-caption every entry and Run can act on the item's action. Build adds the
 * fixed entries once. BuildProfiles deletes and re-adds only the profile entries, which therefore
 * always sit after the fixed ones at the menu's end. Both end by setting the captions.
 */
#include "gui/frame/SettingsMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "gui/common/QtText.h"
#include "gui/frame/SettingsMessage.h"

namespace kalvora {

TSettingsMenu::TSettingsMenu(TVexProgObj& program, QMenuBar& bar, QWidget& owner)
    : QObject(&owner), program_(program), owner_(owner) {
  // A menu already named "m_settings" on the bar is reused, so a second menu object on the same
  // bar adds no second menu.
  menu_ = bar.findChild<QMenu*>("m_settings");
  if (menu_ == nullptr) {
    menu_ = bar.addMenu(QString());
    menu_->setObjectName("m_settings");
  }
}

QAction* TSettingsMenu::AddItem(const TSettingsMenuItem& item) {
  // Dividers become separators and get no handler; the item is captured by value, so the handler
  // keeps its own copy of it.
  QAction* action = item.Action == smaDivider ? menu_->addSeparator() : menu_->addAction(QString());
  action->setObjectName(QString::fromStdString(item.Name));
  if (item.Action != smaDivider) connect(action, &QAction::triggered, this, [this, item] { Run(item); });
  return action;
}

void TSettingsMenu::Build() {
  if (!menu_->actions().isEmpty()) return;
  TSettingsMenuFlags flags;
  flags.CustomPageCount = static_cast<int32_t>(program_.Settings().Pages().Pages().size());
  flags.Pages = program_.SettingsTabs();
  flags.ShowReset = program_.MenuSettingsShowReset;
  for (const TSettingsMenuItem& item : SettingsMenuItems(flags)) items_.emplace_back(AddItem(item), item);
  SetCaptions();
}

void TSettingsMenu::BuildProfiles() {
  // Deleting an action removes it from the menu, and clearing the pairs keeps SetCaptions away
  // from deleted actions.
  for (auto& [action, item] : profileItems_) delete action;
  profileItems_.clear();
  // profiles_ is kept because Run looks up the chosen profile by the item's Tag and the captions
  // read the names from it.
  profiles_ = program_.Settings().GetProfileNames(true, true);
  for (const TSettingsMenuItem& item : ProfileMenuItems(profiles_))
    profileItems_.emplace_back(AddItem(item), item);
  SetCaptions();
}

void TSettingsMenu::SetCaptions() {
  menu_->setTitle(ToQString(SettingsMenuTitle()));
  const TSettingsCustomPages& pages = program_.Settings().Pages();
  for (auto* list : {&items_, &profileItems_})
    for (auto& [action, item] : *list)
      if (item.Action != smaDivider) {
        QString text = ToQString(SettingsMenuCaption(item, pages, profiles_));
        // A profile's name is shown as it is, not as a shortcut mark.
        if (item.Action == smaLoadProfile) text.replace("&", "&&");
        action->setText(text);
      }
}

void TSettingsMenu::Run(const TSettingsMenuItem& item) {
  TSettingsObj& settings = program_.Settings();
  switch (item.Action) {
    case smaOpenPage:
      if (OnOpenPage) OnOpenPage(item.Tag);
      return;
    case smaReset:
      settings.ResetSettings();
      return;
    case smaLoadProfile:
      // Tag is the profile's index in profiles_; a Tag beyond the list's end does nothing.
      if (item.Tag < static_cast<int32_t>(profiles_.size()))
        ShowSettingsMessage(&owner_,
                            settings.LoadSettings(profiles_[item.Tag] + "." + settings.Extension()).Message);
      return;
    case smaDivider:
      return;
  }
}

}  // namespace kalvora
