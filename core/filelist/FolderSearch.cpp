// The file list's folder search and folder statistics: on the caller's thread without a
// dispatcher; with one, in background tasks whose workers post what they found in batches.
#include <algorithm>
#include <chrono>
#include <iterator>

#include "core/filelist/FileList.h"
#include "core/filelist/FolderStatistics.h"

namespace kalvora {

namespace {

// Batches of found entries: small enough that adding one keeps the user-interface thread free
// (well below 50 ms), frequent enough that the rows grow visibly.
constexpr size_t kFoundBatch = 1024;
// Flushes found entries after this much time even when a batch holds fewer than kFoundBatch
// entries. Folder statistics results use the same interval.
constexpr auto kFoundInterval = std::chrono::milliseconds(50);
// A search in the task posts progress to the user-interface thread at most once per this interval.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);
// Folder statistics results are handed over in batches of at most this many.
constexpr size_t kFolderBatch = 64;

}  // namespace

// An entry found by the worker, with its own copies of path and name.
struct TFileList::TFoundEntry {
  std::string Path;
  std::string Name;
  TFinderEntry Entry;  // Name is set from the member above when the entry is added
  bool HasStatistics = false;
  TFolderStatistics Statistics;
};

// One search as the list's options were when it was asked for.
struct TFileList::TSearchRequest {
  std::string Folder;
  bool Recurse = true;
  bool FolderItem = false;  // the folder itself is a candidate item (AddPath with AddFolders)
  std::string FolderName;
  TFinderEntry FolderEntry;
  bool Search = true;  // its content is searched
  bool IncludeFiles = true;
  bool IncludeFolders = false;
  bool IncludeHidden = false;
  bool FollowLinks = false;
  bool OnlyTextFiles = false;
  bool Statistics = false;  // folder items get their statistics
  TFileExtensionFilterObj ExtensionFilter;
  TFileNameFilterObj NameFilter;
  uint64_t Serial = 0;
};

struct TFileList::TFolderResult {
  TItemId Id = kNoItem;
  TFolderStatistics Statistics;
};

// ---- Deciding where a search runs ----

bool TFileList::Deferred() const {
  // True while a search task runs, or while calls are queued and no drain is in progress. During
  // the drain in SearchEnded, only a newly started search defers further calls.
  return searchRunning_ || (!waiting_.empty() && !draining_);
}

// During the drain, new calls go to spill_. SearchEnded moves spill_ to the front of waiting_
// after the current call, so calls made by a drained call run before older queued ones.
void TFileList::Defer(std::function<void()> call) {
  if (draining_)
    spill_.push_back(std::move(call));
  else
    waiting_.push_back(std::move(call));
}

void TFileList::SearchFolder(const std::string& folder, bool recurse, const TFinderEntry* folderItem,
                             bool search) {
  // A search needs something to add: with neither AddFiles nor AddFolders set, only the folder
  // item itself can be added.
  search = search && (AddFiles || AddFolders);
  // Without a search task, everything runs synchronously on the caller's thread.
  if (searchTask_ == nullptr) {
    if (folderItem != nullptr) AddCandidate(folder, *folderItem);
    if (search) SearchFolderHere(folder, recurse);
    return;
  }
  // Statistics are wanted only for a folder item, and only while the folder read-out
  // (readOut_[ikFolder]) is on.
  const bool statistics = folderItem != nullptr && readOut_[ikFolder];
  // There is no background work left to do, so the folder item is added directly.
  if (!search && !statistics) {
    if (folderItem != nullptr) AddCandidate(folder, *folderItem);
    return;
  }
  // The request snapshots the list's options and filters, so changes made while the task runs do
  // not affect this search.
  auto request = std::make_shared<TSearchRequest>();
  request->Folder = folder;
  request->Recurse = recurse;
  request->FolderItem = folderItem != nullptr;
  if (folderItem != nullptr) {
    request->FolderEntry = *folderItem;
    request->FolderName.assign(folderItem->Name);
  }
  request->Search = search;
  request->IncludeFiles = AddFiles;
  request->IncludeFolders = AddFolders;
  request->IncludeHidden = AddHiddenFiles;
  request->FollowLinks = FollowLinks;
  request->OnlyTextFiles = AddOnlyTextFiles;
  request->Statistics = readOut_[ikFolder];
  request->ExtensionFilter.CopyFrom(extensionFilter_);
  request->NameFilter.CopyFrom(nameFilter_);
  request->Serial = ++searchSerial_;
  // Set before Start, so Deferred reports true from now until SearchEnded.
  searchRunning_ = true;
  searchTask_->Start([this, request](const TTaskContext& context) { RunSearch(*request, context); },
                     [this] { SearchEnded(); });
}

// ---- On the caller's thread ----

void TFileList::SearchFolderHere(const std::string& folder, bool recurse) {
  TFolderSearchProgress progress;
  progress.FoldersToo = AddFolders;
  if (OnFolderSearchStart) OnFolderSearchStart(progress);
  const bool outerSearch = folderSearchRunning_;
  folderSearchRunning_ = true;

  TFileFinderObj finder(folder, recurse);
  // Nothing is collected in the finder; each accepted item is added at once through OnItemRecord.
  finder.CollectResults = false;
  finder.CollectDetails = false;
  finder.IncludeFiles = AddFiles;
  finder.IncludeFolders = AddFolders;
  finder.IncludeHidden = AddHiddenFiles;
  finder.FollowLinks = FollowLinks;
  finder.OnlyTextFiles = AddOnlyTextFiles;
  finder.ExtensionFilter.CopyFrom(extensionFilter_);
  finder.NameFilter.CopyFrom(nameFilter_);
  finder.OnItemRecord = [&](TFileFinderObj&, std::string_view path, bool, const TFinderCounters& counters,
                            int64_t, const TFinderEntry& entry) {
    AddCandidate(std::string(path), entry);
    progress.Found = counters.FilesAccepted + counters.FoldersAccepted;
    progress.LastFound.assign(path);
  };
  finder.OnFolderUnreadable = [this](TFileFinderObj&, std::string_view unreadable, int error) {
    if (OnFolderUnreadable) OnFolderUnreadable(std::string(unreadable), error);
  };
  // Progress is hooked only when a listener exists. The listener's cancel flag makes the finder
  // stop.
  if (OnFolderSearchProgress) {
    finder.OnFolderEnter = [&](TFileFinderObj& sender, std::string_view current,
                               const TFinderCounters& counters) {
      progress.CurrentFolder.assign(current);
      progress.SearchedFiles = counters.FilesFound;
      progress.SearchedFolders = counters.FoldersFound;
      bool cancel = false;
      OnFolderSearchProgress(progress, cancel);
      if (cancel) sender.Cancelled = true;
    };
  }
  finder.Execute();

  folderSearchRunning_ = outerSearch;
  if (OnFolderSearchEnd) OnFolderSearchEnd();
}

// ---- In the search task ----

void TFileList::RunSearch(const TSearchRequest& request, const TTaskContext& context) {
  // Copied, so the progress closure posted below does not refer to the request.
  const uint64_t serial = request.Serial;
  using Clock = std::chrono::steady_clock;
  TFolderSearchProgress progress;
  progress.FoldersToo = request.IncludeFolders;
  // The start and end events are posted only when the folder's content is searched. A request for
  // the folder item's statistics alone posts neither.
  if (request.Search)
    context.Post([this, progress] {
      if (OnFolderSearchStart) OnFolderSearchStart(progress);
    });
  {
    // The poster hands entries to TakeFound in batches of at most 1024, or when 50 ms have passed.
    TBatchPoster<TFoundEntry> poster(
        context, [this](std::vector<TFoundEntry>& batch) { TakeFound(batch); }, kFoundBatch, kFoundInterval);
    const auto statisticsOf = [&](const std::string& path, TFoundEntry& found) {
      if (request.Statistics)
        found.HasStatistics = ReadFolderStatistics(path, found.Statistics.Info, found.Statistics.TotalSize);
    };
    // The folder item itself goes first, with its statistics when they are requested.
    if (request.FolderItem) {
      TFoundEntry found;
      found.Path = request.Folder;
      found.Name = request.FolderName;
      found.Entry = request.FolderEntry;
      statisticsOf(found.Path, found);
      poster.Add(std::move(found));
    }
    if (request.Search) {
      TFileFinderObj finder(request.Folder, request.Recurse);
      finder.CollectResults = false;
      finder.CollectDetails = false;
      finder.IncludeFiles = request.IncludeFiles;
      finder.IncludeFolders = request.IncludeFolders;
      finder.IncludeHidden = request.IncludeHidden;
      finder.FollowLinks = request.FollowLinks;
      finder.OnlyTextFiles = request.OnlyTextFiles;
      finder.ExtensionFilter.CopyFrom(request.ExtensionFilter);
      finder.NameFilter.CopyFrom(request.NameFilter);
      // Starts at the clock's epoch, so entering the first folder posts progress at once.
      Clock::time_point lastProgress{};
      finder.OnItemRecord = [&](TFileFinderObj&, std::string_view path, bool isFolder,
                                const TFinderCounters& counters, int64_t, const TFinderEntry& entry) {
        TFoundEntry found;
        found.Path.assign(path);
        found.Name.assign(entry.Name);
        found.Entry = entry;
        // Statistics are read only for found folders, never for files.
        if (isFolder) statisticsOf(found.Path, found);
        poster.Add(std::move(found));
        progress.Found = counters.FilesAccepted + counters.FoldersAccepted;
        progress.LastFound.assign(path);
      };
      finder.OnFolderUnreadable = [&](TFileFinderObj&, std::string_view unreadable, int error) {
        context.Post([this, folder = std::string(unreadable), error] {
          if (OnFolderUnreadable) OnFolderUnreadable(folder, error);
        });
      };
      // Stop requests are checked after every entry, so cancelling takes effect inside large
      // folders too.
      finder.OnEntryDone = [&](TFileFinderObj& sender, std::string_view, std::string_view,
                               const TFinderCounters&) {
        if (context.StopRequested()) sender.Cancelled = true;
      };
      finder.OnFolderEnter = [&](TFileFinderObj& sender, std::string_view current,
                                 const TFinderCounters& counters) {
        if (context.StopRequested()) sender.Cancelled = true;
        // Poll lets the poster send a batch whose time is due even when few entries were found.
        poster.Poll();
        const auto now = Clock::now();
        // Throttles progress posts. For example, folders entered at 0, 30 and 60 ms: 0 posts, 30
        // is skipped (30 < 50), and 60 posts.
        if (now - lastProgress < kProgressInterval) return;
        lastProgress = now;
        progress.CurrentFolder.assign(current);
        progress.SearchedFiles = counters.FilesFound;
        progress.SearchedFolders = counters.FoldersFound;
        // Progress is captured by value, so each post shows the counts at the moment it was
        // posted.
        context.Post([this, serial, progress] {
          if (!OnFolderSearchProgress) return;
          bool cancel = false;
          OnFolderSearchProgress(progress, cancel);
          // Stops only the search that is still current and running. A late progress post from a
          // finished search cannot stop a newer one.
          if (cancel && serial == searchSerial_ && searchRunning_) searchTask_->RequestStop();
        });
      };
      finder.Execute();
    }
  }  // the poster hands over the rest
  // Posted after the poster's scope has closed, that is, after it handed over its last entries.
  if (request.Search)
    context.Post([this] {
      if (OnFolderSearchEnd) OnFolderSearchEnd();
    });
}

// ---- On the user-interface thread ----

void TFileList::TakeFound(std::vector<TFoundEntry>& batch) {
  // The worker applied the text-file test already (the folder item itself is no file).
  const bool outerSearch = folderSearchRunning_;
  // Marks the adds as part of a folder search, as SearchFolderHere does, and restores the outer
  // value afterwards.
  folderSearchRunning_ = true;
  for (TFoundEntry& found : batch) {
    // Sets the entry's Name from found.Name, the worker's own copy, just before the entry is
    // added.
    found.Entry.Name = found.Name;
    AddCandidate(found.Path, found.Entry, found.HasStatistics ? &found.Statistics : nullptr);
  }
  folderSearchRunning_ = outerSearch;
  // The row count is raised once per batch, and readers start for the new rows.
  RaiseRowCount();
  StartReaders();
}

void TFileList::SearchEnded() {
  // Calls queued during the search then run first in, first out. The loop stops as soon as a call
  // starts a new search, and the rest wait for that search's end.
  searchRunning_ = false;
  draining_ = true;
  while (!searchRunning_ && !waiting_.empty()) {
    std::function<void()> call = std::move(waiting_.front());
    waiting_.pop_front();
    call();
    // Calls made during the call just run go in front of the older queued calls.
    waiting_.insert(waiting_.begin(), std::make_move_iterator(spill_.begin()),
                    std::make_move_iterator(spill_.end()));
    spill_.clear();
  }
  draining_ = false;
  // binaryVerdicts_ is kept while any search is still reported by IsSearching.
  if (!IsSearching()) binaryVerdicts_.clear();
  ReleaseWhenIdle();
}

// ---- Folder statistics of folder items that have none ----

void TFileList::ReadFolderStatisticsInBackground() {
  // A request that arrives while the task runs is remembered. The task's end callback then calls
  // ReadFolderInfo once.
  if (folderTask_->Running()) {
    folderStatisticsAgain_ = true;
    return;
  }
  std::vector<std::pair<TItemId, std::string>> work;
  for (const TFileListViewItem& item : items_)
    if (item.IsFolder && item.FolderInfoIndex == infoReaderOff) work.emplace_back(item.Id, item.FilePath);
  if (work.empty()) return;
  folderTask_->Start(
      [this, work = std::move(work)](const TTaskContext& context) {
        TBatchPoster<TFolderResult> poster(
            context, [this](std::vector<TFolderResult>& batch) { TakeFolderStatistics(batch); }, kFolderBatch,
            kFoundInterval);
        for (const auto& [id, path] : work) {
          // Stop requests are checked before each folder.
          if (context.StopRequested()) break;
          TFolderResult result;
          result.Id = id;
          // A folder that cannot be read posts nothing, so its item keeps infoReaderOff.
          if (ReadFolderStatistics(path, result.Statistics.Info, result.Statistics.TotalSize))
            poster.Add(std::move(result));
        }
      },
      [this] {
        // Runs when the task ends; it does anything only if a request came in while the task was
        // running.
        if (!folderStatisticsAgain_) return;
        folderStatisticsAgain_ = false;
        ReadFolderInfo();
      });
}

void TFileList::TakeFolderStatistics(std::vector<TFolderResult>& batch) {
  bool changed = false;
  for (const TFolderResult& result : batch) {
    // The item is found by id because the list may have been sorted or changed since the work was
    // chosen.
    const int32_t index = IndexOfId(result.Id);
    if (index < 0) continue;  // removed meanwhile
    TFileListViewItem& item = items_[index];
    // Skips items that got statistics meanwhile, for example from a search batch.
    if (item.FolderInfoIndex != infoReaderOff) continue;
    // The record is appended and indexed. For example, with infos_.Folder holding 3 records, the
    // item gets index 3 and the size becomes 4.
    item.FolderInfoIndex = static_cast<int32_t>(infos_.Folder.size());
    infos_.Folder.push_back(result.Statistics.Info);
    // FileSize becomes the total size of the files below the folder.
    item.FileSize = result.Statistics.TotalSize;
    changed = true;
  }
  // Repaints once per batch, and only when some item changed.
  if (changed) RepaintAll();
}

// Loops on the dispatcher with 20 ms waits until IsSearching reports false, so calls the search
// posted through it can run meanwhile.
void WaitForSearch(TFileList& list, TQueuedUiDispatcher& dispatcher) {
  while (list.IsSearching()) dispatcher.WaitAndProcess(std::chrono::milliseconds(20));
}

}  // namespace kalvora
