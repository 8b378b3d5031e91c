/*
 * Keeps the items of a file list and the view rows over them. Paths are read into TFinderEntry
 * records and pass the duplicate, name, hidden, text and extension filters in AddCandidate.
 * AppendItem then builds each item, and UpdateList shows the new rows and starts the info readers.
 * Calls that arrive while Deferred() holds are queued and replayed later. Removal, moving and
 * sorting bracket their changes in the listener's BeginReset/EndReset and report the old-to-new
 * index map to ItemsMoved. ItemsMoved in turn marks the duplicate index and the id lookup stale.
 * When the row filter is on, rows map to items through filterIndexes_; otherwise row and item
 * index are equal.
 */
#include "core/filelist/FileList.h"

#include <algorithm>
#include <iterator>

#include "core/base/TextNumbers.h"
#include "core/base/TextTable.h"
#include "core/common/Environment.h"
#include "core/engine/EncodingDetection.h"
#include "core/engine/TextCodecs.h"
#include "core/filelist/FileEntry.h"
#include "core/filelist/FileListExport.h"
#include "core/filelist/FileListSort.h"
#include "core/filelist/FolderStatistics.h"
#include "core/search/FileTypes.h"

namespace kalvora {

namespace {

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é" is two bytes but counts
// as 1.
int32_t CodePointCount(std::string_view text) {
  int32_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// "/a/b.txt" has two slashes and gives level 1; a path with at most one slash gives 0.
int32_t FolderLevelOf(std::string_view path) {
  const auto separators = static_cast<int32_t>(std::count(path.begin(), path.end(), '/'));
  return separators > 0 ? separators - 1 : 0;
}

// Case folding covers ASCII letters only; any other bytes must match exactly.
bool ExtensionEquals(std::string_view name, std::string_view extension) {
  const std::string_view own = ExtensionOfName(name);
  return own.size() == extension.size() &&
         std::equal(own.begin(), own.end(), extension.begin(), [](char a, char b) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c; };
           return lower(a) == lower(b);
         });
}

}  // namespace

TFileListLocale SystemFileListLocale() {
  return {SystemShortDateFormat(), SystemNumberFormat(), TEnvironment().ApplicationFolder()};
}

TFileList::TFileList(IUiDispatcher* dispatcher, const TFileListLocale& locale)
    : dispatcher_(dispatcher), readers_(items_, infos_, dispatcher) {
  // Without a dispatcher there are no background tasks: the text test runs inline in AddCandidate
  // and folder statistics are read inline in AppendItem.
  if (dispatcher != nullptr) {
    searchTask_ = std::make_unique<TBackgroundTask>(*dispatcher);
    folderTask_ = std::make_unique<TBackgroundTask>(*dispatcher);
  }
  // Dynamic-column cells show "?" when the owner has no handler.
  fetch_ = [this](int32_t index, int32_t fetchId) {
    if (!OnFetchDynamicColumnContent) return std::string("?");
    std::string content;
    OnFetchDynamicColumnContent(index, fetchId, items_[index].FilePath, items_[index].Id, content);
    return content;
  };
  format_.Number = locale.Number;
  format_.DateFormat = DateFormatFromShortDate(locale.ShortDateFormat);
  LastFolder = locale.ProgramFolder;
  // Folder statistics are on from the start, both as the user's choice and as the effective state.
  readOut_[ikFolder] = readOutSet_[ikFolder] = true;
  readers_.IndexOfId = [this](TItemId id) { return IndexOfId(id); };
  readers_.RequestedCheckSums = [this] { return RequestedCheckSums(); };
  readers_.OnDelivered = [this] { RepaintAll(); };
  readers_.OnReadingOutStatus = [this](int64_t current, int64_t count,
                                       const std::vector<TFileListViewReadingOutStatusInfoRec>& status) {
    if (OnReadingOutStatus) OnReadingOutStatus(current, count, status);
  };
  readers_.OnReadingOutDone = [this] {
    ReleaseWhenIdle();
    if (OnReadingOutDone) OnReadingOutDone();
  };
  // Runs last because it may rebuild columns and start readers, which needs the callbacks above in
  // place.
  ResetOptions();
}

TFileList::~TFileList() {
  freedMemory_.Count(items_.size());
}

// Releasing is held back while a search or reader may still use the items.
void TFileList::ReleaseWhenIdle() {
  if (!IsSearching() && !IsReading()) freedMemory_.Release();
}

// ---- Adding ----

void TFileList::AddPath(const std::string& path, bool refresh) {
  // While deferred, the call is queued with copies of its arguments and replayed unchanged later.
  if (Deferred()) {
    Defer([this, path, refresh] { AddPath(path, refresh); });
    return;
  }
  TFinderEntry entry;
  // Paths that do not exist, or that are devices, pipes or sockets, are dropped silently.
  if (ReadPathEntry(path, entry)) AddEntry(path, entry);
  if (refresh) UpdateList();
}

