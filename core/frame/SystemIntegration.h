// What the system-integration page switches on and off for the current user: the program offered
// for text files and owning its settings files, the start with the session, the desktop shortcut.
// The state is read from the files themselves, so the page shows what another instance or the
// user changed too. Everything lives in the user's home; no administrator rights are needed.
#pragma once

#include <string>

#include "core/common/Environment.h"
#include "core/frame/FileAssociation.h"

namespace kalvora {

enum class TIntegration { FileAssociation, AutoStart, DesktopShortcut };

class TSystemIntegration {
 public:
  // program: the program file the entries start.
  TSystemIntegration(TEnvironment environment, std::string program, TToolRunner run = RunToolIfPresent);

  [[nodiscard]] bool IsOn(TIntegration integration) const;
  // True when the files now match the wish.
  bool Switch(TIntegration integration, bool on);

 private:
  TEnvironment environment_;
  std::string program_;
  TToolRunner run_;
};

// The program file of the running process: "kalvora" in its application folder.
std::string RunningProgramFile(const TEnvironment& environment);

}  // namespace kalvora
