// TFileList: the model of the file list (the GUI's table view sits on it). It owns the items
// in display order, the duplicate index, the extension and name filters, the columns, the
// information records and their reader threads. It adds paths by the list's rules (single files,
// folders, folder searches, imported file lists), removes items in one compacting pass, rearranges
// and sorts them, and answers row count and cell texts. Every item has an id, given when it is
// added and never reused by the list, so work that outlives a sort or a removal finds its item.
// Selection belongs to the view: operations that depend on it take the selected rows. What only
// the view decides (keys, menus, icons, dialogs) is in TFileListViewOptions (FileListViewOptions.h).
//
// With a dispatcher, a folder search (AddFolder, a folder handed to AddPath) runs in a background
// task: the worker walks the folder, applies the filters, the text-file test and the folder
// statistics, and posts what it found in batches; the list appends each batch on the
// user-interface thread by its adding rules and raises the row count. While a search runs,
// further adding calls (and UpdateList) wait in order behind it, so the items come in exactly the
// order the synchronous search gives; IsSearching() is true until that queue is empty.
// The same holds for single files while they get the text-file test (ApplyFilterForSingleFiles
// with AddOnlyTextFiles): AddPaths reads them in the search task first, then adds them in order.
// Without a dispatcher everything runs on the caller's thread, as do the reader options.
//
// Every method runs on the user-interface thread; only the reader threads and the search and
// folder-statistics workers run elsewhere, and they touch nothing of the list.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/SettingsSections.h"
#include "core/common/BackgroundTask.h"
#include "core/common/FreedMemory.h"
#include "core/common/Types.h"
#include "core/common/UiDispatcher.h"
#include "core/filelist/CellText.h"
#include "core/filelist/DuplicateIndex.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListItems.h"
#include "core/filelist/InfoReaders.h"
#include "core/filelist/InfoRecords.h"
#include "core/filelist/RowFilter.h"
#include "core/search/FileFilterObjects.h"
#include "core/search/FileFinderObjects.h"

namespace kalvora {

class TDocINI;

// What the view must hear to stay in step (a Qt model adapter forwards these). Rows are view rows.
// The protocol, which the list keeps and tests/filelist checks with an asserting listener:
// - Pairs. Every BeginInsertRows is followed by exactly one EndInsertRows, every BeginReset by
//   exactly one EndReset, before any other listener call. No listener call happens while a pair is
//   open, and no owner event (On...) runs inside a pair either, so an owner that calls back into
//   the list never lands inside one.
// - Row counts. Outside a pair RowCount() is what the view was last told. BeginInsertRows(first,
//   last) announces rows at the end: first is RowCount() at that moment, last >= first, and at
//   EndInsertRows RowCount() is last + 1. At EndReset RowCount() is the new count (anything).
// - RowsChanged(first, last) names rows that exist: 0 <= first <= last < RowCount().
// - No re-entry: the listener must not call a method of the list that changes it; reading (row
//   count, cell texts) is fine.
class IFileListListener {
 public:
  virtual ~IFileListListener() = default;
  virtual void BeginInsertRows(int32_t /*first*/, int32_t /*last*/) {}
  virtual void EndInsertRows() {}
  // Rows removed, moved, sorted or refiltered; the selection is gone.
  virtual void BeginReset() {}
  virtual void EndReset() {}
  virtual void RowsChanged(int32_t /*first*/, int32_t /*last*/) {}
  // The visible columns changed: their set and order (structure), or only captions and widths.
  virtual void ColumnsChanged(bool /*structure*/) {}
};

// The system facts the list starts from; tests pass fixed ones.
struct TFileListLocale {
  std::string ShortDateFormat = "mm/dd/yy";  // in the list's pattern letters
  TNumberFormat Number;
  std::string ProgramFolder;
};
TFileListLocale SystemFileListLocale();

// Progress of a folder search, for the search progress dialog.
struct TFolderSearchProgress {
  bool FoldersToo = false;  // the dialog's caption: "Search Folder" rather than "Add Files"
  int64_t Found = 0;
  std::string LastFound;
  std::string CurrentFolder;
  int64_t SearchedFiles = 0;
  int64_t SearchedFolders = 0;
};

class TFileList final : public ISettingsSections {
 public:
  // The reader threads and the folder search deliver through dispatcher (not owned; it must
  // outlive the list); without one no reader thread is ever started, records stay pending and
  // folder searches and folder statistics run on the caller's thread.
  explicit TFileList(IUiDispatcher* dispatcher, const TFileListLocale& locale = SystemFileListLocale());
  ~TFileList();
  TFileList(const TFileList&) = delete;
  TFileList& operator=(const TFileList&) = delete;

