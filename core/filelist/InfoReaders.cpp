/*
 * Runs the file list's text, attribute and check-sum readers. StartReading picks pending items,
 * appending empty records where needed, and starts a thread on Run with its own work list and the
 * current generation. Run reads each file and delivers batches through the gate's synchronous call
 * to Deliver, which finds each item by id and fills its record. Run then posts Finish, which joins
 * the thread and restarts it over all items when another start was asked for meanwhile.
 */
#include "core/filelist/InfoReaders.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/base/TextTable.h"
#include "core/engine/TextInfo.h"

namespace kalvora {

struct TInfoReaders::TResult {
  TItemId Id = kNoItem;
  int32_t Index = 0;
  TTextInfo Text;
  std::string Link;
  std::unique_ptr<TCheckSumDigests> Digests;  // check sums only
  TCheckSumSlots Computed = 0;
};

namespace {

// Results are delivered at most every 1.5 s while a thread runs.
constexpr auto kDeliveryInterval = std::chrono::milliseconds(1500);

bool HasReader(TInfoKind kind) {
  // Only kinds below ikReaderCount have a reader thread.
  return kind >= 0 && kind < ikReaderCount;
}

int32_t& IndexOf(TFileListViewItem& item, TInfoKind kind) {
  // Every kind other than text and attributes maps to the check-sum index.
  return kind == ikText         ? item.TextInfoIndex
         : kind == ikAttributes ? item.AttributeInfoIndex
                                : item.CheckSumInfoIndex;
}

}  // namespace

const std::string& ReaderName(TInfoKind kind) {
  // Indexed by kind; a kind out of range uses text number 0.
  static constexpr int kTextNumbers[ikReaderCount] = {463, 105, 100};
  return Txt(kind >= 0 && kind < ikReaderCount ? kTextNumbers[kind] : 0);
}

TInfoReaders::TInfoReaders(TFileListViewItems& items, TFileListInfoArrays& infos, IUiDispatcher* dispatcher)
    : items_(items),
      infos_(infos),
      gate_(dispatcher ? std::make_shared<TUiCallGate>(*dispatcher) : nullptr),
      sharedGeneration_(std::make_shared<std::atomic<uint32_t>>(0)) {}

TInfoReaders::~TInfoReaders() {
  // The gate is closed first, so a thread sees IsClosed or a failing RunSync and returns, and the
  // joins below do not wait on the user-interface thread.
  if (gate_) gate_->Close();
  for (TState& state : state_)
    if (state.thread.joinable()) state.thread.join();
}

bool TInfoReaders::AnyRunning() const {
  return std::any_of(state_.begin(), state_.end(), [](const TState& state) { return state.running; });
}

void TInfoReaders::ListEmptied() {
  // Threads only compare the value, so relaxed ordering is enough for them to stop early.
  ++generation_;
  sharedGeneration_->store(generation_, std::memory_order_relaxed);
}

void TInfoReaders::StartReading(TInfoKind kind, bool allItems) {
  if (!gate_ || !HasReader(kind)) return;
  TState& state = state_[kind];
  // An empty list drops a pending rerun.
  if (items_.empty()) {
    state.runAgain = false;
    return;
  }
  if (state.running) {
    state.runAgain = true;
    return;
  }
  // The check-sum reader runs only when some slot is requested.
  const TCheckSumSlots slots = kind == ikCheckSums && RequestedCheckSums ? RequestedCheckSums() : 0;
  if (kind == ikCheckSums && slots == 0) return;
  TFileListViewThreadFileList work =
      kind == ikCheckSums ? ChooseCheckSumWork(allItems, slots) : ChooseWork(kind, allItems);
  if (work.empty()) return;
  state.running = true;
  // The thread holds its own references to the gate and the shared generation.
  state.thread = std::thread(&TInfoReaders::Run, this, gate_, sharedGeneration_, kind, std::move(work),
                             generation_, slots);
}

TFileListViewThreadFileList TInfoReaders::ChooseWork(TInfoKind kind, bool allItems) {
  const auto done = [&](int32_t index) {
    return kind == ikText ? infos_.Text[index].Done : infos_.Attribute[index].Done;
  };
  const int32_t count = static_cast<int32_t>(items_.size());
  // Without allItems, scans from the last item back to the first done record. For example, with
  // records 0 to 2 done and items 3 and 4 marked infoNotApplicable, start becomes 3.
  int32_t start = allItems ? 0 : -1;
  for (int32_t i = count - 1; !allItems && i >= 0; --i) {
    const int32_t index = IndexOf(items_[i], kind);
    if (index >= 0 && done(index)) break;
    if (index == infoNotApplicable || index >= 0) start = i;
  }
  TFileListViewThreadFileList work;
  if (start < 0) return work;
  work.reserve(static_cast<size_t>(count - start));
  for (int32_t i = start; i < count; ++i) {
    TFileListViewItem& item = items_[i];
    int32_t& index = IndexOf(item, kind);
    // An item without a record gets a fresh one with its path appended.
    if (index == infoNotApplicable) {
      if (kind == ikText) {
        index = static_cast<int32_t>(infos_.Text.size());
        infos_.Text.emplace_back().FilePath = item.FilePath;
      } else {
        index = static_cast<int32_t>(infos_.Attribute.size());
        infos_.Attribute.emplace_back().FilePath = item.FilePath;
      }
    }
    // Only records not done go into the work list.
    if (index >= 0 && !done(index)) work.push_back({item.FilePath, item.Id, index, nullptr});
  }
  return work;
}

TFileListViewThreadFileList TInfoReaders::ChooseCheckSumWork(bool allItems, TCheckSumSlots slots) {
  const int32_t count = static_cast<int32_t>(items_.size());
  int32_t start = allItems ? 0 : -1;
  // Only trailing items marked infoNotApplicable are taken. If the last item already has a record,
  // start stays -1 and the loop below does nothing.
  for (int32_t i = count - 1; !allItems && i >= 0 && items_[i].CheckSumInfoIndex == infoNotApplicable; --i)
    start = i;
  std::vector<std::pair<int64_t, TFileListViewThreadFileRec>> taken;
  for (int32_t i = std::max(start, 0); start >= 0 && i < count; ++i) {
    TFileListViewItem& item = items_[i];
    if (item.CheckSumInfoIndex < 0) {
      item.CheckSumInfoIndex = static_cast<int32_t>(infos_.CheckSum.size());
      infos_.CheckSum.emplace_back();
    }
    const TCheckSumDigests& digests = infos_.CheckSum[item.CheckSumInfoIndex].Digests;
    bool missing = false;
    for (int slot = 0; slot < csSlotCount; ++slot)
      missing = missing || ((slots >> slot & 1) && digests[slot].empty());
    if (missing)
      taken.emplace_back(item.FileSize / 100,
                         TFileListViewThreadFileRec{item.FilePath, item.Id, item.CheckSumInfoIndex,
                                                    std::make_unique<TCheckSumDigests>(digests)});
  }
  // Small files first, in steps of 100 bytes, so many columns fill early.
  std::stable_sort(taken.begin(), taken.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  TFileListViewThreadFileList work;
  work.reserve(taken.size());
  for (auto& entry : taken) work.push_back(std::move(entry.second));
  return work;
}

void TInfoReaders::Run(TInfoReaders* owner, std::shared_ptr<TUiCallGate> gate,
                       std::shared_ptr<const std::atomic<uint32_t>> sharedGeneration, TInfoKind kind,
                       TFileListViewThreadFileList work, uint32_t generation, TCheckSumSlots slots) {
  using Clock = std::chrono::steady_clock;
  auto lastDelivery = Clock::now();
  // Held by shared_ptr, so the closure handed to RunSync owns the batch. A new vector starts after
  // each delivery.
  auto batch = std::make_shared<std::vector<TResult>>();
  const auto deliver = [&] {
    return gate->RunSync([owner, kind, generation, batch] { owner->Deliver(kind, generation, *batch); });
  };
  bool stale = false;
  for (size_t i = 0; i < work.size(); ++i) {
    // An emptied list or a closing owner needs nothing more of this work list.
    if (gate->IsClosed()) return;
    // The list was emptied: no final delivery follows, but Finish is still posted.
    if (sharedGeneration->load(std::memory_order_relaxed) != generation) {
      stale = true;
      break;
    }
    TFileListViewThreadFileRec& entry = work[i];
    TResult& result = batch->emplace_back();
    result.Id = entry.Id;
    result.Index = entry.Index;
    if (kind == ikText) {
      result.Text.Tag = entry.Index;
      result.Text.ReadInfo(entry.FilePath);
    } else if (kind == ikAttributes) {
      std::error_code ec;
      result.Link = std::filesystem::read_symlink(entry.FilePath, ec).string();
    } else {
      result.Digests = std::move(entry.Digests);
      // Computed marks the requested slots that are still empty; ComputeCheckSums fills those.
      for (int slot = 0; slot < csSlotCount; ++slot)
        if ((slots >> slot & 1) && (*result.Digests)[slot].empty()) result.Computed |= 1u << slot;
      ComputeCheckSums(entry.FilePath, result.Computed, *result.Digests);
    }
    // Check sums test the time after every entry, the other kinds after every second one.
    const bool checkTime = kind == ikCheckSums || i % 2 == 1;
    if (checkTime && Clock::now() - lastDelivery > kDeliveryInterval) {
      // A failing RunSync ends the thread without Finish.
      if (!deliver()) return;
      batch = std::make_shared<std::vector<TResult>>();
      lastDelivery = Clock::now();
    }
  }
  if (!stale && !batch->empty() && !deliver()) return;
  gate->Post([owner, kind] { owner->Finish(kind); });
}

void TInfoReaders::Deliver(TInfoKind kind, uint32_t generation, std::vector<TResult>& results) {
  // Batches from an older generation are dropped whole.
  if (generation != generation_ || results.empty()) return;
  for (TResult& result : results) {
    // Without IndexOfId, every result is dropped.
    const int32_t item = IndexOfId ? IndexOfId(result.Id) : -1;
    if (item < 0) continue;  // removed meanwhile
    const auto index = static_cast<size_t>(IndexOf(items_[static_cast<size_t>(item)], kind));
    if (kind == ikText && index < infos_.Text.size()) {
      TFileListViewTextInfo& record = infos_.Text[index];
      record.CodePage = result.Text.CodePage;
      record.LineBreak = result.Text.LineBreak;
      record.LineCount = result.Text.LineCount;
      record.CharCount = result.Text.CharCount;
      record.WordCount = result.Text.WordCount;
      record.HasBOM = result.Text.HasBOM;
      record.Done = true;
    } else if (kind == ikAttributes && index < infos_.Attribute.size()) {
      TFileListViewAttributeInfo& record = infos_.Attribute[index];
      record.Link = std::move(result.Link);
      record.Rating = 0;
      record.Done = true;
    } else if (kind == ikCheckSums && index < infos_.CheckSum.size()) {
      TCheckSumDigests& digests = infos_.CheckSum[index].Digests;
      // Only computed slots with a non-empty result are written, so existing digests are never
      // cleared.
      for (int slot = 0; slot < csSlotCount; ++slot)
        if ((result.Computed >> slot & 1) && !(*result.Digests)[slot].empty())
          digests[slot] = std::move((*result.Digests)[slot]);
    }
  }
  state_[kind].progress = results.back().Index;

  if (OnReadingOutStatus) {
    const size_t counts[ikReaderCount] = {infos_.Text.size(), infos_.Attribute.size(),
                                          infos_.CheckSum.size()};
    std::vector<TFileListViewReadingOutStatusInfoRec> statusInfo;
    int64_t current = 0, total = 0;
    for (int k = 0; k < ikReaderCount; ++k) {
      // Only running kinds are summed. For example, text at 40 of 100 records plus check sums at
      // 10 of 50 gives 50 of 150.
      if (!state_[k].running) continue;
      statusInfo.push_back(
          {ReaderName(static_cast<TInfoKind>(k)), state_[k].progress, static_cast<int32_t>(counts[k])});
      current += state_[k].progress;
      total += static_cast<int64_t>(counts[k]);
    }
    OnReadingOutStatus(current, total, statusInfo);
  }
  if (OnDelivered) OnDelivered();
}

void TInfoReaders::Finish(TInfoKind kind) {
  TState& state = state_[kind];
  // Finish is the thread's last post, so the join waits at most for the thread to return.
  if (state.thread.joinable()) state.thread.join();
  state.running = false;
  if (state.runAgain) {
    state.runAgain = false;
    StartReading(kind, true);
  }
  // Also after a restart that found nothing to do, so the owner always hears the end.
  if (!AnyRunning()) {
    if (OnReadingOutDone) OnReadingOutDone();
    if (OnDelivered) OnDelivered();
  }
}

}  // namespace kalvora
