// The window's entry: the Qt application, the main window, the event loop.
#pragma once

namespace kalvora {

// Exit status of the program; 1 without a display.
int RunGui(int argc, char** argv);

}  // namespace kalvora
