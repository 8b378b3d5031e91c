/*
 * Runs a fixed set of worker threads over a deque of slots, each holding one job and a done flag.
 * Add appends a slot and wakes one worker. Workers claim slots in order through nextUnclaimed_,
 * process them outside the lock, and mark them done. TakeOldest always removes the front slot, so
 * results come out in the order the jobs went in. The taker is woken only once a batch of up to 32
 * slots at the front is done.
 */
#include "core/app/ConversionPool.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <utility>

#include "core/common/OpenFolders.h"
#include "core/engine/TextConverterObjects.h"

namespace kalvora {

TConversionPool::TConversionPool(size_t workers, size_t capacity, const TConversionOptions& options,
                                 TLossRule onLoss, const std::atomic<bool>* stop)
    : capacity_(capacity), options_(options), onLoss_(onLoss), stop_(stop) {
  threads_.reserve(workers);
  try {
    // If thread creation fails partway, the pool keeps the threads it has; only when none started
    // is the error rethrown.
    for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer threads than asked still do the work; none would leave it undone.
    if (threads_.empty()) throw;
  }
}

TConversionPool::~TConversionPool() {
  EndWorkers();
}

void TConversionPool::EndWorkers() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so a worker cannot miss it between its predicate check and its wait.
    closing_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

std::vector<std::unique_ptr<TPreparedJob>> TConversionPool::Close() {
  EndWorkers();
  std::vector<std::unique_ptr<TPreparedJob>> jobs;
  jobs.reserve(slots_.size());
  for (const std::unique_ptr<TSlot>& slot : slots_)
    jobs.push_back(slot->Done ? std::move(slot->Job) : nullptr);
  slots_.clear();
  nextUnclaimed_ = 0;
  return jobs;
}

void TConversionPool::Add(std::unique_ptr<TPreparedJob> job) {
  auto slot = std::make_unique<TSlot>();
  slot->Job = std::move(job);
  {
    std::lock_guard lock(mutex_);
    slots_.push_back(std::move(slot));
  }
  work_.notify_one();
}

bool TConversionPool::BatchDone() const {
  // Needs at least one slot. With 3 slots it checks indices 0 and 2; with 100 slots, indices 0 and
  // 31.
  const size_t last = std::min(kTakeBatch, slots_.size()) - 1;
  return slots_.front()->Done && slots_[last]->Done;
}

std::unique_ptr<TPreparedJob> TConversionPool::TakeOldest() {
  std::unique_lock lock(mutex_);
  if (!slots_.front()->Done) {
    // Woken for a batch, not for each file: a wake-up costs more than finishing a small file.
    takerWaits_ = true;
    done_.wait(lock, [this] { return BatchDone(); });
    takerWaits_ = false;
  }
  std::unique_ptr<TPreparedJob> job = std::move(slots_.front()->Job);
  slots_.pop_front();
  // Only done slots are taken, and a done slot was claimed, so nextUnclaimed_ is at least 1 here.
  --nextUnclaimed_;
  return job;
}

void TConversionPool::Work() {
  TOpenFolders folders;
  TTextConverterObj converter;
  converter.SetOptions(options_);
  converter.Stop = stop_;
  std::string scratch;
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [this] { return closing_ || nextUnclaimed_ < slots_.size(); });
    // Once closing_ is set a worker returns, even if unclaimed slots remain.
    if (closing_) return;
    // Slots stay where they are until taken, and only done ones are taken.
    TSlot& slot = *slots_[nextUnclaimed_++];
    lock.unlock();
    TPreparedJob& job = *slot.Job;
    // Checked before reading, so a job claimed after Stop is set is marked stopped without being
    // opened.
    if (stop_ != nullptr && stop_->load(std::memory_order_relaxed)) {
      job.Status = stfStopped;
    } else if (TConversionRun::Read(converter, onLoss_, job, scratch)) {
      TConversionRun::Write(converter, job);
    }
    lock.lock();
    slot.Done = true;
    // Notifies only while the taker is waiting and its batch is complete, so the taker is not
    // woken for every file.
    if (takerWaits_ && BatchDone()) done_.notify_one();
  }
}

}  // namespace kalvora
