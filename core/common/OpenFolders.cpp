/*
 * Each thread's innermost TOpenFolders is found through a thread_local pointer. Each object caches
 * up to two open folder descriptors and evicts the least recently used one. The Call template in
 * the header retries once through Removed and Forget.
 */
#include "core/common/OpenFolders.h"

#include <fcntl.h>
#include <unistd.h>

namespace kalvora {

namespace {

thread_local TOpenFolders* current = nullptr;

}  // namespace

// Nested objects form a stack: the constructor saves the outer one and the destructor restores it.
TOpenFolders::TOpenFolders() : outer_(current) {
  current = this;
}

TOpenFolders::~TOpenFolders() {
  for (TEntry& entry : entries_)
    if (entry.Fd >= 0) close(entry.Fd);
  current = outer_;
}

TOpenFolders::TAt TOpenFolders::At(const std::string& path) {
  TOpenFolders* self = current;
  const size_t slash = path.rfind('/');
  if (self == nullptr || slash == std::string::npos) return {AT_FDCWD, path.c_str(), false};
  // A path directly under the root, such as "/a", has its slash at 0, and its folder is taken as
  // "/".
  const std::string_view folder(path.data(), slash == 0 ? 1 : slash);
  const char* name = path.c_str() + slash + 1;
  // Unused entries have LastUse 0, so they are filled before an open folder is closed.
  TEntry* oldest = &self->entries_[0];
  ++self->uses_;
  for (TEntry& entry : self->entries_) {
    if (entry.Fd >= 0 && entry.Folder == folder) {
      entry.LastUse = self->uses_;
      return {entry.Fd, name, true};
    }
    if (entry.LastUse < oldest->LastUse) oldest = &entry;
  }
  const int fd = open(std::string(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {AT_FDCWD, path.c_str(), false};
  if (oldest->Fd >= 0) close(oldest->Fd);
  oldest->Folder.assign(folder);
  oldest->Fd = fd;
  oldest->LastUse = self->uses_;
  return {fd, name, false};
}

bool TOpenFolders::Removed(int folder) {
  // Saved and restored so that the caller of Call still sees the errno its first op set.
  const int error = errno;
  struct stat st {};
  const bool removed = fstat(folder, &st) != 0 || st.st_nlink == 0;
  errno = error;
  return removed;
}

void TOpenFolders::Forget(const std::string& path) {
  TOpenFolders* self = current;
  const size_t slash = path.rfind('/');
  if (self == nullptr || slash == std::string::npos) return;
  const std::string_view folder(path.data(), slash == 0 ? 1 : slash);
  for (TEntry& entry : self->entries_) {
    if (entry.Fd < 0 || entry.Folder != folder) continue;
    close(entry.Fd);
    entry = {};
  }
}

int OpenInFolder(const std::string& path, int flags, mode_t mode) {
  return TOpenFolders::Call(path,
                            [&](int folder, const char* name) { return openat(folder, name, flags, mode); });
}

int StatInFolder(const std::string& path, struct stat& st, int flags) {
  return TOpenFolders::Call(path,
                            [&](int folder, const char* name) { return fstatat(folder, name, &st, flags); });
}

}  // namespace kalvora