void TFileList::AddPaths(const TStrArray& paths, bool refresh) {
  if (Deferred()) {
    Defer([this, paths, refresh] { AddPaths(paths, refresh); });
    return;
  }
  // When the background test takes the paths, its completion adds them, so nothing is added here.
  if (TestTextInBackground(paths, refresh)) return;
  for (const std::string& path : paths) AddPath(path, false);
  if (refresh) UpdateList();
}

bool TFileList::TestTextInBackground(const TStrArray& paths, bool refresh) {
  // The background test applies only when single files are filtered for text and a task exists;
  // otherwise the paths are added synchronously.
  if (searchTask_ == nullptr || !ApplyFilterForSingleFiles || !AddOnlyTextFiles || !AddFiles) return false;
  // Shared by the worker, which only appends, and the completion, which reads after the worker is
  // done.
  auto verdicts = std::make_shared<std::vector<std::pair<std::string, bool>>>();
  // An empty extension turns off pre-testing the paths listed inside file-list files.
  const std::string listExtension = AllowFileListImport ? FileListExportExt : std::string();
  searchRunning_ = true;
  searchTask_->Start(
      [paths, verdicts, listExtension](const TTaskContext& context) {
        const auto test = [&](const std::string& path, TFinderEntry& entry) {
          if (!ReadPathEntry(path, entry) || entry.IsFolder) return false;
          verdicts->emplace_back(path, IsBinaryFile(path));
          return true;
        };
        for (const std::string& path : paths) {
          TFinderEntry entry;
          if (context.StopRequested() || !test(path, entry)) continue;
          if (listExtension.empty() || !ExtensionEquals(entry.Name, listExtension)) continue;
          for (const std::string& line : FileListLines(LoadTextFromFileAutoDetect(path))) {
            if (context.StopRequested()) break;
            TFinderEntry lineEntry;
            test(line, lineEntry);
          }
        }
      },
      [this, paths, refresh, verdicts] {
        // Verdicts are merged before adding, so IsBinaryCandidate finds them instead of reading
        // the files.
        for (auto& [path, binary] : *verdicts) binaryVerdicts_.insert_or_assign(std::move(path), binary);
        // These calls go before every call that waited meanwhile; what they start waits behind them.
        searchRunning_ = false;
        draining_ = true;
        for (const std::string& path : paths) AddPath(path, false);
        if (refresh) UpdateList();
        // Calls collected in spill_ during the drain are moved to the front of waiting_, and
        // spill_ is emptied.
        waiting_.insert(waiting_.begin(), std::make_move_iterator(spill_.begin()),
                        std::make_move_iterator(spill_.end()));
        spill_.clear();
        draining_ = false;
        // If the drain started a new search, searchRunning_ is true again and its own completion
        // handles the end.
        if (!searchRunning_) SearchEnded();
      });
  return true;
}

// Takes the cached verdict from a background test, and otherwise reads the file now.
bool TFileList::IsBinaryCandidate(const std::string& path) const {
  const auto known = binaryVerdicts_.find(path);
  return known != binaryVerdicts_.end() ? known->second : IsBinaryFile(path);
}

void TFileList::AddFilesAndFolders(const TStrArray& files, const TStrArray& folders, bool refresh) {
  // Empty input returns before deferring, so nothing is queued for it.
  if (files.empty() && folders.empty()) return;
  if (Deferred()) {
    Defer([this, files, folders, refresh] { AddFilesAndFolders(files, folders, refresh); });
    return;
  }
  // Files are added before folders, so their items come first.
  AddPaths(files, false);
  AddPaths(folders, false);
  if (refresh) UpdateList();
}

void TFileList::AddFolder(const std::string& folder, bool recurse, bool refresh) {
  if (Deferred()) {
    Defer([this, folder, recurse, refresh] { AddFolder(folder, recurse, refresh); });
    return;
  }
  // The null entry keeps the folder itself out of the list; only what the search finds is added.
  SearchFolder(folder, recurse, nullptr, true);
  if (refresh) UpdateList();
}

void TFileList::AddEntry(const std::string& path, const TFinderEntry& entry) {
  if (entry.IsFolder) {
    // The folder becomes an item only when AddFolders is set; recursion follows
    // SearchSubDirectories.
    SearchFolder(path, SearchSubDirectories, AddFolders ? &entry : nullptr, AddFilesFromFolders);
    return;
  }
  if (!AddFiles) return;
  // Only a list the user names is read as one: a list found in a searched folder could pull in
  // files from anywhere, so there it is an ordinary file (AddCandidate).
  if (AllowFileListImport && !FileListExportExt.empty() && ExtensionEquals(entry.Name, FileListExportExt))
    ImportFileList(path, false);
  // The list file itself is then offered as an ordinary candidate too.
  AddCandidate(path, entry);
}

