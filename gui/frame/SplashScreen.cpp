/*
 * Shows a splash picture in a borderless top-level window and closes it after the given duration
 * or at a click. A function-local QPointer holds the one open window. The window deletes itself on
 * close, so the pointer then turns null and the next ShowSplashScreen builds a new window; while
 * one is open, that window is only shown again and returned.
 */
#include "gui/frame/SplashScreen.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/Languages.h"

namespace kalvora {
namespace {

constexpr int kTicks = 5;

QPointer<TSplashScreen>& Open() {
  static QPointer<TSplashScreen> open;
  return open;
}

}  // namespace

TSplashScreen* TSplashScreen::ShowSplashScreen(int language, int durationMs) {
  if (Open() == nullptr) Open() = new TSplashScreen(language, durationMs);
  Open()->show();
  return Open();
}

TSplashScreen* TSplashScreen::Current() {
  return Open();
}

TSplashScreen::TSplashScreen(int language, int durationMs)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("splash_screen");
  setAttribute(Qt::WA_DeleteOnClose);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  // langNumDE picks the German picture and any other language the English one; a picture that
  // fails to load falls back to the English file.
  QPixmap picture(language == langNumDE ? ":/splash/splash-de.png" : ":/splash/splash-en.png");
  if (picture.isNull()) picture.load(":/splash/splash-en.png");
  image_ = new QLabel(this);
  image_->setObjectName("SplashImage");
  image_->setPixmap(picture);
  image_->setCursor(Qt::PointingHandCursor);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(image_);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  timer_ = new QTimer(this);
  // Five ticks make up the duration, so 3000 ms gives 600 ms per tick; a duration under five
  // milliseconds still gets a 1 ms interval.
  timer_->setInterval(std::max(1, durationMs / kTicks));
  connect(timer_, &QTimer::timeout, this, &TSplashScreen::Tick);
  timer_->start();
}

void TSplashScreen::Tick() {
  if (++ticks_ >= kTicks) close();
}

void TSplashScreen::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  close();
}

}  // namespace kalvora
