/*
 * Starts the graphical program: it stops at once without a display, then creates the application
 * and main window and gives the program object a single-instance check that builds a
 * TInstanceManager on demand. It then maximises the window if needed, shows the splash and the
 * window, and runs the event loop.
 */
#include "gui/app/GuiMain.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

#include "core/common/Types.h"
#include "gui/app/MainWindow.h"
#include "gui/frame/InstanceManager.h"
#include "gui/frame/SplashScreen.h"

namespace kalvora {
namespace {

bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  // QT_QPA_PLATFORM also counts, so a platform chosen explicitly can start without a display
  // variable.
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
  QApplication::setWindowIcon(QIcon::fromTheme("kalvora", QIcon(":/icons/256x256/kalvora.png")));
  TMainWindow window;
  TVexProgObj& program = window.Controller().Program();
  // Used only when the program allows a single instance.
  program.CheckOtherInstance = [&window, &program](const TStrArray& arguments) {
    // Allocated with the window as its last argument and not deleted here, so its callbacks stay
    // reachable after the check returns.
    auto* guard = new TInstanceManager(program.ProgID, {}, &window);
    guard->Callbacks.OnArguments = [&program](const TStrArray& handedOver, bool batch) {
      program.ReceiveInstanceArguments(handedOver, batch);
    };
    guard->Callbacks.OnActivate = [&window, &program] {
      // In batch mode a second start does not raise the window.
      if (!program.BatchMode()) window.BringToFront();
    };
    return guard->CheckOtherInstance(arguments);
  };
  // A false FormCreate ends the program with exit code 0 before any window is shown.
  if (!window.FormCreate(TStrArray(argv + 1, argv + argc))) return 0;
  if (program.EnableAutoMaximizeIfProgIsTooBigForScreen) program.AutoMaximize();
  if (program.ShowsSplashScreen())
    TSplashScreen::ShowSplashScreen(program.Language(), program.SplashScreenDuration);
  if (!window.StartsInTray()) window.show();
  return QApplication::exec();
}

}  // namespace kalvora