void TFileList::AddCandidate(const std::string& path, const TFinderEntry& entry,
                             const TFolderStatistics* stats) {
  // The duplicate check runs first because its Bloom filter rejects most new paths without
  // comparing strings.
  if (!AllowDublicates && duplicates_.Contains(path, items_)) return;
  if (ApplyFilterForSingleFiles) {
    if (!nameFilter_.AllowAllNames && !nameFilter_.Matches(path)) return;
    if (!AddHiddenFiles && entry.IsHidden) return;
    // The binary test is skipped while a folder search runs, and for folders.
    if (AddOnlyTextFiles && !folderSearchRunning_ && !entry.IsFolder && IsBinaryCandidate(path)) return;
  }
  std::string fileType;
  if (entry.IsFolder) {
    fileType = "DIR";
  } else {
    // The upper-cased extension becomes the file type that the extension filter and categories
    // use.
    UpperCaseUtf8(ExtensionOfName(entry.Name), fileType);
    if (!extensionFilter_.AllowAllExtensions) {
      // With single-file filtering, the type must match the filter. Without it, a type is refused
      // only when the filter holds general allowed extensions and the type matches none of them.
      const bool accepted = ApplyFilterForSingleFiles
                                ? extensionFilter_.Matches(fileType, false)
                                : !extensionFilter_.ContainsGeneralAllowedExtensions() ||
                                      extensionFilter_.Matches(fileType, true);
      if (!accepted) return;
    }
  }
  AppendItem(path, entry, std::move(fileType), stats);
}

void TFileList::AppendItem(const std::string& path, const TFinderEntry& entry, std::string fileType,
                           const TFolderStatistics* stats) {
  // The new item's index is the size before appending.
  const auto index = static_cast<int32_t>(items_.size());
  freedMemory_.Count(1);
  TFileListViewItem& item = items_.emplace_back();
  // Ids come from a counter that only rises, so an id is never reused after removal; IndexOfId
  // depends on this.
  item.Id = nextId_++;
  item.FileName = entry.Name;
  item.FilePath = path;
  item.FileType = std::move(fileType);
  item.PathLength = CodePointCount(path);
  item.FolderLevel = FolderLevelOf(path);
  item.FileSize = entry.Size;
  item.FileDate = entry.DateTime;
  item.Hidden = entry.IsHidden;
  item.ReadOnly = entry.IsReadOnly;
  item.IsFolder = entry.IsFolder;
  item.IconIndex = entry.IsFolder ? iconFolder : iconFile;
  item.Category = entry.IsFolder ? ftFolder : FileTypeOf(item.FileType);
  if (entry.IsFolder) {
    // The folder stays at infoReaderOff until statistics exist, which lets ReadFolderInfo find it
    // later.
    item.FolderInfoIndex = infoReaderOff;
    // With a dispatcher the statistics come from the worker that found the folder.
    TFolderStatistics computed;
    if (stats == nullptr && dispatcher_ == nullptr && readOut_[ikFolder] &&
        ReadFolderStatistics(path, computed.Info, computed.TotalSize))
      stats = &computed;
    if (stats != nullptr) {
      item.FolderInfoIndex = static_cast<int32_t>(infos_.Folder.size());
      infos_.Folder.push_back(stats->Info);
      // A folder's size becomes the total size from its statistics.
      item.FileSize = stats->TotalSize;
    }
  }
  // Without ReadOutDates the three date fields keep their defaults.
  if (ReadOutDates) {
    item.DateCreated = LocalDateTimeOf(entry.CreatedTime);
    item.DateAccessed = LocalDateTimeOf(entry.AccessedTime);
    item.DateModified = entry.DateTime;
  }
  // Collected until UpdateList hands them to OnAddingDone.
  recentlyAdded_.push_back(index);

  TFileListViewItem& added = item;
  added.TextInfoIndex = infoNotApplicable;
  if (!readOut_[ikText]) {
    added.TextInfoIndex = static_cast<int32_t>(infos_.Text.size());
    infos_.Text.emplace_back().FilePath = added.FilePath;
  }
  added.AttributeInfoIndex = infoNotApplicable;
  if (!readOut_[ikAttributes]) {
    added.AttributeInfoIndex = static_cast<int32_t>(infos_.Attribute.size());
    infos_.Attribute.emplace_back().FilePath = added.FilePath;
  }
  added.CheckSumInfoIndex = infoNotApplicable;
  // Registered last, once the item is in items_, because Insert hashes items[index].FilePath.
  duplicates_.Insert(static_cast<uint32_t>(index), items_);
}

