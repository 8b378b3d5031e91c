// TConversionPool: worker threads that read and write the files of one run side by side, each with
// a converter and buffers of its own (TConversionRun::Read and Write). Jobs come out in the order
// they went in, whatever order the workers finish them in. At most Capacity jobs are in the pool at
// a time (waiting, in hand, or done and not yet taken): a done job holds its temporary file (a new
// file with its descriptor), not its text, so memory stays that of the workers. A job that a worker finds
// after Stop was set is handed back unread with status stfStopped.
//
// Destroying the pool lets each worker end the file it has in hand, joins them and drops every
// job not taken; their temporary files go with them. Add, TakeOldest and the destructor: one
// thread (the run's).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/app/ConversionRun.h"
#include "core/engine/ConversionOptions.h"

namespace kalvora {

class TConversionPool {
 public:
  TConversionPool(size_t workers, size_t capacity, const TConversionOptions& options, TLossRule onLoss,
                  const std::atomic<bool>* stop);
  ~TConversionPool();
  TConversionPool(const TConversionPool&) = delete;
  TConversionPool& operator=(const TConversionPool&) = delete;

  [[nodiscard]] size_t Capacity() const { return capacity_; }
  [[nodiscard]] size_t Count() const { return slots_.size(); }
  // Only while Count() is below Capacity().
  void Add(std::unique_ptr<TPreparedJob> job);
  // Waits until the oldest job is done and hands it over; only while Count() is not 0.
  [[nodiscard]] std::unique_ptr<TPreparedJob> TakeOldest();
  // Ends the workers (each ends the file in hand) and hands over every job in the pool, oldest
  // first: null for a job no worker finished. The pool takes no further jobs.
  [[nodiscard]] std::vector<std::unique_ptr<TPreparedJob>> Close();

 private:
  struct TSlot {
    std::unique_ptr<TPreparedJob> Job;
    bool Done = false;
  };

  void Work();
  void EndWorkers();
  // The oldest job is done, and so is the batch behind it (or every job, when fewer are left).
  [[nodiscard]] bool BatchDone() const;

  static constexpr size_t kTakeBatch = 32;

  const size_t capacity_;
  const TConversionOptions options_;
  const TLossRule onLoss_;
  const std::atomic<bool>* stop_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable done_;
  std::deque<std::unique_ptr<TSlot>> slots_;
  size_t nextUnclaimed_ = 0;  // index into slots_ of the first job no worker took
  bool closing_ = false;
  bool takerWaits_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kalvora
