// The splash window: a borderless picture above all other windows, centred on the screen, closed
// by the fifth tick of its timer (a fifth of the duration each) or at once by a click. Only one is
// open at a time; it frees itself when closed and never blocks.
#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace kalvora {

class TSplashScreen final : public QWidget {
  Q_OBJECT

 public:
  // Shows the German picture for language 1, else the English one; an open splash window is reused.
  static TSplashScreen* ShowSplashScreen(int language, int durationMs);
  static TSplashScreen* Current();

  [[nodiscard]] int Ticks() const { return ticks_; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TSplashScreen(int language, int durationMs);
  void Tick();

  QLabel* image_ = nullptr;  // "SplashImage"
  QTimer* timer_ = nullptr;
  int ticks_ = 0;
};

}  // namespace kalvora
