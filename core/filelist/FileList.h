// TFileList: the model of the file list (the GUI's table view sits on it). It owns the items
// in display order, the duplicate index, the extension and name filters, the columns, the
// information records and their reader threads. It adds paths by the list's rules (single files,
// folders, folder searches, imported file lists), removes items in one compacting pass, rearranges
// and sorts them, and answers row count and cell texts. Selection belongs to the view: operations
// that depend on it take the selected rows. The row count the view sees changes only at UpdateList
// and at removals, as an owner-data list does. Every method runs on the user-interface thread;
// only the reader threads run elsewhere, and they touch nothing of the list.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/SettingsSections.h"
#include "core/common/Types.h"
#include "core/filelist/CellText.h"
#include "core/filelist/DuplicateIndex.h"
#include "core/filelist/FileListColumns.h"
#include "core/filelist/FileListItems.h"
#include "core/filelist/InfoReaders.h"
#include "core/filelist/InfoRecords.h"
#include "core/filelist/RowFilter.h"
#include "core/common/UiDispatcher.h"
#include "core/search/FileFilterObjects.h"
#include "core/search/FileFinderObjects.h"

namespace kalvora {

class TDocINI;

// What the view must hear to stay in step (a Qt model adapter forwards these). Rows are view rows.
class IFileListListener {
 public:
  virtual ~IFileListListener() = default;
  virtual void BeginInsertRows(int32_t /*first*/, int32_t /*last*/) {}
  virtual void EndInsertRows() {}
  // Rows removed, moved or refiltered; the selection is gone.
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
  // The reader threads deliver through dispatcher (not owned; it must outlive the list); without
  // one no reader thread is ever started and records stay pending.
  explicit TFileList(IUiDispatcher* dispatcher, const TFileListLocale& locale = SystemFileListLocale());
  ~TFileList();
  TFileList(const TFileList&) = delete;
  TFileList& operator=(const TFileList&) = delete;

  // Published options without side effects.
  bool AllowDublicates = true;
  bool AllowItemRearranging = true;
  bool AllowSortingColumnHeaders = true;
  bool AllowDelKey = true;
  bool AllowColumnCustomization = false;
  bool AllowFileListExport = true;
  bool AllowFileListImport = true;
  bool ApplyFilterForSingleFiles = false;
  bool AddFiles = true;
  bool AddFolders = false;
  bool AddFilesFromFolders = true;
  bool AddHiddenFiles = false;
  bool AddOnlyTextFiles = false;
  bool AddOnlyTextFilesDefault = false;
  bool SearchSubDirectories = true;
  TAlwaysNeverAskOption UpdateFileListAfterFilterChange = TAlwaysNeverAskOption::anaOptAsk;
  bool OpenFileOnDoubleClick = true;
  bool ShowFileIcons = true;
  bool ShowFileSearchProgressDialog = true;
  bool ShowStandardPopUpMenu = false;
  bool ShowPopUpMenuFileAddingOptions = true;
  bool ShowPopUpMenuOpenFile = true;
  bool ShowFilterOptOnlyTextFiles = false;
  bool SortStable = true;
  bool CollectFilesRemoved = false;
  bool ReadOutDates = false;
  std::string FileListExportExt = "filelist";
  std::string LastFolder;

  // Events.
  std::function<void(const TIntArray& ARecentlyAddedItems)> OnAddingDone;
  std::function<void(const TFileListViewItem& AItem, int32_t AIndex, int32_t AID, bool& ACanDelete)>
      OnDeleteItem;
  std::function<void()> OnDeletionDone;
  std::function<void()> OnRearrangingDone;
  std::function<void()> OnSortingDone;
  std::function<void(int32_t AIndex, const std::string& AFileName, int32_t& AID, TStrArray& AStrColumns,
                     TInt64Array& AIntColumns)>
      OnFetchCustomColumnContent;
  std::function<void(int32_t AIndex, int32_t AFetchID, const std::string& AFileName, int32_t& AID,
                     std::string& AContent)>
      OnFetchDynamicColumnContent;
  TInfoReaders::TStatusEvent OnReadingOutStatus;
  std::function<void()> OnReadingOutDone;
  // Folder search with ShowFileSearchProgressDialog: start, every folder entered (setting ACancel
  // stops the search), end.
  std::function<void(const TFolderSearchProgress& AProgress)> OnFolderSearchStart;
  std::function<void(const TFolderSearchProgress& AProgress, bool& ACancel)> OnFolderSearchProgress;
  std::function<void()> OnFolderSearchEnd;

