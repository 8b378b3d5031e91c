// The window as a module of its own: the program loads it only when it opens the window, so the
// headless modes never load the toolkit's libraries.
#include "gui/app/GuiMain.h"

extern "C" __attribute__((visibility("default"))) int KalvoraRunWindow(int argc, char** argv) {
  return kalvora::RunGui(argc, argv);
}
