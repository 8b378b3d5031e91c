// Runs the built kalvora program as a child process in a folder of the test's choice, with
// XDG_CONFIG_HOME and HOME pointed into that folder and the C locale, and collects its exit status,
// standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kalvora::test {

struct KalvoraResult {
  int ExitStatus = -1;  // -1 when it did not end normally
  std::string Out;
  std::string Err;
};

inline std::vector<std::string> KalvoraEnvironment(const std::string& home) {
  return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "LANG=C", "LC_ALL=C",
          "PATH=/usr/local/bin:/usr/bin:/bin"};
}

// Starts the program; stdout goes to outFd when it is not -1, else to a file that Wait reads. The
// captured streams live outside the folder, so a run over the folder never sees them.
class KalvoraProcess {
 public:
  KalvoraProcess(const std::string& folder, const std::vector<std::string>& arguments, int outFd = -1)
      : outFd_(CaptureFile()), errFd_(CaptureFile()) {
    std::vector<std::string> words = {KALVORA_BINARY};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = KalvoraEnvironment(folder);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, outFd >= 0 ? outFd : outFd_, 1);
    posix_spawn_file_actions_adddup2(&actions, errFd_, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~KalvoraProcess() {
    if (pid_ > 0) Wait();
    close(outFd_);
    close(errFd_);
  }
  KalvoraProcess(const KalvoraProcess&) = delete;
  KalvoraProcess& operator=(const KalvoraProcess&) = delete;

  [[nodiscard]] pid_t Pid() const { return pid_; }

  KalvoraResult Wait() {
    KalvoraResult result;
    int status = 0;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status))
      result.ExitStatus = WEXITSTATUS(status);
    pid_ = -1;
    result.Out = ReadAll(outFd_);
    result.Err = ReadAll(errFd_);
    return result;
  }

 private:
  static int CaptureFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvora-stream-XXXXXX").string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) unlink(pattern.c_str());
    return fd;
  }
  static std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (off_t at = 0;;) {
      const ssize_t n = pread(fd, buffer, sizeof buffer, at);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
      at += n;
    }
    return text;
  }

  int outFd_;
  int errFd_;
  pid_t pid_ = -1;
};

inline KalvoraResult RunKalvora(const std::string& folder, const std::vector<std::string>& arguments) {
  return KalvoraProcess(folder, arguments).Wait();
}

}  // namespace kalvora::test
