/*
 * Builds the Info menu with empty captions and one action per InfoMenuItems entry, in the table's
 * order. SetCaptions later fills the captions by position, so the actions must stay in that order.
 * Page items turn their tag into a page number; web items look up their address at click time in
 * the current language. The information window is created on first use and reused after that.
 */
#include "gui/frame/InfoMenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/frame/InfoMenu.h"
#include "core/frame/ProgramObject.h"
#include "gui/common/QtText.h"
#include "gui/frame/InfoWindow.h"
#include "gui/frame/WebPageOpener.h"

namespace kalvora {

TInfoMenu::TInfoMenu(QMenuBar& bar, TVexProgObj& program, QWidget& window)
    : QObject(&window), program_(program), window_(window) {
  // Captions stay empty until SetCaptions runs.
  menu_ = bar.addMenu(QString());
  menu_->setObjectName(ToQString(kInfoMenuName));
  for (const TInfoMenuItem& item : InfoMenuItems()) {
    QAction* action = item.Kind == imkDivider ? menu_->addSeparator() : menu_->addAction(QString());
    action->setObjectName(ToQString(item.Name));
    if (item.Kind == imkInfoPage) {
      // The page number is the tag minus kInfoPageTagBase; a tag of base plus 2 opens page 2.
      const int page = item.Tag - kInfoPageTagBase;
      connect(action, &QAction::triggered, this, [this, page] { ShowPage(page); });
    } else if (item.Kind == imkWebPage) {
      connect(action, &QAction::triggered, this,
              [this, &item] { OpenWebPage(&window_, InfoMenuItemAddress(item, program_.Language())); });
    }
  }
  // F1 goes to the first action the table produced.
  menu_->actions().value(0)->setShortcut(QKeySequence(Qt::Key_F1));
}

void TInfoMenu::SetCaptions() {
  menu_->setTitle(ToQString(InfoMenuCaption()));
  const QList<QAction*> actions = menu_->actions();
  const auto items = InfoMenuItems();
  // Action i matches item i because the constructor created one action per item in the same order,
  // dividers included.
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].Kind != imkDivider)
      actions[static_cast<qsizetype>(i)]->setText(
          ToQString(InfoMenuItemCaption(items[i], program_.Language())));
  // An information window that is already open gets the new context, so its titles follow the
  // language too.
  if (infoWindow_ != nullptr) infoWindow_->SetContext(InfoContextOf(program_));
}

void TInfoMenu::ShowPage(int page) {
  // Created on the first call with the main window as parent, then reused.
  if (infoWindow_ == nullptr) {
    infoWindow_ = new TInfoWindow(&window_);
    infoWindow_->SetContext(InfoContextOf(program_));
  }
  infoWindow_->ShowPage(page);
}

}  // namespace kalvora