void TFileList::UpdateList() {
  if (Deferred()) {
    Defer([this] { UpdateList(); });
    return;
  }
  // Rows come first, so the owner's OnAddingDone sees the new rows before the list is cleared and
  // readers start.
  RaiseRowCount();
  if (OnAddingDone) OnAddingDone(recentlyAdded_);
  recentlyAdded_.clear();
  StartReaders();
}

// With the row filter on, the whole filter reruns inside a reset. Otherwise only the tail is
// inserted: 10 rows over 13 items insert rows 10 to 12.
void TFileList::RaiseRowCount() {
  const auto count = static_cast<int32_t>(items_.size());
  if (filterOn_) {
    if (Listener) Listener->BeginReset();
    ApplyRowFilter();
    if (Listener) Listener->EndReset();
  } else if (count > rowCount_) {
    if (Listener) Listener->BeginInsertRows(rowCount_, count - 1);
    rowCount_ = count;
    if (Listener) Listener->EndInsertRows();
  }
}

void TFileList::StartReaders() {
  for (int kind = 0; kind < ikReaderCount; ++kind)
    if (readOut_[kind]) readers_.StartReading(static_cast<TInfoKind>(kind), false);
}

std::string TFileList::GetFileName(int32_t index) const {
  return IsValidIndex(index) ? items_[index].FilePath : std::string();
}

// Ids are mapped to indexes through a vector offset by the smallest id, filled lazily. Ids 5, 6
// and 9 give idBase_ 5 and [0, 1, -1, -1, 2], so id 7 returns -1. After removal or reordering the
// vector is rebuilt from scratch. Otherwise only newly appended items are added, since their ids
// exceed all earlier ones.
int32_t TFileList::IndexOfId(TItemId id) const {
  if (id == kNoItem) return -1;
  if (idIndexStale_) {
    idBase_ = nextId_;
    for (const TFileListViewItem& item : items_) idBase_ = std::min(idBase_, item.Id);
    indexOfId_.clear();
    idIndexed_ = 0;
    idIndexStale_ = false;
  }
  for (; idIndexed_ < items_.size(); ++idIndexed_) {
    const size_t slot = items_[idIndexed_].Id - idBase_;
    if (slot >= indexOfId_.size()) indexOfId_.resize(slot + 1, -1);
    indexOfId_[slot] = static_cast<int32_t>(idIndexed_);
  }
  if (id < idBase_ || id - idBase_ >= indexOfId_.size()) return -1;
  return indexOfId_[id - idBase_];
}

TItemId TFileList::IdOfIndex(int32_t index) const {
  return IsValidIndex(index) ? items_[index].Id : kNoItem;
}

bool TFileList::SetStatusById(TItemId id, int32_t status) {
  const int32_t index = IndexOfId(id);
  return index >= 0 && SetStatus(index, status);
}

// Unfiltered, the row equals the index, so one row is repainted. Filtered, the item's row is not
// looked up and every row is repainted.
bool TFileList::SetStatus(int32_t index, int32_t status) {
  if (!IsValidIndex(index)) return false;
  items_[index].Status = status;
  if (!filterOn_ && index < rowCount_ && Listener) Listener->RowsChanged(index, index);
  if (filterOn_) RepaintAll();
  return true;
}

// ---- Removal and rearranging ----

std::vector<char> TFileList::SelectedItemMask(const TIntArray& selectedRows) const {
  std::vector<char> mask(items_.size(), 0);
  for (const int32_t row : selectedRows) {
    const int32_t index = ItemIndexOfRow(row);
    if (index >= 0) mask[index] = 1;
  }
  return mask;
}

void TFileList::RemoveSelected(const TIntArray& selectedRows) {
  if (selectedRows.empty()) return;
  const std::vector<char> mask = SelectedItemMask(selectedRows);
  // With no owner veto, removing every item takes the RemoveAll path; with a handler, each item
  // must be asked.
  if (!OnDeleteItem && std::all_of(mask.begin(), mask.end(), [](char m) { return m != 0; })) {
    RemoveAll();
    return;
  }
  RemoveWhere([&mask](int32_t i) { return mask[i] != 0; });
}

void TFileList::RemoveNotSelected(const TIntArray& selectedRows) {
  if (selectedRows.empty()) return;
  const std::vector<char> mask = SelectedItemMask(selectedRows);
  // Only items shown as rows count as not selected; items hidden by the row filter stay.
  std::vector<char> isRow(items_.size(), filterOn_ ? 0 : 1);
  if (filterOn_)
    for (const int32_t index : filterIndexes_) isRow[index] = 1;
  RemoveWhere([&](int32_t i) { return isRow[i] && !mask[i]; });
}

