/*
 * Runs a function in a forked child process and returns the string it produces through a pipe.
 * When the tests run as root, the child first switches to the user nobody. The parent reads until
 * the child closes the pipe, then waits for it. A failed pipe or fork, a failed privilege drop, an
 * incomplete write or a nonzero exit status all yield std::nullopt.
 */
#include "tests/support/RunAsNobody.h"

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace kalvora::test {
namespace {

// If the process is not root, it keeps the current user. Groups and group id must change before
// setuid, because afterwards the process may no longer change them; the final check confirms root
// is really gone.
bool DropRoot() {
  if (geteuid() != 0) return true;
  const passwd* nobody = getpwnam("nobody");
  // 65534 is used when the password database has no "nobody" entry.
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
  return setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && geteuid() != 0;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t count = write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried; a write of zero bytes counts as failure.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

}  // namespace

std::optional<std::string> RunAsNobody(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return std::nullopt;
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return std::nullopt;
  }
  if (child == 0) {
    close(channel[0]);
    const bool ok = DropRoot() && WriteAll(channel[1], body());
    // _exit skips the exit handlers and stdio flushing inherited from the parent.
    _exit(ok ? 0 : 1);
  }
  // Closing the write end lets read see end-of-file once the child exits.
  close(channel[1]);
  std::string answer;
  char chunk[4096];
  // The whole answer is read before waitpid, so a large answer cannot fill the pipe and block the
  // child forever.
  for (;;) {
    const ssize_t count = read(channel[0], chunk, sizeof chunk);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    answer.append(chunk, static_cast<size_t>(count));
  }
  close(channel[0]);
  int status = 0;
  // waitpid is retried when a signal interrupts it.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

}  // namespace kalvora::test