  // Published options without side effects. AllowColumnCustomization (the column chooser is
  // offered and the columns are stored), AllowFileListImport (list files named to AddPath are
  // imported; one a folder search finds is an ordinary file) and
  // ShowFilterOptOnlyTextFiles (the dialogs offer "Only Text Files" and it is stored) change what
  // the list does and stores, so they are the list's; the view reads them here.
  bool AllowDublicates = true;
  bool AllowColumnCustomization = false;
  bool AllowFileListImport = true;
  bool ApplyFilterForSingleFiles = false;
  bool AddFiles = true;
  bool AddFolders = false;
  bool AddFilesFromFolders = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool AddOnlyTextFilesDefault = false;
  bool SearchSubDirectories = true;
  // Folder searches follow the symbolic links they find (see TFileFinderObj); a link named to
  // AddPath or AddFolder is always followed.
  bool FollowLinks = false;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = TAlwaysNeverAskOption::anaOptAsk;
  bool ShowFilterOptOnlyTextFiles = false;
  bool SortStable = true;
  bool CollectFilesRemoved = false;
  bool ReadOutDates = false;
  std::string FileListExportExt = "filelist";
  std::string LastFolder;

  // Events.
  std::function<void(const TIntArray& ARecentlyAddedItems)> OnAddingDone;
  // Asked before a removal changes anything (never inside a listener pair).
  std::function<void(const TFileListViewItem& AItem, int32_t AIndex, TItemId AId, bool& ACanDelete)>
      OnDeleteItem;
  std::function<void()> OnDeletionDone;
  std::function<void()> OnRearrangingDone;
  std::function<void()> OnSortingDone;
  std::function<void(int32_t AIndex, int32_t AFetchID, const std::string& AFileName, TItemId AId,
                     std::string& AContent)>
      OnFetchDynamicColumnContent;
  TInfoReaders::TStatusEvent OnReadingOutStatus;
  std::function<void()> OnReadingOutDone;
  // Folder search: start, folders entered (at most every 50 ms with a dispatcher; setting ACancel
  // stops this search), end. With a dispatcher the worker posts them. The view shows its search
  // progress dialog from these when its ShowFileSearchProgressDialog is on.
  std::function<void(const TFolderSearchProgress& AProgress)> OnFolderSearchStart;
  std::function<void(const TFolderSearchProgress& AProgress, bool& ACancel)> OnFolderSearchProgress;
  std::function<void()> OnFolderSearchEnd;
  // A folder of a search that could not be read (with its trailing separator) and the errno.
  std::function<void(const std::string& AFolder, int AError)> OnFolderUnreadable;

  // Not owned; may be null. Set by the view.
  IFileListListener* Listener = nullptr;

  // Adding. While a search runs these wait behind it (see above).
  void AddPath(const std::string& path, bool refresh);
  void AddPaths(const TStrArray& paths, bool refresh);
  void AddFilesAndFolders(const TStrArray& files, const TStrArray& folders, bool refresh);
  void AddFolder(const std::string& folder, bool recurse, bool refresh);
  // Row count to the view, OnAddingDone with the items added since the last call, readers started.
  // Called while a search runs, it waits behind it, so OnAddingDone comes when the search ended.
  void UpdateList();
  // A folder search runs or adding calls wait behind one.
  [[nodiscard]] bool IsSearching() const { return searchRunning_ || !waiting_.empty(); }