// OnDeleteItem is not asked here. The reset opened here is closed in FinishRemoval.
void TFileList::RemoveAll() {
  if (Listener) Listener->BeginReset();
  if (CollectFilesRemoved)
    for (TFileListViewItem& item : items_) filesRemoved_.push_back(std::move(item.FilePath));
  freedMemory_.Count(items_.size());
  items_.clear();
  idIndexStale_ = true;
  FinishRemoval();
}

void TFileList::RemoveByStatus(int32_t status, bool equal) {
  RemoveWhere([&](int32_t i) { return (items_[i].Status == status) == equal; });
}

void TFileList::RemoveNotMatching() {
  RemoveWhere([this](int32_t i) { return !ItemMatches(i); });
}

// Re-checks an item against the current options. Unlike AddCandidate, the filters apply whether or
// not ApplyFilterForSingleFiles is set, and the binary test reads the file without the cache.
bool TFileList::ItemMatches(int32_t index) const {
  const TFileListViewItem& item = items_[index];
  if (item.IsFolder ? !AddFolders : !AddFiles) return false;
  if (!nameFilter_.AllowAllNames && !nameFilter_.Matches(item.FilePath)) return false;
  if (!item.IsFolder && !extensionFilter_.AllowAllExtensions &&
      !extensionFilter_.Matches(item.FileType, false))
    return false;
  if (!AddHiddenFiles && item.Hidden) return false;
  return !AddOnlyTextFiles || item.IsFolder || !IsBinaryFile(item.FilePath);
}

bool TFileList::HasNotMatchingItems() const {
  for (int32_t i = 0; i < GetCount(); ++i)
    if (!ItemMatches(i)) return true;
  return false;
}

void TFileList::UpdateAfterFilterChange(const std::function<bool()>& askRemove) {
  // Never, or nothing to remove, returns without asking. Under the ask option, a null askRemove
  // removes nothing.
  if (UpdateFileListAfterFilterChange == TAlwaysNeverAskOption::anaOptNever || !HasNotMatchingItems()) return;
  if (UpdateFileListAfterFilterChange == TAlwaysNeverAskOption::anaOptAlways || (askRemove && askRemove()))
    RemoveNotMatching();
}

// Sets one bit per status present: statuses 2 and 5 give 36. Values outside 0 to kStatusCodeCount
// - 1 are ignored.
uint32_t TFileList::StatusCodesInList() const {
  uint32_t codes = 0;
  for (const TFileListViewItem& item : items_)
    if (item.Status >= 0 && item.Status < kStatusCodeCount) codes |= 1u << item.Status;
  return codes;
}

void TFileList::RemoveWhere(const std::function<bool(int32_t)>& goes) {
  const auto count = static_cast<int32_t>(items_.size());
  // The owner is asked before anything changes, so its handler never runs inside a listener pair.
  std::vector<char> removes(items_.size(), 0);
  for (int32_t i = 0; i < count; ++i) {
    bool remove = goes(i);
    if (remove && OnDeleteItem) {
      bool canDelete = true;
      OnDeleteItem(items_[i], i, items_[i].Id, canDelete);
      remove = canDelete;
    }
    removes[i] = remove ? 1 : 0;
  }
  if (Listener) Listener->BeginReset();
  // Removed items keep -1, and ItemsMoved drops them from recentlyAdded_.
  TIntArray newIndexOfOld(items_.size(), -1);
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (removes[i] != 0) {
      if (CollectFilesRemoved) filesRemoved_.push_back(std::move(items_[i].FilePath));
      continue;
    }
    // Compaction in place keeps the kept items in their order.
    if (kept != i) items_[kept] = std::move(items_[i]);
    newIndexOfOld[i] = kept++;
  }
  freedMemory_.Count(items_.size() - static_cast<size_t>(kept));
  items_.resize(static_cast<size_t>(kept));
  ItemsMoved(newIndexOfOld);
  FinishRemoval();
}

// An emptied list resets the duplicate index, the infos and the readers. Paths in filesRemoved_
// are readable only during OnDeletionDone.
void TFileList::FinishRemoval() {
  if (items_.empty()) {
    duplicates_.Clear();
    infos_.Clear();
    readers_.ListEmptied();
    recentlyAdded_.clear();
  }
  filterOn_ ? ApplyRowFilter() : RefreshRowCount();
  if (Listener) Listener->EndReset();
  if (OnDeletionDone) OnDeletionDone();
  filesRemoved_.clear();
  ReleaseWhenIdle();
}

// Recently added indexes are remapped, removed ones dropped and the rest re-sorted, so UpdateList
// still reports the right items.
void TFileList::ItemsMoved(const TIntArray& newIndexOfOld) {
  duplicates_.ItemsChanged();
  idIndexStale_ = true;
  TIntArray moved;
  for (const int32_t index : recentlyAdded_)
    if (newIndexOfOld[index] >= 0) moved.push_back(newIndexOfOld[index]);
  std::sort(moved.begin(), moved.end());
  recentlyAdded_ = std::move(moved);
}

