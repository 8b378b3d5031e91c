/*
 * Opens an address with the default application. When that fails, it shows a warning box that
 * contains the address, with text the user can select and copy.
 */
#include "gui/frame/WebPageOpener.h"

#include <QMessageBox>

#include "core/app/OpenWithDefaultApp.h"
#include "core/base/TextNumbers.h"
#include "gui/common/QtText.h"

namespace kalvora {

void OpenWebPage(QWidget* parent, const std::string& address) {
  if (OpenWithDefaultApp(address)) return;
  QMessageBox box(QMessageBox::Warning, TxtQ(kTxtWarning),
                  "The web browser could not be started (xdg-open of the package xdg-utils is missing). "
                  "The page is:\n\n" +
                      ToQString(address),
                  QMessageBox::Ok, parent);
  box.setObjectName("mb_webpage");
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  box.exec();
}

}  // namespace kalvora
