#include "core/app/BatchMode.h"

#include <algorithm>
#include <csignal>
#include <utility>

#include "core/app/BatchReport.h"
#include "core/app/MainWindowCore.h"
#include "core/common/UiDispatcher.h"

namespace kalvora {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) {
  interrupted = 1;
}

// Catches SIGINT and SIGTERM while it lives, so a run can stop between files.
class TInterruptGuard {
 public:
  TInterruptGuard() {
    interrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A second signal ends the program at once, as the user then insists.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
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
  return std::any_of(arguments.begin(), arguments.end(),
                     [](const std::string& argument) { return argument == "-batch" || argument == "-cl"; });
}

int RunBatchMode(const TStrArray& arguments, std::FILE* out, std::FILE* err, TEnvironment environment) {
  const TInterruptGuard guard;
  TBatchReport report(out, err);
  report.Interrupt = &interrupted;
  {
    // Batch mode starts no reader; the folder searches post to this dispatcher, which the batch
    // handler pumps until they ended.
    TQueuedUiDispatcher dispatcher;
    TMainWindowCore core(dispatcher, std::move(environment));
    core.BatchReport = &report;
    core.BatchDispatcher = &dispatcher;
    core.FormCreate(arguments);
  }
  report.PrintSummary();
  return report.ExitStatus();
}

}  // namespace kalvora
