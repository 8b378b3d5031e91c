// TBackgroundTask: the one pattern for slow work (folder searches, conversion runs). The work runs
// on a thread of its own over a private copy of its input; it asks its context whether to stop and
// hands results to the user-interface thread through the context, which posts them through a call
// gate: once the task is destroyed nothing posted runs any more and a waiting RunSync returns false.
// A stop request only asks: what the work posts before it ends still arrives (statuses of files
// already written). OnFinished runs on the user-interface thread after everything the work posted.
// Owners that empty their data while work runs check a generation of their own in what they post.
// Start, RequestStop, Running and the destructor: user-interface thread only; the context: the
// task's thread only.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "core/common/UiDispatcher.h"

namespace kalvora {

class TTaskContext {
 public:
  TTaskContext(std::shared_ptr<TUiCallGate> gate, std::shared_ptr<const std::atomic<bool>> stop)
      : gate_(std::move(gate)), stop_(std::move(stop)) {}

  [[nodiscard]] bool StopRequested() const { return stop_->load(std::memory_order_relaxed); }
  // Queues fn for the user-interface thread without waiting.
  void Post(std::function<void()> fn) const { gate_->Post(std::move(fn)); }
  // Runs fn on the user-interface thread and waits for it (a question to the user); false, with fn
  // not run, once the task is being destroyed.
  bool RunSync(std::function<void()> fn) const { return gate_->RunSync(std::move(fn)); }
  // Runs start on the user-interface thread and waits until it calls done (TUiCallGate).
  bool RunAndAwait(std::function<void(std::function<void()> done)> start) const {
    return gate_->RunAndAwait(std::move(start));
  }

 private:
  std::shared_ptr<TUiCallGate> gate_;
  std::shared_ptr<const std::atomic<bool>> stop_;
};

class TBackgroundTask {
 public:
  using TWork = std::function<void(const TTaskContext& AContext)>;

  explicit TBackgroundTask(IUiDispatcher& dispatcher);
  // Stops the work and joins its thread without waiting for the user-interface thread; what the
  // work still posts never runs.
  ~TBackgroundTask();
  TBackgroundTask(const TBackgroundTask&) = delete;
  TBackgroundTask& operator=(const TBackgroundTask&) = delete;

  // Starts work on a new thread; false (nothing started) while a previous work is running.
  bool Start(TWork work, std::function<void()> onFinished = {});
  // Asks the work to stop; it ends at its next check.
  void RequestStop();
  // True from Start until OnFinished has run.
  [[nodiscard]] bool Running() const { return running_; }

 private:
  void Finish();

  IUiDispatcher& dispatcher_;
  // Open while this object lives: carries the finishing call, which must run after a stop too.
  std::shared_ptr<TUiCallGate> life_;
  std::shared_ptr<TUiCallGate> gate_;  // the current work's posts
  std::shared_ptr<std::atomic<bool>> stop_;
  std::function<void()> onFinished_;
  std::thread thread_;
  bool running_ = false;
};

// Collects results on the task's thread and hands them to the user-interface thread in batches:
// when MaxCount are waiting or Interval has passed since the last hand-over (checked at Add and
// at Poll), and at Flush. At most MaxInFlight batches wait for the user-interface thread at a time:
// a worker that finds faster than that thread takes its batches waits (until the task is asked to
// stop), so the queue of the user-interface thread stays short and its other events keep running.
template <typename T>
class TBatchPoster {
 public:
  using TDeliver = std::function<void(std::vector<T>& ABatch)>;

  TBatchPoster(const TTaskContext& context, TDeliver deliver, size_t maxCount = 4096,
               std::chrono::milliseconds interval = std::chrono::milliseconds(100), int maxInFlight = 2)
      : context_(context),
        deliver_(std::move(deliver)),
        maxCount_(maxCount),
        interval_(interval),
        maxInFlight_(maxInFlight),
        flight_(std::make_shared<TFlight>()) {}
  ~TBatchPoster() { Flush(); }
  TBatchPoster(const TBatchPoster&) = delete;
  TBatchPoster& operator=(const TBatchPoster&) = delete;

  void Add(T value) {
    waiting_.push_back(std::move(value));
    if (waiting_.size() >= maxCount_ || Clock::now() - last_ >= interval_) Flush();
  }
  // Hands over what waits once Interval has passed; for workers that find little for long.
  void Poll() {
    if (!waiting_.empty() && Clock::now() - last_ >= interval_) Flush();
  }
  void Flush() {
    last_ = Clock::now();
    if (waiting_.empty()) return;
    WaitForRoom();
    {
      std::lock_guard lock(flight_->mutex);
      ++flight_->count;
    }
    // The token leaves the flight when the call ran or was dropped by a closed gate.
    auto token = std::shared_ptr<void>(nullptr, [flight = flight_](void*) {
      {
        std::lock_guard lock(flight->mutex);
        --flight->count;
      }
      flight->changed.notify_all();
    });
    context_.Post([deliver = deliver_, batch = std::move(waiting_), token = std::move(token)]() mutable {
      deliver(batch);
    });
    waiting_ = {};
    last_ = Clock::now();
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct TFlight {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
  };

  void WaitForRoom() {
    std::unique_lock lock(flight_->mutex);
    while (flight_->count >= maxInFlight_ && !context_.StopRequested())
      flight_->changed.wait_for(lock, std::chrono::milliseconds(5));
  }

  const TTaskContext& context_;
  TDeliver deliver_;
  size_t maxCount_;
  std::chrono::milliseconds interval_;
  int maxInFlight_;
  std::shared_ptr<TFlight> flight_;
  std::vector<T> waiting_;
  Clock::time_point last_ = Clock::now();
};

}  // namespace kalvora
