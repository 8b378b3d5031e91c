// The tray icon of the main window, created when one of the program object's tray options asks
// for it and the desktop has a tray. Its menu holds "Open" and "Exit"; a click on the icon opens
// the window too. With minimize-to-tray a minimized window goes into the tray; with close-to-tray
// closing hides the window until Exit. Without a tray nothing is created and the window behaves
// as if the options were off, so it can never disappear for good.
#pragma once

#include <QObject>

class QAction;
class QSystemTrayIcon;
class QWidget;

namespace kalvora {

class TVexProgObj;

class TTrayIcon final : public QObject {
  Q_OBJECT

 public:
  // trayAvailable is the desktop's answer; tests pass their own.
  TTrayIcon(QWidget& window, const TVexProgObj& program, bool trayAvailable);

  [[nodiscard]] bool Exists() const { return icon_ != nullptr; }
  [[nodiscard]] bool IconVisible() const;
  // Started with "-tray" and an icon to come back through: the window stays hidden.
  [[nodiscard]] bool KeepsWindowHidden() const;
  // "Open": the window normal, shown and in front; the icon hidden unless always visible.
  void Restore();
  // "Exit": the window really closes.
  void Exit();
  void SetCaptions();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void HideToTray();

  QWidget& window_;
  const TVexProgObj& program_;
  QSystemTrayIcon* icon_ = nullptr;
  QAction* open_ = nullptr;
  QAction* exit_ = nullptr;
  bool reallyClose_ = false;
};

}  // namespace kalvora
