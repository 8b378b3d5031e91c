// The Info menu of the main window: the fourteen items of the core's table, the first on F1. The
// six page items open the information window (created on first use) at their page; the web items
// open their page in the browser. SetCaptions renews every caption in the loaded language.
#pragma once

#include <QObject>

class QMenu;
class QMenuBar;

namespace kalvora {

class TInfoWindow;
class TVexProgObj;

class TInfoMenu final : public QObject {
  Q_OBJECT

 public:
  // Appends the menu to the bar; the window is the parent of the information window.
  TInfoMenu(QMenuBar& bar, TVexProgObj& program, QWidget& window);

  void SetCaptions();
  void ShowPage(int page);
  [[nodiscard]] TInfoWindow* Window() const { return infoWindow_; }

 private:
  TVexProgObj& program_;
  QWidget& window_;
  QMenu* menu_ = nullptr;
  TInfoWindow* infoWindow_ = nullptr;
};

}  // namespace kalvora
