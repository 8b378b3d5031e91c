#include "core/app/OpenWithDefaultApp.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

extern char** environ;

namespace kalvora {

namespace {

// Children started earlier that have not been reaped yet.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinishedChildren() {
  std::vector<pid_t>& children = Children();
  std::erase_if(children, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool OpenWithDefaultApp(const std::string& path) {
  ReapFinishedChildren();
  // "--" is not understood by xdg-open; a path that starts with "-" is made relative instead.
  const std::string argument = !path.empty() && path.front() == '-' ? "./" + path : path;
  std::string program = "xdg-open";
  std::vector<char*> argv = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  Children().push_back(pid);
  return true;
}

}  // namespace kalvora
