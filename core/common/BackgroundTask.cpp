/*
 * Runs one work at a time on a thread of its own. Start makes a fresh call gate and stop flag for
 * each run, and the work's thread posts Finish through the long-lived gate life_. Finish then
 * joins the thread and calls the owner's callback on the user-interface thread.
 */
#include "core/common/BackgroundTask.h"

namespace kalvora {

TBackgroundTask::TBackgroundTask(IUiDispatcher& dispatcher)
    : dispatcher_(dispatcher), life_(std::make_shared<TUiCallGate>(dispatcher)) {}

// Both gates are closed before the join, so a work blocked in RunSync returns false and the join
// never waits for the user-interface thread.
TBackgroundTask::~TBackgroundTask() {
  life_->Close();
  if (gate_) gate_->Close();
  if (stop_) stop_->store(true);
  if (thread_.joinable()) thread_.join();
}

bool TBackgroundTask::Start(TWork work, std::function<void()> onFinished) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  gate_ = std::make_shared<TUiCallGate>(dispatcher_);
  stop_ = std::make_shared<std::atomic<bool>>(false);
  onFinished_ = std::move(onFinished);
  running_ = true;
  thread_ = std::thread([this, work = std::move(work), life = life_, context = TTaskContext(gate_, stop_)] {
    work(context);
    // Finish goes through life_ rather than the work's gate, so it still runs after a stop. The
    // captured copy keeps that gate alive for this post.
    life->Post([this] { Finish(); });
  });
  return true;
}

void TBackgroundTask::RequestStop() {
  if (!running_) return;
  stop_->store(true);
}

void TBackgroundTask::Finish() {
  // Posting Finish is the thread's last step, so this join returns promptly.
  if (thread_.joinable()) thread_.join();
  running_ = false;
  // The finishing call may start the next work, which replaces onFinished_: run it from a copy.
  const std::function<void()> onFinished = std::move(onFinished_);
  onFinished_ = nullptr;
  if (onFinished) onFinished();
}

}  // namespace kalvora
