#include "core/search/FileFinderObjects.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <unordered_set>

#include "core/engine/EncodingDetection.h"

namespace kalvora {

namespace {

constexpr double kUnixEpochDays = 25569.0;  // 1 January 1970 counted from 30 December 1899
constexpr double kSecondsPerDay = 86400.0;

struct TFolderId {
  dev_t Device;
  ino_t Inode;
  bool operator==(const TFolderId&) const = default;
};

struct TFolderIdHash {
  size_t operator()(const TFolderId& id) const {
    return std::hash<uint64_t>{}(id.Inode * 0x9E3779B97F4A7C15ULL ^ id.Device);
  }
};

// statx of an entry relative to an open folder; flags 0 follows a link, AT_SYMLINK_NOFOLLOW not.
bool StatEntry(int folderFd, const char* name, struct statx& info, int flags) {
  return statx(folderFd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &info) == 0;
}

timespec ToTimespec(const statx_timestamp& t) {
  return timespec{t.tv_sec, static_cast<long>(t.tv_nsec)};
}

}  // namespace

double LocalDateTimeOf(const timespec& time) {
  tm local{};
  const time_t seconds = time.tv_sec;
  const long offset = localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0;
  return kUnixEpochDays + (static_cast<double>(seconds + offset) + time.tv_nsec / 1e9) / kSecondsPerDay;
}

// One run of the walk: the path buffer that every entry's path is built in, the set of folders
// entered so far, and the reused buffers of the filter tests.
class TFileFinderObj::Walk {
 public:
  explicit Walk(TFileFinderObj& finder)
      : f_(finder),
        wantsDates_(finder.CollectDetails || finder.OnItemDetails || finder.OnItemRecord),
        testExtension_(finder.IncludeFiles && !finder.ExtensionFilter.AllowAllExtensions),
        testName_(finder.IncludeFiles && !finder.NameFilter.AllowAllNames) {}

  void Run() {
    path_ = f_.RootFolder;
    ReadFolder(AT_FDCWD, f_.RootFolder.c_str(), 0);
  }

 private:
  // path_ holds the folder's path (a separator is added here); name opens it relative to parentFd.
  // A subfolder is opened with O_NOFOLLOW unless links are followed, so one swapped for a link
  // after it was listed is not entered either.
  void ReadFolder(int parentFd, const char* name, int openFlags) {
    if (f_.Cancelled) return;
    if (path_.empty() || path_.back() != '/') path_ += '/';
    const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | openFlags);
    const int openError = errno;
    if (fd >= 0) {
      struct stat info {};
      if (fstat(fd, &info) != 0 || !entered_.insert({info.st_dev, info.st_ino}).second) {
        close(fd);
        return;
      }
    }
    if (f_.OnFolderEnter) f_.OnFolderEnter(f_, path_, f_.counters_);
    if (fd < 0) return Unreadable(openError);
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
      const int error = errno;
      close(fd);
      return Unreadable(error);
    }
    const size_t folderLength = path_.size();
    while (const dirent* entry = readdir(dir)) {
      if (f_.Cancelled) break;
      ExamineEntry(dirfd(dir), *entry, folderLength);
      path_.resize(folderLength);
    }
    closedir(dir);
  }

  void Unreadable(int error) {
    ++f_.counters_.FoldersUnreadable;
    if (f_.OnFolderUnreadable) f_.OnFolderUnreadable(f_, path_, error);
  }

  void ExamineEntry(int folderFd, const dirent& entry, size_t folderLength) {
    const char* name = entry.d_name;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) return;
    if (name[0] == '.' && !f_.IncludeHidden) return;
    unsigned type = entry.d_type;
    haveInfo_ = false;
    if (type == DT_UNKNOWN) {
      if (!StatEntry(folderFd, name, info_, AT_SYMLINK_NOFOLLOW)) return;
      type = IFTODT(info_.stx_mode);
      haveInfo_ = type != DT_LNK;
    }
    const bool isLink = type == DT_LNK;
    if (isLink) {
      // Skipped silently, as grep -r does: a link is no part of the tree, and following one could
      // lead far from the folder the user chose.
      if (!f_.FollowLinks) return;
      // A link leading nowhere (dangling, or a loop of links) is not an entry of this tree.
      if (!StatEntry(folderFd, name, info_, 0)) return;
      haveInfo_ = true;
      type = IFTODT(info_.stx_mode);
    }
    // A device, pipe or socket: reading one could block or never end.
    if (type != DT_DIR && type != DT_REG) return;
    const bool isFolder = type == DT_DIR;
    path_.append(name);
    if (isFolder) {
      ++f_.counters_.FoldersFound;
      if (f_.IncludeFolders) {
        ++f_.counters_.FoldersAccepted;
        Accept(folderFd, name, folderLength, true, isLink);
      }
      if (f_.Recursive) {
        ReadFolder(folderFd, name, f_.FollowLinks ? 0 : O_NOFOLLOW);
        path_.resize(folderLength + std::strlen(name));
      }
    } else {
      ++f_.counters_.FilesFound;
      if (f_.IncludeFiles && FilePasses(name)) {
        ++f_.counters_.FilesAccepted;
        Accept(folderFd, name, folderLength, false, isLink);
      }
    }
    if (f_.OnEntryDone) f_.OnEntryDone(f_, std::string_view(path_.data(), folderLength), path_, f_.counters_);
  }

  bool FilePasses(std::string_view name) {
    if (testExtension_) {
      std::string_view extension = ExtensionOfName(name);
      if (f_.UpperCaseExtensions) {
        UpperCaseUtf8(extension, extension_);
        extension = extension_;
      }
      if (!f_.ExtensionFilter.Matches(extension, false)) return false;
    }
    if (testName_ && !f_.NameFilter.Matches(name)) return false;
    return !f_.OnlyTextFiles || !IsBinaryFile(path_);
  }

  void Accept(int folderFd, const char* name, size_t folderLength, bool isFolder, bool isLink) {
    // An entry that vanished since it was listed, or sits in a folder that may be listed but not
    // searched, is reported without size and dates.
    if (!haveInfo_ && !StatEntry(folderFd, name, info_, AT_SYMLINK_NOFOLLOW)) info_ = {};
    const int64_t size = isFolder ? 0 : static_cast<int64_t>(info_.stx_size);
    const timespec modified = ToTimespec(info_.stx_mtime);
    const double dateTime = wantsDates_ ? LocalDateTimeOf(modified) : 0;
    if (!isFolder) f_.TotalSize += size;

    TStrArray& paths = isFolder ? f_.Folders : f_.Files;
    if (f_.CollectResults) paths.push_back(path_);
    if (f_.CollectDetails) {
      const std::string_view entryName(name);
      (isFolder ? f_.FolderDetails : f_.FileDetails)
          .push_back({path_, std::string(path_, 0, folderLength),
                      std::string(isFolder ? entryName : BaseNameOfName(entryName)), size, dateTime});
    }
    if (f_.OnItemFound) f_.OnItemFound(f_, path_, isFolder, f_.counters_);
    if (f_.OnItemDetails) f_.OnItemDetails(f_, path_, isFolder, f_.counters_, f_.TotalSize, dateTime, size);
    if (f_.OnItemRecord) {
      TFinderEntry record;
      record.Name = name;
      record.IsFolder = isFolder;
      record.IsLink = isLink;
      record.IsHidden = name[0] == '.';
      record.IsReadOnly = (info_.stx_mode & S_IWUSR) == 0;
      record.Mode = info_.stx_mode;
      record.Size = size;
      record.DateTime = dateTime;
      record.ModifiedTime = modified;
      record.AccessedTime = ToTimespec(info_.stx_atime);
      record.CreatedTime = ToTimespec((info_.stx_mask & STATX_BTIME) ? info_.stx_btime : info_.stx_ctime);
      f_.OnItemRecord(f_, path_, isFolder, f_.counters_, f_.TotalSize, record);
    }
  }

  TFileFinderObj& f_;
  const bool wantsDates_;
  const bool testExtension_;
  const bool testName_;
  std::string path_;
  std::string extension_;
  std::unordered_set<TFolderId, TFolderIdHash> entered_;
  struct statx info_ {};
  bool haveInfo_ = false;
};

