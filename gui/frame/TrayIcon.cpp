/*
 * Gives the main window a tray icon with an Open/Exit menu. Through an event filter on the window,
 * it turns minimizing and closing into hiding when the program's tray options ask for it. When no
 * option wants a tray or the desktop has none, icon_ stays null and no filter is installed, so the
 * window minimizes and closes as usual. The object is the window's child and is deleted with it.
 */
#include "gui/frame/TrayIcon.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "core/base/TextNumbers.h"
#include "core/frame/ProgramObject.h"
#include "gui/common/QtText.h"

namespace kalvora {

TTrayIcon::TTrayIcon(QWidget& window, const TVexProgObj& program, bool trayAvailable)
    : QObject(&window), window_(window), program_(program) {
  const bool wanted = program.TrayMinimizeToTrayIcon || program.TrayCloseToTrayIcon ||
                      program.EnableParameterTray() || program.TrayIconAlwaysVisible;
  if (!wanted || !trayAvailable) return;
  icon_ = new QSystemTrayIcon(window.windowIcon(), this);
  auto* menu = new QMenu(&window);
  menu->setObjectName("tray_menu");
  open_ = menu->addAction(QString(), this, &TTrayIcon::Restore);
  open_->setObjectName("tray_open");
  menu->addSeparator();
  exit_ = menu->addAction(QString(), this, &TTrayIcon::Exit);
  exit_->setObjectName("tray_exit");
  icon_->setContextMenu(menu);
  connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) Restore();
  });
  window.installEventFilter(this);
  SetCaptions();
  // A program started in the tray shows the icon at once, which makes KeepsWindowHidden true.
  if (program.TrayIconAlwaysVisible || program.StartedInTray()) icon_->show();
}

bool TTrayIcon::IconVisible() const {
  return icon_ != nullptr && icon_->isVisible();
}

bool TTrayIcon::KeepsWindowHidden() const {
  return program_.StartedInTray() && IconVisible();
}

void TTrayIcon::Restore() {
  // Only the minimized flag is cleared, so a maximized window comes back maximized.
  window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window_.show();
  window_.raise();
  window_.activateWindow();
  if (icon_ != nullptr && !program_.TrayIconAlwaysVisible) icon_->hide();
}

void TTrayIcon::Exit() {
  // Stays set: a close the window puts off (a run still ending) must not go into the tray.
  reallyClose_ = true;
  window_.close();
}

void TTrayIcon::SetCaptions() {
  if (icon_ == nullptr) return;
  icon_->setToolTip(ToQString(program_.ProgName()));
  open_->setText(TxtQ(kTxtOpen));
  exit_->setText(TxtQ(kTxtExit));
}

void TTrayIcon::HideToTray() {
  icon_->show();
  window_.hide();
}

bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_ || icon_ == nullptr) return false;
  if (event->type() == QEvent::WindowStateChange && program_.TrayMinimizeToTrayIcon &&
      window_.isMinimized()) {
    // Hiding inside the state change confuses some window managers; a moment later it does not.
    QTimer::singleShot(0, this, [this] {
      if (window_.isMinimized()) HideToTray();
    });
    // Returning false lets the window handle the state change as usual; only the hiding is put
    // off.
    return false;
  }
  if (event->type() == QEvent::Close && program_.TrayCloseToTrayIcon && !reallyClose_) {
    // The close event is ignored and the filter returns true, so the window is only hidden; once
    // Exit has set reallyClose_, the close goes through.
    event->ignore();
    HideToTray();
    return true;
  }
  return false;
}

}  // namespace kalvora