  [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  [[nodiscard]] bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetCount(); }
  [[nodiscard]] std::string GetFileName(int32_t index) const;
  bool SetStatus(int32_t index, int32_t status);
  // Items by id: the index (-1 when the item is gone; amortised O(1)), the id of an index
  // (kNoItem outside the items), the status of the item with that id (false when it is gone).
  [[nodiscard]] int32_t IndexOfId(TItemId id) const;
  [[nodiscard]] TItemId IdOfIndex(int32_t index) const;
  bool SetStatusById(TItemId id, int32_t status);
  [[nodiscard]] const TFileListViewItems& Items() const { return items_; }
  [[nodiscard]] const TFileListInfoArrays& Infos() const { return infos_; }
  // The paths of the current removal while OnDeletionDone runs (with CollectFilesRemoved).
  [[nodiscard]] const TStrArray& FilesRemoved() const { return filesRemoved_; }
  // Raised whenever the list becomes empty; results of readers started earlier are dropped.
  [[nodiscard]] uint32_t Generation() const { return readers_.Generation(); }

  // Removal.
  void RemoveSelected(const TIntArray& selectedRows);
  void RemoveNotSelected(const TIntArray& selectedRows);
  void RemoveAll();
  void RemoveByStatus(int32_t status, bool equal);
  void RemoveNotMatching();
  // Whether an item would no longer be accepted by the current options and filters.
  [[nodiscard]] bool ItemMatches(int32_t index) const;
  [[nodiscard]] bool HasNotMatchingItems() const;
  // After the filter options changed (the filter dialog's OK): when some item no longer matches,
  // removes the non-matching items by UpdateFileListAfterFilterChange, asking askRemove for
  // anaOptAsk ("Yes" is true).
  void UpdateAfterFilterChange(const std::function<bool()>& askRemove);
  // Bit (1 << code) for each status code 0 to 9 that some item has.
  [[nodiscard]] uint32_t StatusCodesInList() const;

  // Moves the selected rows as a block to the drop row (-1: after the last row). Whether the view
  // allows dragging is its AllowItemRearranging (FileListViewOptions.h).
  void MoveRows(const TIntArray& selectedRows, int32_t dropRow);

  // Rows the view shows: all items, or with FilterOn those meeting every condition.
  [[nodiscard]] int32_t RowCount() const { return rowCount_; }
  [[nodiscard]] int32_t ItemIndexOfRow(int32_t row) const;
  [[nodiscard]] bool FilterOn() const { return filterOn_; }
  void SetFilterOn(bool on);
  void SetRowFilter(std::vector<TFileListViewFilterRec> conditions);

  // Cells. The text of a visible column (display index) of a row; "" outside the rows.
  [[nodiscard]] std::string GetCellText(int32_t row, int32_t displayColumn) const;
  [[nodiscard]] const TCellFormat& CellFormat() const { return format_; }
  void SetFileSizeType(TSizeType type);
  void SetFileSizeDecimalPlaces(int places);
  void SetFileSizeIncludeUnit(bool include);
  void SetDateFormat(std::string_view format);
  void SetNumberFormat(const TNumberFormat& number);

  // Columns.
  [[nodiscard]] const TFileListColumns& Columns() const { return columns_; }
  [[nodiscard]] const TFileListViewColumnInfos& ColumnInfos() const { return columns_.ColumnInfos(); }
  // Also removes all items.
  void ClearColumns();
  int AddColumn(TFileListViewColumnType type, bool visible, int32_t width);
  void SetColumnCaption(TFileListViewColumnType type, int32_t subIndex, std::string_view caption);
  void SetDefaultColumns(const std::vector<TFileListViewColumnType>& types);
  void RebuildColumns(bool captions, bool widths, bool structure);
  // The view reports a width the user dragged (display index).
  void SetVisibleColumnWidth(int32_t displayColumn, int32_t width);
  // The column chooser's result: customizable columns (ColumnInfos indexes) in order, with their
  // visibility. Readers follow the new visible columns.
  void ApplyColumnChoice(const TIntArray& order, const std::vector<bool>& visible);
  // Every reader option true when set by its setter or needed by a visible column, else false.
  void FollowColumnsWithReaders();

  // Sorting by a visible column (display index), as a header click does; whether a click sorts is
  // the view's AllowSortingColumnHeaders (FileListViewOptions.h).
  void SortByColumn(int32_t displayColumn);

