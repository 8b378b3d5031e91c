// How worker threads get work done on the user-interface thread. IUiDispatcher queues a function
// for that thread (the GUI posts it to the toolkit's event loop; tests and batch mode use
// TQueuedUiDispatcher and pump it themselves). TUiCallGate adds the synchronous call the reader
// threads make, and lets the owner on the user-interface thread cut every pending and future call
// off at once, so destroying the owner never waits for an event loop that is not running.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace kalvora {

class IUiDispatcher {
 public:
  virtual ~IUiDispatcher() = default;
  // Queues fn to run on the user-interface thread, in order of posting; returns at once. Any thread.
  virtual void Post(std::function<void()> fn) = 0;
};

// A dispatcher whose queue the user-interface thread runs itself.
class TQueuedUiDispatcher final : public IUiDispatcher {
 public:
  void Post(std::function<void()> fn) override;
  // Runs what was queued before the call (what those functions queue waits for the next call);
  // returns how many ran.
  int ProcessPending();
  // Waits until something is queued or the timeout passes, then runs what is queued.
  int WaitAndProcess(std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> queue_;
};

// Shared (std::shared_ptr) by an owner on the user-interface thread and its worker threads.
class TUiCallGate : public std::enable_shared_from_this<TUiCallGate> {
 public:
  explicit TUiCallGate(IUiDispatcher& dispatcher) : dispatcher_(dispatcher) {}

  // Worker thread: runs fn on the user-interface thread and waits until it ran. Returns false,
  // without fn having run, once the gate is closed.
  bool RunSync(std::function<void()> fn);
  // Worker thread: runs start on the user-interface thread with a done function, and waits until
  // done has been called there, at once or from a later event (a question the user answers in a
  // window of the normal event loop, no nested one). False, without waiting further, once the gate
  // is closed; done may still be called then and does nothing.
  bool RunAndAwait(std::function<void(std::function<void()> done)> start);
  // Worker thread: queues fn without waiting; it does not run if the gate closes first.
  void Post(std::function<void()> fn);
  // User-interface thread: no queued function runs from now on and every waiting RunSync returns.
  void Close();
  // Any thread.
  [[nodiscard]] bool IsClosed() const;

 private:
  IUiDispatcher& dispatcher_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
};

}  // namespace kalvora
