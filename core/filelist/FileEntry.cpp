#include "core/filelist/FileEntry.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace kalvora {

namespace {

timespec ToTimespec(const statx_timestamp& t) {
  return timespec{t.tv_sec, static_cast<long>(t.tv_nsec)};
}

// Trailing separators ignored: "/a/b/" gives "b".
std::string_view LastPathComponent(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos || path.size() == 1 ? path : path.substr(slash + 1);
}

}  // namespace

bool ReadPathEntry(const std::string& path, TFinderEntry& entry) {
  constexpr unsigned kMask = STATX_BASIC_STATS | STATX_BTIME;
  struct statx sx {};
  // One call for the usual case; a link costs a second one for its target.
  if (path.empty() || path.find('\0') != std::string::npos ||
      statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, kMask, &sx) != 0)
    return false;
  const bool isLink = S_ISLNK(sx.stx_mode);
  if (isLink && statx(AT_FDCWD, path.c_str(), 0, kMask, &sx) != 0) return false;
  // Devices, pipes and sockets are no files to convert; reading a pipe would block a reader.
  if (!S_ISREG(sx.stx_mode) && !S_ISDIR(sx.stx_mode)) return false;
  entry = TFinderEntry{};
  entry.Name = LastPathComponent(path);
  entry.IsFolder = S_ISDIR(sx.stx_mode);
  entry.IsLink = isLink;
  entry.IsHidden = !entry.Name.empty() && entry.Name[0] == '.';
  entry.IsReadOnly = (sx.stx_mode & S_IWUSR) == 0;
  entry.Mode = sx.stx_mode;
  entry.Size = entry.IsFolder ? 0 : static_cast<int64_t>(sx.stx_size);
  entry.ModifiedTime = ToTimespec(sx.stx_mtime);
  entry.DateTime = LocalDateTimeOf(entry.ModifiedTime);
  entry.AccessedTime = ToTimespec(sx.stx_atime);
  entry.CreatedTime = ToTimespec((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
  return true;
}

}  // namespace kalvora