  // Reader options. Switching one on starts its reader over all items (folder statistics: reads
  // them for the folder items that have none, in a background task with a dispatcher).
  [[nodiscard]] bool ReadOut(TInfoKind kind) const { return readOut_[kind]; }
  void SetReadOut(TInfoKind kind, bool on);
  [[nodiscard]] bool ReadOutTextInfo() const { return ReadOut(ikText); }
  void SetReadOutTextInfo(bool on) { SetReadOut(ikText, on); }
  [[nodiscard]] bool ReadOutFolderInfo() const { return ReadOut(ikFolder); }
  void SetReadOutFolderInfo(bool on) { SetReadOut(ikFolder, on); }
  [[nodiscard]] bool ReadOutCheckSums() const { return ReadOut(ikCheckSums); }
  void SetReadOutCheckSums(bool on) { SetReadOut(ikCheckSums, on); }
  [[nodiscard]] bool ReadOutAttributes() const { return ReadOut(ikAttributes); }
  void SetReadOutAttributes(bool on) { SetReadOut(ikAttributes, on); }
  void StartReading(TInfoKind kind, bool allItems) { readers_.StartReading(kind, allItems); }
  // A reader thread or the folder statistics run.
  [[nodiscard]] bool IsReading() const;
  void ReadFolderInfo();

  // Filters (the dialogs edit them; RemoveNotMatching applies a change to the items).
  TFileExtensionFilterObj& FileExtensionFilter() { return extensionFilter_; }
  TFileNameFilterObj& FileNameFilter() { return nameFilter_; }
  [[nodiscard]] const TFileExtensionFilterObj& FileExtensionFilter() const { return extensionFilter_; }
  [[nodiscard]] const TFileNameFilterObj& FileNameFilter() const { return nameFilter_; }

  // Filters, search options, column widths and, with AllowColumnCustomization, the default
  // columns back to their defaults.
  void ResetOptions();
  // Captions, status and category texts from the loaded language.
  void SetLanguage();

  // Its section in settings files: the list settings, with the column widths when the window size
  // is saved.
  void SaveSettings(TDocINI& doc, std::string_view section, bool saveWindowSize) const override {
    SaveListSettings(doc, section, saveWindowSize);
  }
  void LoadSettings(const TDocINI& doc, std::string_view section) override { LoadListSettings(doc, section); }
  void ResetSettings() override { ResetOptions(); }
  void SetLanguage(int32_t) override { SetLanguage(); }

  // Export and import of file lists (FileListExport.cpp). Export gives the writer's result;
  // import is false only for a file that does not exist (or is a folder). Imported lines naming
  // existing files are added by the rules of AddPath.
  bool ExportFileList(const std::string& fileName) const;
  bool ImportFileList(const std::string& fileName, bool refresh);

  // The stored list settings in a section of a settings document (ListSettings.cpp). Widths are
  // written only with withWidths; keys missing on load keep the current values.
  void SaveListSettings(TDocINI& settings, std::string_view section, bool withWidths) const;
  void LoadListSettings(const TDocINI& settings, std::string_view section);

 private:
  struct TFolderStatistics {
    TFileListViewFolderInfo Info;
    int64_t TotalSize = 0;
  };
  struct TFoundEntry;
  struct TSearchRequest;
  struct TFolderResult;