// Moves the selected items as one block, in their order, to the drop row; an invalid drop row
// moves them to the end.
void TFileList::MoveRows(const TIntArray& selectedRows, int32_t dropRow) {
  if (selectedRows.empty()) return;
  const std::vector<char> mask = SelectedItemMask(selectedRows);
  const int32_t drop = dropRow >= 0 && dropRow < rowCount_ ? ItemIndexOfRow(dropRow) : -1;
  TIntArray block, rest;
  int32_t above = 0;
  for (int32_t i = 0; i < GetCount(); ++i) {
    if (mask[i]) {
      block.push_back(i);
      above += drop >= 0 && i < drop;
    } else {
      rest.push_back(i);
    }
  }
  if (block.empty()) return;
  // With items 0 to 5, selecting 1 and 2 and dropping on 4 gives rest [0,3,4,5], above 2 and
  // position 3, so the order is [0,3,4,1,2,5] with the block after item 4. With no selected item
  // above the drop, the block goes before the drop item.
  int32_t position = drop < 0 ? static_cast<int32_t>(rest.size()) : above >= 1 ? drop - above + 1 : drop;
  position = std::clamp(position, 0, static_cast<int32_t>(rest.size()));
  TIntArray order(rest.begin(), rest.begin() + position);
  order.insert(order.end(), block.begin(), block.end());
  order.insert(order.end(), rest.begin() + position, rest.end());

  if (Listener) Listener->BeginReset();
  TIntArray newIndexOfOld(items_.size());
  // The inverse of order: the item that ends at position to came from order[to].
  for (size_t to = 0; to < order.size(); ++to) newIndexOfOld[order[to]] = static_cast<int32_t>(to);
  PermuteItems(items_, order);
  ItemsMoved(newIndexOfOld);
  if (filterOn_) ApplyRowFilter();
  if (Listener) Listener->EndReset();
  if (OnRearrangingDone) OnRearrangingDone();
}

// ---- Rows and cells ----

int32_t TFileList::ItemIndexOfRow(int32_t row) const {
  if (row < 0 || row >= rowCount_) return -1;
  return filterOn_ ? filterIndexes_[row] : row;
}

void TFileList::SetFilterOn(bool on) {
  if (filterOn_ == on) return;
  if (Listener) Listener->BeginReset();
  filterOn_ = on;
  on ? ApplyRowFilter() : RefreshRowCount();
  if (Listener) Listener->EndReset();
}

void TFileList::SetRowFilter(std::vector<TFileListViewFilterRec> conditions) {
  rowFilter_ = std::move(conditions);
  if (!filterOn_) return;
  if (Listener) Listener->BeginReset();
  ApplyRowFilter();
  if (Listener) Listener->EndReset();
}

// Each condition is tested against the cell text as displayed. The format of a registered column
// of that type applies when one exists, and defaults apply otherwise. A row passes only if every
// condition matches, so with no conditions every item passes.
void TFileList::ApplyRowFilter() {
  filterIndexes_.clear();
  std::string cell, upper;
  for (int32_t i = 0; i < GetCount(); ++i) {
    bool passes = true;
    for (const TFileListViewFilterRec& condition : rowFilter_) {
      TFileListViewColumnInfo column;
      const int known = columns_.Find(condition.ColumnType, condition.SubIndex);
      if (known >= 0) column = columns_.ColumnInfos()[known];
      column.ColumnType = condition.ColumnType;
      column.SubIndex = condition.SubIndex;
      cell.clear();
      AppendCell(cell, column, i);
      if (!RowFilterMatches(condition, cell, upper)) {
        passes = false;
        break;
      }
    }
    if (passes) filterIndexes_.push_back(i);
  }
  rowCount_ = static_cast<int32_t>(filterIndexes_.size());
}

void TFileList::RefreshRowCount() {
  rowCount_ = static_cast<int32_t>(items_.size());
}

void TFileList::RepaintAll() {
  if (Listener && rowCount_ > 0) Listener->RowsChanged(0, rowCount_ - 1);
}

std::string TFileList::GetCellText(int32_t row, int32_t displayColumn) const {
  const int32_t index = ItemIndexOfRow(row);
  std::string text;
  // An invalid row or display column gives an empty text.
  if (index < 0 || displayColumn < 0 || displayColumn >= static_cast<int32_t>(columns_.VisibleList().size()))
    return text;
  AppendCell(text, columns_.VisibleColumn(displayColumn), index);
  return text;
}

void TFileList::AppendCell(std::string& out, const TFileListViewColumnInfo& column, int32_t itemIndex) const {
  AppendCellText(out, column, items_[itemIndex], itemIndex, infos_, format_, &fetch_);
}

