/*
 * Counts a folder's files, subfolders, depth and total file size by a recursive walk over open
 * directory descriptors. ReadFolderStatistics opens the folder and seeds the walk's set with the
 * folder's device and inode. TFolderWalk then fills the info record and sums file sizes while its
 * set keeps any folder from being entered twice.
 */
#include "core/filelist/FolderStatistics.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <utility>

namespace kalvora {

namespace {

class TFolderWalk {
 public:
  // Counts below the open folder fd (which it closes); returns the folder's own deepness.
  int32_t Walk(int fd, TFileListViewFolderInfo& info, bool direct) {
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
      close(fd);
      return 0;
    }
    int32_t deepness = 0;
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;  // ".", ".." and hidden entries
      struct stat st {};
      // fstatat without AT_SYMLINK_NOFOLLOW follows links. Entries whose stat fails are skipped.
      if (fstatat(dirfd(dir), entry->d_name, &st, 0) != 0) continue;
      if (S_ISDIR(st.st_mode)) {
        ++info.FolderCountAll;
        if (direct) ++info.FolderCountDirect;
        int32_t below = 0;
        // A folder already entered is counted but not walked again, so it adds one level of depth
        // and nothing below it.
        if (entered_.insert({st.st_dev, st.st_ino}).second) {
          const int child = openat(dirfd(dir), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          if (child >= 0) below = Walk(child, info, false);
        }
        // Depth example: for top/a/b, b returns 0, a returns 1 and top returns 2.
        deepness = std::max(deepness, below + 1);
      } else if (S_ISREG(st.st_mode)) {
        ++info.FileCountAll;
        if (direct) ++info.FileCountDirect;
        totalSize_ += st.st_size;
      }
    }
    closedir(dir);
    return deepness;
  }

  std::set<std::pair<dev_t, ino_t>> entered_;
  int64_t totalSize_ = 0;
};

}  // namespace

bool ReadFolderStatistics(const std::string& folder, TFileListViewFolderInfo& info, int64_t& totalSize) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  TFolderWalk walk;
  walk.entered_.insert({st.st_dev, st.st_ino});
  // The record is reset before the walk, because Walk only adds to its counts.
  info = TFileListViewFolderInfo{};
  info.Deepness = walk.Walk(fd, info, true);
  totalSize = walk.totalSize_;
  return true;
}

}  // namespace kalvora
