#include "core/common/BackgroundTask.h"

namespace kalvora {

TBackgroundTask::TBackgroundTask(IUiDispatcher& dispatcher)
    : dispatcher_(dispatcher), life_(std::make_shared<TUiCallGate>(dispatcher)) {}

TBackgroundTask::~TBackgroundTask() {
  // The stop first: work that a closing gate releases from RunSync must find it set.
  if (stop_) stop_->store(true);
  life_->Close();
  if (gate_) gate_->Close();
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
    life->Post([this] { Finish(); });
  });
  return true;
}

void TBackgroundTask::RequestStop() {
  if (!running_) return;
  stop_->store(true);
}

void TBackgroundTask::Finish() {
  if (thread_.joinable()) thread_.join();
  running_ = false;
  // Taken out first: the handler may start the next work, which sets a new one, or destroy this.
  const std::function<void()> finished = std::move(onFinished_);
  onFinished_ = nullptr;
  if (finished) finished();
}

}  // namespace kalvora
