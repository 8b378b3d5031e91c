#include "core/app/BatchMode.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <exception>
#include <utility>

#include "core/app/BatchReport.h"
#include "core/app/BatchRun.h"
#include "core/frame/CommandLine.h"

namespace kalvora {

namespace {

// Any thread may take the signal (the conversion runs on a worker), so the flag is an atomic one;
// a lock-free atomic is as safe in a signal handler as a sig_atomic_t.
std::atomic<int> interrupted{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnInterrupt(int) {
  interrupted.store(1, std::memory_order_relaxed);
}

// Catches SIGINT and SIGTERM while it lives, so a run can stop and clean up.
class TInterruptGuard {
 public:
  TInterruptGuard() {
    interrupted.store(0);
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // Further signals only repeat the request: the run is already stopping, and ending the
    // program now would leave temporary files behind.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~TInterruptGuard() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }
  TInterruptGuard(const TInterruptGuard&) = delete;
  TInterruptGuard& operator=(const TInterruptGuard&) = delete;

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

}  // namespace

bool IsBatchCommandLine(const TStrArray& arguments) {
  const auto keys = arguments.begin() + static_cast<std::ptrdiff_t>(KeyArgumentCount(arguments));
  return std::any_of(arguments.begin(), keys,
                     [](const std::string& argument) { return argument == "-batch" || argument == "-cl"; });
}

int RunBatchMode(const TStrArray& arguments, std::FILE* out, std::FILE* err, TEnvironment environment) {
  const TInterruptGuard guard;
  TBatchReport report(out, err);
  report.Interrupt = &interrupted;
  try {
    TBatchRun run(report, std::move(environment));
    run.Run(arguments);
  } catch (const std::exception& error) {
    // Files are reported one by one by the run; what escapes it stopped the run as a whole.
    report.RunFailed(error.what());
  }
  report.PrintSummary();
  return report.ExitStatus();
}

}  // namespace kalvora
