// The information readers of the file list: one background thread per kind (text, attributes,
// check sums) working on a private copy of its work list, handing results to the user-interface
// thread in batches (every 1500 ms at most, and at the end) through a synchronous call, then
// finishing there. Every thread reads nothing of the list; all writes to records, flags and events
// happen on the user-interface thread. A result finds its item by the item's id, whatever was
// sorted, moved or removed meanwhile, and goes into that item's record; a result whose item is
// gone is dropped. A generation counter, raised whenever the list is emptied, drops late results of
// an emptied list as a whole. Destroying the object stops and joins every thread without waiting
// for the user-interface thread. All methods: user-interface thread only.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/common/UiDispatcher.h"
#include "core/filelist/CheckSums.h"
#include "core/filelist/FileListItems.h"
#include "core/filelist/InfoRecords.h"

namespace kalvora {

// One entry of a reader's work list: the file, its item and the record to fill (check sums: the
// digests the record already has, so only the missing ones are computed).
struct TFileListViewThreadFileRec {
  std::string FilePath;
  TItemId Id = kNoItem;
  int32_t Index = 0;  // the record's index when the work was chosen; for the progress reports
  std::unique_ptr<TCheckSumDigests> Digests;  // check sums only (eight strings are heavy to carry)
};
using TFileListViewThreadFileList = std::vector<TFileListViewThreadFileRec>;

struct TFileListViewReadingOutStatusInfoRec {
  std::string Name;
  int32_t Progress = 0;  // record index of the last delivered result
  int32_t Count = 0;     // records of the kind
};

// "Text Files", "Attributes", "Check Sums".
const std::string& ReaderName(TInfoKind kind);

class TInfoReaders {
 public:
  using TStatusEvent =
      std::function<void(int64_t AFileCurrent, int64_t AFileCount,
                         const std::vector<TFileListViewReadingOutStatusInfoRec>& AStatusInfoArr)>;

  // items and infos are the list's; without a dispatcher no thread is ever started.
  TInfoReaders(TFileListViewItems& items, TFileListInfoArrays& infos, IUiDispatcher* dispatcher);
  ~TInfoReaders();
  TInfoReaders(const TInfoReaders&) = delete;
  TInfoReaders& operator=(const TInfoReaders&) = delete;

  // Chooses the pending work of a kind and starts its thread, or marks a running one to run again.
  void StartReading(TInfoKind kind, bool allItems);
  // The list became empty: late results of earlier threads are dropped from now on.
  void ListEmptied();

  [[nodiscard]] bool AnyRunning() const;
  [[nodiscard]] uint32_t Generation() const { return generation_; }

  // The item index of an id (-1 when the item is gone); the list's IndexOfId.
  std::function<int32_t(TItemId)> IndexOfId;
  // The check sums the visible columns ask for; asked at every start of the check-sum reader.
  std::function<TCheckSumSlots()> RequestedCheckSums;
  // Delivered results were written into records; the list repaints.
  std::function<void()> OnDelivered;
  TStatusEvent OnReadingOutStatus;
  std::function<void()> OnReadingOutDone;

 private:
  struct TResult;
  struct TState {
    bool running = false;
    bool runAgain = false;
    int32_t progress = 0;
    std::thread thread;
  };

  TFileListViewThreadFileList ChooseWork(TInfoKind kind, bool allItems);
  TFileListViewThreadFileList ChooseCheckSumWork(bool allItems, TCheckSumSlots slots);
  static void Run(TInfoReaders* owner, std::shared_ptr<TUiCallGate> gate,
                  std::shared_ptr<const std::atomic<uint32_t>> sharedGeneration, TInfoKind kind,
                  TFileListViewThreadFileList work, uint32_t generation, TCheckSumSlots slots);
  void Deliver(TInfoKind kind, uint32_t generation, std::vector<TResult>& results);
  void Finish(TInfoKind kind);

  TFileListViewItems& items_;
  TFileListInfoArrays& infos_;
  std::shared_ptr<TUiCallGate> gate_;
  std::array<TState, ikReaderCount> state_;
  uint32_t generation_ = 0;
  // The generation as the threads see it, so they can stop reading for an emptied list early.
  std::shared_ptr<std::atomic<uint32_t>> sharedGeneration_;
};

}  // namespace kalvora
