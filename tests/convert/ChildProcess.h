// Runs a piece of a test in a forked child, for what only a whole process can change: its user,
// its resource limits, its mount namespace. The body must not use test assertions (they would be
// lost with the child); it reports through its return value (0 to 125).
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace kalvora::test {

inline constexpr int kChildCannotSwitchUser = 126;
inline constexpr int kChildDiedBySignal = -1;

inline int RunInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return kChildDiedBySignal;
  return WIFEXITED(status) ? WEXITSTATUS(status) : kChildDiedBySignal;
}

// As root the body runs as the user nobody (root passes every permission test); as any other
// user it runs as that user.
inline int RunUnprivileged(const std::function<int()>& body) {
  return RunInChild([&] {
    if (geteuid() == 0) {
      const passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
          setuid(nobody->pw_uid) != 0)
        return kChildCannotSwitchUser;
    }
    return body();
  });
}

}  // namespace kalvora::test
