// TConversionTask: a conversion run in the background. It takes a snapshot of the plan; its thread
// owns a text converter set to the plan's options and a TConversionRun (ConversionRun.h), and never
// touches the file list: every event goes to the user-interface thread carrying the job, whose item
// id finds the row whatever was sorted or removed meanwhile. Events keep the order in which the run
// produces them and may arrive in batches.
//
// For each job: no target gives status 5, a refusal of the plan status 6 before anything is
// touched; with AskBeforeOverwrite a missing source gives 4 before
// any question, and an existing target other than the source is replaced only when
// OnConfirmOverwrite, asked on the user-interface thread while the worker waits, says yes (else 6).
// A dry run detects each file, counts in memory the characters its target encoding cannot hold
// (the job's Loss), and reports it through OnPlanned (or a status when it would not be converted)
// and writes nothing.
//
// Cancel stops at once, even inside a large file: the file in hand is rolled back between the
// pieces of its save and gets no status, like the jobs not begun; the pending group is still stored
// and reported. Destroying the task during a run stops it the same way but rolls the pending
// group back instead (no temporary file stays, nothing more is reported) and joins the thread.
//
// With the plan's Workers above 1, and no question to ask, a pool of threads reads and writes the
// files ahead (ConversionPool.h) while the task's thread stores them in list order: statuses and
// their order, groups, syncs and post-actions are those of one worker. A new file in a folder the
// run made, whose paths no earlier job of the window uses, is stored by the worker that wrote it,
// since then no order can tell; the task's thread still reports it in its turn. A cancel drops the
// files made ahead and not yet stored, like the jobs not begun, and reports those already stored.
//
// User-interface thread only; the events run there. An event must not destroy the task, except
// OnFinished.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/app/RunPlan.h"
#include "core/common/BackgroundTask.h"
#include "core/common/UiDispatcher.h"

namespace kalvora {

class TConversionTask {
 public:
  explicit TConversionTask(IUiDispatcher& dispatcher);
  TConversionTask(const TConversionTask&) = delete;
  TConversionTask& operator=(const TConversionTask&) = delete;

  // The job is begun (the progress dialog's current files).
  std::function<void(const TConversionJob& AJob)> OnFileStarted;
  // May the existing target be replaced? The handler calls AAnswer, at once or once the user has
  // answered; the worker waits for it. Without a handler the target is not replaced.
  using TOverwriteAnswer = std::function<void(bool AReplace)>;
  std::function<void(const std::string& ATarget, TOverwriteAnswer AAnswer)> OnConfirmOverwrite;
  // The final status of a job, once its target is safely stored or the job failed or was skipped;
  // a stored job's Loss tells the characters its target encoding could not hold.
  std::function<void(const TConversionJob& AJob, int32_t AStatus)> OnStatus;
  // A converted file to open (the job's OpenTarget).
  std::function<void(const std::string& APath)> OnOpenFile;
  // Dry run: the job would be converted; what its source was detected as. Its Loss tells the
  // characters the conversion would lose.
  std::function<void(const TConversionJob& AJob, uint32_t ACodePage, bool ABom, uint32_t ALineBreak)>
      OnPlanned;
  // After every other event of the run; ACanceled when it stopped before its last job.
  std::function<void(bool ACanceled)> OnFinished;

  // Starts the run; false (nothing started) while a run is going on.
  bool Start(TRunPlan plan);
  void Cancel();
  [[nodiscard]] bool Running() const { return task_.Running(); }

 private:
  class TWorker;

  std::shared_ptr<std::atomic<bool>> cancel_;
  bool canceled_ = false;  // the outcome of the last run, posted by its worker
  // Last, so that it stops the worker before anything the worker's events use goes.
  TBackgroundTask task_;
};

}  // namespace kalvora
