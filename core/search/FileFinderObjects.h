// TFileFinderObj walks a folder tree depth first and reports every file (and, if wanted, every
// folder) that passes its filters, through events and optionally by collecting paths and detail
// records, which it can sort afterwards. Hidden entries are those whose name begins with ".".
// The root folder may be a link; symbolic links found in the tree are skipped unless FollowLinks
// is on, so a search stays inside the tree it was given. Followed, a link to a folder is entered,
// but a folder already entered in the run (same device and inode) is never entered again, so link
// cycles end; links that lead nowhere and entries that are neither regular files nor folders
// (devices, pipes, sockets) are skipped. A folder that cannot be opened
// or read (no permission, or too many folders open when the tree is too deep) is left, counted and
// reported through OnFolderUnreadable. The walk runs on the calling thread and throws nothing; it polls
// Cancelled before every entry and at every folder, so an event may stop it. Paths handed to events are valid
// only during the call.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Types.h"
#include "core/search/FileFilterObjects.h"

namespace kalvora {

struct TFileDetailRecord {
  std::string Path;
  std::string Folder;   // with trailing separator
  std::string Name;     // without folder and extension
  int64_t Size = 0;     // 0 for folders
  double DateTime = 0;  // last write, local time, days since 30 December 1899
};

// The directory data of an accepted entry (times of the link's target for a link).
struct TFinderEntry {
  std::string_view Name;
  bool IsFolder = false;
  bool IsLink = false;
  bool IsHidden = false;
  bool IsReadOnly = false;  // the owner has no write permission
  uint32_t Mode = 0;        // st_mode
  int64_t Size = 0;         // 0 for folders
  double DateTime = 0;      // last write as in TFileDetailRecord
  timespec ModifiedTime{};
  timespec AccessedTime{};
  timespec CreatedTime{};  // birth time, or the change time where the file system keeps none
};

// Counted for one run and passed to every event.
struct TFinderCounters {
  int64_t FoldersFound = 0;
  int64_t FoldersAccepted = 0;
  int64_t FilesFound = 0;
  int64_t FilesAccepted = 0;
  int64_t FoldersUnreadable = 0;
};

// A time of the file system as local time in days since 30 December 1899.
double LocalDateTimeOf(const timespec& time);

class TFileFinderObj {
 public:
  using TFolderEnterEvent = std::function<void(TFileFinderObj& ASender, std::string_view AFolder,
                                               const TFinderCounters& ACounters)>;
  using TItemFoundEvent = std::function<void(TFileFinderObj& ASender, std::string_view APath, bool AIsFolder,
                                             const TFinderCounters& ACounters)>;
  using TItemDetailsEvent = std::function<void(TFileFinderObj& ASender, std::string_view APath,
                                               bool AIsFolder, const TFinderCounters& ACounters,
                                               int64_t ATotalSize, double ADateTime, int64_t ASize)>;
  using TItemRecordEvent =
      std::function<void(TFileFinderObj& ASender, std::string_view APath, bool AIsFolder,
                         const TFinderCounters& ACounters, int64_t ATotalSize, const TFinderEntry& AEntry)>;
  using TEntryDoneEvent = std::function<void(TFileFinderObj& ASender, std::string_view AFolder,
                                             std::string_view APath, const TFinderCounters& ACounters)>;

  // The folder (with trailing separator) and the errno of the failure.
  using TFolderUnreadableEvent =
      std::function<void(TFileFinderObj& ASender, std::string_view AFolder, int AError)>;

  TFileFinderObj(std::string_view rootFolder, bool recursive);

  std::string RootFolder;
  bool Cancelled = false;
  TStrArray Folders;
  std::vector<TFileDetailRecord> FolderDetails;
  bool CollectResults = true;
  bool OnlyTextFiles = false;
  TItemDetailsEvent OnItemDetails;
  TItemRecordEvent OnItemRecord;
  bool IncludeFiles = true;
  bool IncludeFolders = false;
  bool Recursive = false;
  bool UpperCaseExtensions = true;
  bool IncludeHidden = false;
  bool FollowLinks = false;
  TFileExtensionFilterObj ExtensionFilter;
  TFileNameFilterObj NameFilter;
  TStrArray Files;
  std::vector<TFileDetailRecord> FileDetails;
  int64_t TotalSize = 0;
  TItemFoundEvent OnItemFound;
  TEntryDoneEvent OnEntryDone;
  TFolderEnterEvent OnFolderEnter;
  TFolderUnreadableEvent OnFolderUnreadable;
  bool SortAscending = true;
  bool SortByDate = false;
  bool SortGroupByFolder = true;
  bool SortByName = false;
  bool CollectDetails = true;
  bool SortBySize = false;

  // False, doing nothing else, when RootFolder is not an existing folder; otherwise walks, sorts
  // the file results when a sort key is chosen, and returns true (also when cancelled). Collected
  // lists and TotalSize keep growing over repeated runs; the counters restart.
  bool Execute();

  [[nodiscard]] const TFinderCounters& Counters() const { return counters_; }

 private:
  class Walk;
  void SortFileResults();

  TFinderCounters counters_;
};

}  // namespace kalvora
