#include "core/common/UiDispatcher.h"

namespace kalvora {

void TQueuedUiDispatcher::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

int TQueuedUiDispatcher::ProcessPending() {
  // Only what is queued now: a worker that posts as fast as this thread runs its posts (one
  // waiting for each answer) would otherwise keep this call from ever returning.
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
  }
  for (std::function<void()>& fn : batch) fn();
  return static_cast<int>(batch.size());
}

int TQueuedUiDispatcher::WaitAndProcess(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    posted_.wait_for(lock, timeout, [this] { return !queue_.empty(); });
  }
  return ProcessPending();
}

bool TUiCallGate::RunSync(std::function<void()> fn) {
  struct TCall {
    bool done = false;
    bool ran = false;
  };
  auto call = std::make_shared<TCall>();
  dispatcher_.Post([self = shared_from_this(), call, fn = std::move(fn)] {
    // Close() runs on this thread too, so closed_ cannot change while fn runs.
    const bool run = !self->IsClosed();
    if (run) fn();
    {
      std::lock_guard lock(self->mutex_);
      call->done = true;
      call->ran = run;
    }
    self->changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call->done || closed_; });
  return call->ran;
}

bool TUiCallGate::RunAndAwait(std::function<void(std::function<void()> done)> start) {
  struct TCall {
    bool done = false;
  };
  auto call = std::make_shared<TCall>();
  dispatcher_.Post([self = shared_from_this(), call, start = std::move(start)] {
    if (self->IsClosed()) return;
    start([self, call] {
      {
        std::lock_guard lock(self->mutex_);
        call->done = true;
      }
      self->changed_.notify_all();
    });
  });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return call->done || closed_; });
  return call->done;
}

void TUiCallGate::Post(std::function<void()> fn) {
  dispatcher_.Post([self = shared_from_this(), fn = std::move(fn)] {
    if (!self->IsClosed()) fn();
  });
}

void TUiCallGate::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

bool TUiCallGate::IsClosed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

}  // namespace kalvora