void TFileList::SetFileSizeType(TSizeType type) {
  format_.Size.Type = type;
  RepaintAll();
}

void TFileList::SetFileSizeDecimalPlaces(int places) {
  // Places are clamped to 0 to 20.
  format_.Size.DecimalPlaces = std::clamp(places, 0, 20);
  RepaintAll();
}

void TFileList::SetFileSizeIncludeUnit(bool include) {
  format_.Size.IncludeUnit = include;
  RepaintAll();
}

void TFileList::SetDateFormat(std::string_view format) {
  format_.DateFormat.assign(format);
  RepaintAll();
}

void TFileList::SetNumberFormat(const TNumberFormat& number) {
  format_.Number = number;
  RepaintAll();
}

// ---- Columns ----

void TFileList::ClearColumns() {
  // Items are removed before the columns go.
  RemoveAll();
  columns_.Clear();
  if (Listener) Listener->ColumnsChanged(true);
}

int TFileList::AddColumn(TFileListViewColumnType type, bool visible, int32_t width) {
  const int index = columns_.AddColumn(type, visible, width);
  if (Listener && index >= 0) Listener->ColumnsChanged(true);
  return index;
}

void TFileList::SetColumnCaption(TFileListViewColumnType type, int32_t subIndex, std::string_view caption) {
  if (columns_.SetColumnCaption(type, subIndex, caption) && Listener) Listener->ColumnsChanged(false);
}

void TFileList::SetDefaultColumns(const std::vector<TFileListViewColumnType>& types) {
  columns_.SetDefaultColumns(types);
  RebuildColumns(true, true, true);
}

void TFileList::RebuildColumns(bool captions, bool widths, bool structure) {
  if (Listener && (captions || widths || structure)) Listener->ColumnsChanged(structure);
  RepaintAll();
  // RequestedCheckSums reads the visible columns, so the checksum reader restarts whenever the
  // columns may have changed.
  if (readOut_[ikCheckSums]) readers_.StartReading(ikCheckSums, true);
}

void TFileList::SetVisibleColumnWidth(int32_t displayColumn, int32_t width) {
  if (displayColumn >= 0 && displayColumn < static_cast<int32_t>(columns_.VisibleList().size()))
    columns_.SetWidth(columns_.VisibleList()[displayColumn], width);
}

void TFileList::ApplyColumnChoice(const TIntArray& order, const std::vector<bool>& visible) {
  columns_.SetChooserOrder(order, visible);
  FollowColumnsWithReaders();
  RebuildColumns(true, true, true);
}

// A reader runs when the user chose it or a visible column needs it; it is turned off only when
// neither holds.
void TFileList::FollowColumnsWithReaders() {
  const TInfoKindSet needs = columns_.VisibleNeeds();
  for (int kind = 0; kind < ikKindCount; ++kind)
    ApplyReadOut(static_cast<TInfoKind>(kind), readOutSet_[kind] || ((needs >> kind) & 1));
}

TCheckSumSlots TFileList::RequestedCheckSums() const {
  TCheckSumSlots slots = 0;
  for (const int index : columns_.VisibleList()) {
    const TFileListViewColumnType type = columns_.ColumnInfos()[index].ColumnType;
    // This relies on the checksum types forming one range from MD5 to SHA2_512, with one bit each
    // counted from MD5.
    if (type >= flvColCheckSumMD5 && type <= flvColCheckSumSHA2_512)
      slots |= 1u << (type - flvColCheckSumMD5);
  }
  return slots;
}

// ---- Sorting ----

void TFileList::SortByColumn(int32_t displayColumn) {
  if (displayColumn < 0 || displayColumn >= static_cast<int32_t>(columns_.VisibleList().size())) return;
  const TFileListViewColumnInfo& column = columns_.VisibleColumn(displayColumn);
  if (column.ColumnType == flvColNone || items_.size() < 2) return;
  // The direction flips on every call, whichever column is sorted.
  const bool ascending = !lastSortAscending_;
  lastSortAscending_ = ascending;

  // The owner's texts are fetched before the view hears of the sort, so its handler never runs
  // inside the listener pair.
  TDynamicTextFetch fetch;
  if (column.ColumnType == flvColCustomDynamicContent && OnFetchDynamicColumnContent) {
    auto texts = std::make_shared<TStrArray>(items_.size());
    // The owner's texts are snapshotted by each item's index before the sort.
    for (int32_t i = 0; i < GetCount(); ++i) (*texts)[i] = fetch_(i, column.SubIndex);
    fetch = [texts](int32_t index, int32_t) { return (*texts)[index]; };
  }
  if (Listener) Listener->BeginReset();
  SortFileListItems(items_, column, infos_, ascending, SortStable, fetch);
  TIntArray newIndexOfOld(items_.size());
  // Each item's OriginalPosition must hold its index before the sort.
  for (int32_t i = 0; i < GetCount(); ++i) newIndexOfOld[items_[i].OriginalPosition] = i;
  ItemsMoved(newIndexOfOld);
  if (filterOn_) ApplyRowFilter();
  if (Listener) Listener->EndReset();
  if (OnSortingDone) OnSortingDone();
}

