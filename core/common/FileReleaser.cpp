/*
 * Queues descriptors under one mutex and closes them on up to kThreads threads that Add starts as
 * needed. One condition variable signals every change to the queue or to closing_.
 */
#include "core/common/FileReleaser.h"

#include <unistd.h>

#include <system_error>

#include "core/common/Descriptors.h"

namespace kalvora {

TFileReleaser::~TFileReleaser() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  // The threads close what still waits before they end.
  for (std::thread& thread : threads_) thread.join();
}

void TFileReleaser::Add(int fd) {
  std::unique_lock lock(mutex_);
  // A thread is started while the queue holds at least one descriptor per thread: the first Add,
  // with 0 of each, starts one.
  if (threads_.size() < kThreads && waiting_.size() >= threads_.size()) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // With no thread at all, nothing would ever close fd, so it is closed here, outside the
      // lock.
      if (threads_.empty()) {
        lock.unlock();
        close(fd);
        return;
      }
    }
  }
  const size_t most = DescriptorShare(kMostWaiting);
  changed_.wait(lock, [this, most] { return waiting_.size() < most; });
  waiting_.push_back(fd);
  changed_.notify_all();
}

void TFileReleaser::Drain() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return waiting_.empty() && closing_ == 0; });
}

bool TFileReleaser::Busy() {
  std::lock_guard lock(mutex_);
  return !waiting_.empty() || closing_ != 0;
}

void TFileReleaser::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (waiting_.empty()) return;
    const int fd = waiting_.front();
    waiting_.pop_front();
    // Counted until closed, so Drain and Busy do not report idle while a close runs outside the
    // lock.
    ++closing_;
    lock.unlock();
    close(fd);
    lock.lock();
    --closing_;
    changed_.notify_all();
  }
}

}  // namespace kalvora
