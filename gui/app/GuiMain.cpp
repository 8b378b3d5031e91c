#include "gui/app/GuiMain.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "core/common/Types.h"
#include "gui/app/MainWindow.h"

namespace kalvora {
namespace {

bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

}  // namespace

int RunGui(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fputs(
        "kalvora: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); -batch converts without one\n",
        stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Kalvora");
  QApplication::setDesktopFileName("kalvora");
  TMainWindow window;
  if (!window.FormCreate(TStrArray(argv + 1, argv + argc))) return 0;
  window.show();
  return QApplication::exec();
}

}  // namespace kalvora
