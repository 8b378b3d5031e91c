// Closes descriptors on threads of its own. Closing the last hold on a file that a save replaced
// frees the old content, which can take long: where the file system discards freed blocks, each
// close waits for the device. Handed here, those waits overlap with the run's other work.
//
// At most a share of the open-file limit waits to be closed (see Descriptors.h); Add waits beyond
// that, so the run never holds many. Drain waits until every descriptor handed over is closed (the room they
// held is free again); the destructor drains. Add and Drain may be called from several threads.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace kalvora {

class TFileReleaser {
 public:
  TFileReleaser() = default;
  ~TFileReleaser();
  TFileReleaser(const TFileReleaser&) = delete;
  TFileReleaser& operator=(const TFileReleaser&) = delete;

  // Takes over fd and closes it soon; closes it at once when no thread can be started.
  void Add(int fd);
  void Drain();
  // Descriptors handed over and not yet closed.
  [[nodiscard]] bool Busy();

 private:
  static constexpr size_t kMostWaiting = 512;
  static constexpr size_t kThreads = 4;

  void Work();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> waiting_;
  size_t closing_ = 0;  // taken by a thread, not yet closed
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kalvora