  // A path named to the list (AddPath, a line of an imported list): a list file is imported here.
  void AddEntry(const std::string& path, const TFinderEntry& entry);
  // From AddEntry on, for a single path or an entry a folder search found; stats are a folder's
  // statistics when a worker computed them.
  void AddCandidate(const std::string& path, const TFinderEntry& entry,
                    const TFolderStatistics* stats = nullptr);
  void AppendItem(const std::string& path, const TFinderEntry& entry, std::string fileType,
                  const TFolderStatistics* stats);
  // Folder search (FolderSearch.cpp). A folder item itself (folderItem) and the search of its
  // content: on this thread without a dispatcher, else in the search task.
  void SearchFolder(const std::string& folder, bool recurse, const TFinderEntry* folderItem, bool search);
  void SearchFolderHere(const std::string& folder, bool recurse);
  // The search task's work: reads nothing of the list, only the request, and posts to it.
  void RunSearch(const TSearchRequest& request, const TTaskContext& context);
  void TakeFound(std::vector<TFoundEntry>& batch);
  void SearchEnded();
  // The text-file test of single files (and of the lines of list files among them) in the search
  // task; false when it does not apply, and the caller adds the paths itself.
  bool TestTextInBackground(const TStrArray& paths, bool refresh);
  [[nodiscard]] bool IsBinaryCandidate(const std::string& path) const;
  // While a search runs, adding calls wait; Defer queues one in order.
  [[nodiscard]] bool Deferred() const;
  void Defer(std::function<void()> call);
  void ReadFolderStatisticsInBackground();
  void TakeFolderStatistics(std::vector<TFolderResult>& batch);

  // The view's row count follows the items (insert pair, or a reset with the row filter on).
  void RaiseRowCount();
  void StartReaders();
  void RemoveWhere(const std::function<bool(int32_t)>& goes);
  void FinishRemoval();
  // After items moved: stale duplicate-table indexes, id indexes and recently added indexes follow.
  void ItemsMoved(const TIntArray& newIndexOfOld);
  void ApplyReadOut(TInfoKind kind, bool on);
  std::vector<char> SelectedItemMask(const TIntArray& selectedRows) const;
  void ApplyRowFilter();
  void RefreshRowCount();
  void RepaintAll();
  TCheckSumSlots RequestedCheckSums() const;
  void AppendCell(std::string& out, const TFileListViewColumnInfo& column, int32_t itemIndex) const;
  // Once no search or reader runs, memory freed by bulk adding and removing goes back.
  void ReleaseWhenIdle();

  // First, so it goes last, after the items it hands back.
  TFreedMemoryRelease freedMemory_{10000};
  IUiDispatcher* dispatcher_;
  TFileListViewItems items_;
  TFileListInfoArrays infos_;
  TDuplicateIndex duplicates_;
  TFileListColumns columns_;
  TCellFormat format_;
  TDynamicTextFetch fetch_;  // the owner's dynamic cells
  TFileExtensionFilterObj extensionFilter_;
  TFileNameFilterObj nameFilter_;
  TIntArray recentlyAdded_;
  TStrArray filesRemoved_;
  int32_t rowCount_ = 0;
  bool filterOn_ = false;
  std::vector<TFileListViewFilterRec> rowFilter_;
  TIntArray filterIndexes_;
  bool lastSortAscending_ = true;
  bool folderSearchRunning_ = false;
  std::vector<std::string> importing_;  // file lists being imported, against lists that name themselves
  bool readOut_[ikKindCount] = {};
  bool readOutSet_[ikKindCount] = {};  // the values the setters gave, before columns asked for more

  // Item ids: the next id, and the index of each id (slot id - idBase_, -1 for none), caught up
  // with appended items at the next look-up and rebuilt after removals and reorderings.
  TItemId nextId_ = 1;
  mutable std::vector<int32_t> indexOfId_;
  mutable TItemId idBase_ = 1;
  mutable size_t idIndexed_ = 0;
  mutable bool idIndexStale_ = false;

  // Background folder search and folder statistics (with a dispatcher).
  bool searchRunning_ = false;
  bool draining_ = false;  // the calls that waited run
  uint64_t searchSerial_ = 0;
  std::deque<std::function<void()>> waiting_;
  std::vector<std::function<void()>> spill_;  // deferred while draining: go before the rest
  bool folderStatisticsAgain_ = false;
  std::unordered_map<std::string, bool> binaryVerdicts_;  // path: binary, tested in the search task

  TInfoReaders readers_;
  // Last, so they stop (and their posts are cut off) before anything above goes.
  std::unique_ptr<TBackgroundTask> searchTask_;
  std::unique_ptr<TBackgroundTask> folderTask_;
};

// Batch mode and tests: runs the dispatcher's queue on this thread until the list's folder
// searches (and the adding calls waiting behind them) are done.
void WaitForSearch(TFileList& list, TQueuedUiDispatcher& dispatcher);

}  // namespace kalvora