// ---- Readers ----

void TFileList::SetReadOut(TInfoKind kind, bool on) {
  // The user's choice is stored apart from the effective state, which FollowColumnsWithReaders may
  // force on.
  readOutSet_[kind] = on;
  ApplyReadOut(kind, on);
}

void TFileList::ApplyReadOut(TInfoKind kind, bool on) {
  const bool wasOn = readOut_[kind];
  readOut_[kind] = on;
  // Work starts only on a change from off to on; turning a reader off stops nothing here.
  if (!on || wasOn) return;
  if (kind == ikFolder)
    ReadFolderInfo();
  else
    readers_.StartReading(kind, true);
}

bool TFileList::IsReading() const {
  return readers_.AnyRunning() || (folderTask_ && folderTask_->Running());
}

void TFileList::ReadFolderInfo() {
  if (dispatcher_ != nullptr) {
    ReadFolderStatisticsInBackground();
    return;
  }
  bool changed = false;
  for (TFileListViewItem& item : items_) {
    // Folders whose statistics failed keep infoReaderOff, so a later call tries them again.
    if (!item.IsFolder || item.FolderInfoIndex != infoReaderOff) continue;
    TFileListViewFolderInfo statistics;
    int64_t totalSize = 0;
    if (!ReadFolderStatistics(item.FilePath, statistics, totalSize)) continue;
    item.FolderInfoIndex = static_cast<int32_t>(infos_.Folder.size());
    infos_.Folder.push_back(statistics);
    item.FileSize = totalSize;
    changed = true;
  }
  if (changed) RepaintAll();
}

// ---- Options and language ----

void TFileList::ResetOptions() {
  SearchSubDirectories = true;
  AddHiddenFiles = false;
  ApplyFilterForSingleFiles = false;
  AddOnlyTextFiles = AddOnlyTextFilesDefault;
  extensionFilter_.Reset();
  nameFilter_.SetFilter(nameFilter_.InitialFilterStr(), nameFilter_.InitialFilterStrIsRegex(), true);
  // Columns are rebuilt only when widths or the column set actually changed.
  bool changed = columns_.ResetWidths();
  if (AllowColumnCustomization && columns_.ResetToDefaultColumns()) {
    changed = true;
    FollowColumnsWithReaders();
  }
  if (changed) RebuildColumns(true, true, true);
}

void TFileList::SetLanguage() {
  extensionFilter_.ReCaption();  // "All Files" of the add-files dialog
  // Every type from flvColName to flvColStatus gets its language caption at sub-index 0.
  for (int type = flvColName; type <= flvColStatus; ++type) {
    const auto columnType = static_cast<TFileListViewColumnType>(type);
    columns_.SetColumnCaption(columnType, 0, LanguageCaption(columnType));
  }
  TCellTexts& texts = format_.Texts;
  std::string notFound = Txt(kTxtFileNotFound);
  // Periods are removed from the not-found text before it is joined after the error prefix.
  std::erase(notFound, '.');
  const std::string errorPrefix = Txt(kTxtError) + " - ";
  texts.Status = {Txt(kTxtNew),
                  Txt(kTxtModified),
                  Txt(kTxtNotModified),
                  Txt(kTxtError),
                  errorPrefix + notFound,
                  errorPrefix + Txt(kTxtInvalidFilename),
                  errorPrefix + Txt(kTxtFileAlreadyExists),
                  errorPrefix + Txt(kTxtLoadingFailed),
                  errorPrefix + Txt(kTxtProcessingFailed),
                  errorPrefix + Txt(kTxtSavingFailed)};
  texts.Yes = Txt(kTxtYes);
  texts.No = Txt(kTxtNo);
  for (int id = 0; id < kCategoryCount; ++id) texts.Categories[id] = FileTypeText(id);
  extensionFilter_.StrAllFiles = Txt(kTxtAllFiles);
  extensionFilter_.StrDocuments = Txt(kTxtDocuments);
  extensionFilter_.StrFiles = Txt(kTxtFiles);
  extensionFilter_.StrFonts = Txt(kTxtFonts);
  extensionFilter_.StrImages = Txt(kTxtImages);
  extensionFilter_.StrTextFiles = Txt(kTxtTextFiles);
  if (Listener) Listener->ColumnsChanged(false);
  RepaintAll();
}

}  // namespace kalvora