TFileFinderObj::TFileFinderObj(std::string_view rootFolder, bool recursive)
    : RootFolder(rootFolder), Recursive(recursive) {}

bool TFileFinderObj::Execute() {
  struct stat info {};
  if (RootFolder.empty() || stat(RootFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  Cancelled = false;
  counters_ = {};
  Walk(*this).Run();
  SortFileResults();
  return true;
}

void TFileFinderObj::SortFileResults() {
  if (!(SortByName || SortByDate || SortBySize) || FileDetails.size() < 2) return;
  struct Key {
    std::string Folder;
    std::string Name;
  };
  std::vector<Key> keys(FileDetails.size());
  for (size_t i = 0; i < FileDetails.size(); ++i) {
    if (SortGroupByFolder) UpperCaseUtf8(FileDetails[i].Folder, keys[i].Folder);
    if (SortByName) UpperCaseUtf8(FileDetails[i].Name, keys[i].Name);
  }
  // Three-way comparison of records a and b by the chosen key, the folder first when grouping.
  const auto compare = [&](size_t a, size_t b) -> int {
    if (SortGroupByFolder) {
      if (const int c = keys[a].Folder.compare(keys[b].Folder); c != 0) return c;
    }
    if (SortByName) return keys[a].Name.compare(keys[b].Name);
    if (SortByDate)
      return (FileDetails[a].DateTime > FileDetails[b].DateTime) -
             (FileDetails[a].DateTime < FileDetails[b].DateTime);
    return (FileDetails[a].Size > FileDetails[b].Size) - (FileDetails[a].Size < FileDetails[b].Size);
  };
  std::vector<size_t> order(FileDetails.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return SortAscending ? compare(a, b) < 0 : compare(a, b) > 0; });

  std::vector<TFileDetailRecord> sorted;
  sorted.reserve(FileDetails.size());
  for (const size_t i : order) sorted.push_back(std::move(FileDetails[i]));
  FileDetails = std::move(sorted);
  if (CollectResults) {
    Files.clear();
    for (const TFileDetailRecord& record : FileDetails) Files.push_back(record.Path);
  }
}

}  // namespace kalvora
