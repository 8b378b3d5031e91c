// Opens the window from its module, which lies beside the program (build tree) or in the
// program's library folder (installed); never from a path the environment or the arguments name.
#pragma once

namespace kalvora {

// Exit status of the window; 1 with a message when the module cannot be loaded.
int RunWindowModule(int argc, char** argv);

}  // namespace kalvora