  // Not owned; may be null. Set by the view.
  IFileListListener* Listener = nullptr;

  // Adding.
  void AddPath(const std::string& path, bool refresh);
  void AddPaths(const TStrArray& paths, bool refresh);
  void AddFilesAndFolders(const TStrArray& files, const TStrArray& folders, bool refresh);
  void AddFolder(const std::string& folder, bool recurse, bool refresh);
  // Row count to the view, OnAddingDone with the items added since the last call, readers started.
  void UpdateList();

  [[nodiscard]] int32_t GetCount() const { return static_cast<int32_t>(items_.size()); }
  [[nodiscard]] bool IsValidIndex(int32_t index) const { return index >= 0 && index < GetCount(); }
  [[nodiscard]] std::string GetFileName(int32_t index) const;
  bool SetStatus(int32_t index, int32_t status);
  [[nodiscard]] TItemId IdOfIndex(int32_t index) const;
  // -1 once the item is gone.
  [[nodiscard]] int32_t IndexOfId(TItemId id) const;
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

  // Moves the selected rows as a block to the drop row (-1: after the last row).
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

  // Sorting: a header click on a visible column (display index).
  void SortByColumn(int32_t displayColumn);

  // Reader options. Switching one on starts its reader over all items (folder statistics: reads
  // them for the folder items that have none).
  [[nodiscard]] bool ReadOut(TInfoKind kind) const { return readOut_[kind]; }
  void SetReadOut(TInfoKind kind, bool on);
  [[nodiscard]] bool ReadOutTextInfo() const { return ReadOut(ikText); }
  void SetReadOutTextInfo(bool on) { SetReadOut(ikText, on); }
  [[nodiscard]] bool ReadOutImageInfo() const { return ReadOut(ikImage); }
  void SetReadOutImageInfo(bool on) { SetReadOut(ikImage, on); }
  [[nodiscard]] bool ReadOutAudioInfo() const { return ReadOut(ikAudio); }
  void SetReadOutAudioInfo(bool on) { SetReadOut(ikAudio, on); }
  [[nodiscard]] bool ReadOutVideoInfo() const { return ReadOut(ikVideo); }
  void SetReadOutVideoInfo(bool on) { SetReadOut(ikVideo, on); }
  [[nodiscard]] bool ReadOutDocumentInfo() const { return ReadOut(ikDocument); }
  void SetReadOutDocumentInfo(bool on) { SetReadOut(ikDocument, on); }
  [[nodiscard]] bool ReadOutFolderInfo() const { return ReadOut(ikFolder); }
  void SetReadOutFolderInfo(bool on) { SetReadOut(ikFolder, on); }
  [[nodiscard]] bool ReadOutCheckSums() const { return ReadOut(ikCheckSums); }
  void SetReadOutCheckSums(bool on) { SetReadOut(ikCheckSums, on); }
  [[nodiscard]] bool ReadOutAttributes() const { return ReadOut(ikAttributes); }
  void SetReadOutAttributes(bool on) { SetReadOut(ikAttributes, on); }
  void StartReading(TInfoKind kind, bool allItems) { readers_.StartReading(kind, allItems); }
  [[nodiscard]] bool IsReading() const { return readers_.AnyRunning(); }
  [[nodiscard]] bool IsSearching() const { return false; }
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
  void AddEntry(const std::string& path, const TFinderEntry& entry);
  // From the file-list import on, for a single path or an entry a folder search found.
  void AddCandidate(const std::string& path, const TFinderEntry& entry);
  void AppendItem(const std::string& path, const TFinderEntry& entry, std::string fileType);
  void AddFolderSearch(const std::string& folder, bool recurse);
  void RemoveWhere(const std::function<bool(int32_t)>& goes);
  void FinishRemoval();
  // After items moved: stale duplicate-table indexes and recently added indexes follow.
  void ItemsMoved(const TIntArray& newIndexOfOld);
  void ApplyReadOut(TInfoKind kind, bool on);
  std::vector<char> SelectedItemMask(const TIntArray& selectedRows) const;
  void ApplyRowFilter();
  void RefreshRowCount();
  void RepaintAll();
  TCheckSumSlots RequestedCheckSums() const;
  void AppendCell(std::string& out, const TFileListViewColumnInfo& column, int32_t itemIndex) const;

  TFileListViewItems items_;
  TFileListInfoArrays infos_;
  TDuplicateIndex duplicates_;
  TFileListColumns columns_;
  TCellFormat format_;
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
  TInfoReaders readers_;
  TItemId nextId_ = 1;
};

}  // namespace kalvora
