#include "core/common/SafeSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/common/Descriptors.h"
#include "core/common/FileBytes.h"
#include "core/common/OpenFolders.h"
#include "core/common/TextRules.h"

namespace kalvora {

namespace {

constexpr int kMaxLinkHops = 40;  // the kernel's own limit for a path lookup
constexpr std::string_view kTempInfix = ".kvtmp-";
constexpr size_t kRandomChars = 6;
constexpr int kCreateAttempts = 100;
// New files waiting for their turn keep their descriptors open; past a share of the limit, they
// are named temporary files, so that a run never runs out of descriptors.
constexpr size_t kMostOpenUnnamed = 256;
std::atomic<size_t> openUnnamed{0};

// Without this a write beyond RLIMIT_FSIZE kills the process; ignored, the write fails with EFBIG.
void IgnoreFileSizeSignal() {
  static const bool ignored = [] {
    std::signal(SIGXFSZ, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

std::string_view NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

uint64_t SeedBits() {
  uint64_t bits = 0;
  if (getrandom(&bits, sizeof bits, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof bits)) return bits;
  static std::atomic<uint64_t> counter{0};
  const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return ((counter.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ull) ^ ticks ^ static_cast<uint64_t>(getpid());
}

// Seeded once per thread from the system, then stepped (splitmix64): over many small files the
// system call per name was a tenth of the work. The names need not be secret; O_EXCL keeps a
// taken or planted name from being used.
uint64_t RandomBits() {
  thread_local uint64_t state = SeedBits();
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The program never goes on after a fork without exec, so its id is asked once.
pid_t ProcessId() {
  static const pid_t pid = getpid();
  return pid;
}

// ".NAME.kvtmp-PID-" plus random characters (the process id tells whose file it is); a long name is cut (at a
// character boundary) so the temporary name still fits the file system's name limit.
std::string TempPathStem(const std::string& finalPath) {
  const std::string pid = std::to_string(ProcessId()) + "-";
  std::string_view name = NameOf(finalPath);
  const size_t room = NAME_MAX - 1 - kTempInfix.size() - pid.size() - kRandomChars;
  if (name.size() > room) {
    size_t cut = room;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name = name.substr(0, cut);
  }
  std::string stem = FolderOf(finalPath);
  if (stem.back() != '/') stem += '/';
  stem += '.';
  stem += name;
  stem += kTempInfix;
  stem += pid;
  return stem;
}

// Root passes every permission test, so for root a file without the owner's write bit counts as
// read-only, the way such a file is protected for everyone else.
bool MayWrite(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return false;
  static const bool root = getuid() == 0;
  if (root && (st.st_mode & S_IWUSR) == 0) return false;
  return TOpenFolders::Call(
             path, [](int folder, const char* name) { return faccessat(folder, name, W_OK, 0); }) == 0;
}

bool ReadLink(const std::string& path, std::string& target) {
  target.resize(256);
  for (;;) {
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return n > 0;
    }
    target.resize(target.size() * 2);
  }
}

// Extended attributes (ACLs, labels, user attributes) travel where the file system allows it.
void CopyExtendedAttributes(const std::string& from, int toFd) {
  ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<size_t>(size), '\0');
  size = listxattr(from.c_str(), names.data(), names.size());
  if (size <= 0) return;
  names.resize(static_cast<size_t>(size));
  std::string value;
  for (size_t at = 0, end; (end = names.find('\0', at)) != std::string::npos; at = end + 1) {
    const char* name = names.c_str() + at;
    ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<size_t>(length));
    length = getxattr(from.c_str(), name, value.data(), value.size());
    if (length >= 0) (void)!fsetxattr(toFd, name, value.data(), static_cast<size_t>(length), 0);
  }
}

// Renames a file to another name in its folder.
int RenameInFolder(const std::string& from, const std::string& to, unsigned flags) {
  return TOpenFolders::Call(to, [&](int folder, const char* name) {
    const TOpenFolders::TAt old = TOpenFolders::At(from);
    return renameat2(old.Folder, old.Name, folder, name, flags);
  });
}

// Renames without replacing whatever appeared at the new name meanwhile. File systems that cannot
// do so in one step get a hard link and the removal of the old name.
bool RenameToNewName(const std::string& from, const std::string& to) {
  if (RenameInFolder(from, to, RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

// Gives the open file without a name (O_TMPFILE) the name to, which must not exist.
bool LinkUnnamed(int fd, const std::string& to) {
  return TOpenFolders::Call(to, [fd](int folder, const char* name) {
           if (linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) return 0;
           if (errno != ENOENT && errno != EPERM) return -1;
           // Older kernels let only privileged users link the descriptor itself; its name in
           // /proc works for everyone.
           const std::string self = "/proc/self/fd/" + std::to_string(fd);
           return linkat(AT_FDCWD, self.c_str(), folder, name, AT_SYMLINK_FOLLOW);
         }) == 0;
}

// The copy for file systems that cannot copy between files themselves; from and to are at size.
bool CopyByReading(int from, int to, off_t& size) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = pread(from, buffer, sizeof buffer, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n == 0;
    for (ssize_t done = 0; done < n;) {
      const ssize_t written = pwrite(to, buffer + done, static_cast<size_t>(n - done), size + done);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      done += written;
    }
    size += n;
  }
}

}  // namespace

TSafeSaveFile::~TSafeSaveFile() {
  Abort();
  ReleaseReplaced();
}

int TSafeSaveFile::TakeReplaced() {
  const int hold = replacedHold_;
  replacedHold_ = -1;
  return hold;
}

void TSafeSaveFile::ReleaseReplaced() {
  if (replacedHold_ >= 0) close(replacedHold_);
  replacedHold_ = -1;
}

bool TSafeSaveFile::CreateUnnamed() {
  if (openUnnamed.fetch_add(1) >= DescriptorShare(kMostOpenUnnamed)) {
    openUnnamed.fetch_sub(1);
    errno = EMFILE;
    return false;
  }
  fd_ = TOpenFolders::Call(finalPath_, [this](int folder, const char*) {
    constexpr int kFlags = O_TMPFILE | O_WRONLY | O_CLOEXEC;
    return folder == AT_FDCWD ? open(FolderOf(finalPath_).c_str(), kFlags, 0666)
                              : openat(folder, ".", kFlags, 0666);
  });
  unnamed_ = fd_ >= 0;
  if (!unnamed_) openUnnamed.fetch_sub(1);
  return unnamed_;
}

bool TSafeSaveFile::Create() {
  if (replaces_) return CreateTemporary();
  if (CreateUnnamed()) return true;
  // A missing folder is made by the caller; file systems without unnamed files get a named one.
  return errno != ENOENT && CreateTemporary();
}

template <typename TTake>
bool TSafeSaveFile::TakeTemporaryName(TTake take) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  const std::string stem = TempPathStem(finalPath_);
  for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
    std::string candidate = stem;
    uint64_t bits = RandomBits();
    for (size_t i = 0; i < kRandomChars; ++i, bits /= 62) candidate += kAlphabet[bits % 62];
    if (take(candidate)) {
      createdPath_ = std::move(candidate);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TSafeSaveFile::NameUnnamed() {
  if (!TakeTemporaryName([this](const std::string& candidate) { return LinkUnnamed(fd_, candidate); }))
    return false;
  unnamed_ = false;
  openUnnamed.fetch_sub(1);
  return true;
}

bool TSafeSaveFile::CreateTemporary() {
  // A replacing file stays private until it is complete and gets the old file's mode at Close; a
  // new one gets the usual mode at once.
  const mode_t mode = replaces_ ? 0600 : 0666;
  return TakeTemporaryName([this, mode](const std::string& candidate) {
    fd_ = OpenInFolder(candidate, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    return fd_ >= 0;
  });
}

TSaveResult TSafeSaveFile::Failed(TSaveResult result) {
  error_ = errno;
  Abort();
  return result;
}

TSaveResult TSafeSaveFile::Prepare(const std::string& path) {
  Abort();
  ReleaseReplaced();
  error_ = 0;
  IgnoreFileSizeSignal();
  guardedSource_.clear();
  keptCopy_.clear();
  replaces_ = false;
  keepIdentity_ = false;
  finalPath_ = path;
  std::string link;
  const bool assumedNew = std::exchange(assumeNew_, false);
  for (int hops = 0; !assumedNew; ++hops) {
    if (StatInFolder(finalPath_, old_, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOTDIR) return Failed(TSaveResult::FolderFailed);
      if (errno != ENOENT) return Failed(TSaveResult::CreateFailed);
      break;
    }
    if (!S_ISLNK(old_.st_mode)) {
      replaces_ = true;
      break;
    }
    if (hops == kMaxLinkHops || !ReadLink(finalPath_, link)) return Failed(TSaveResult::CreateFailed);
    finalPath_ = link.front() == '/' ? link : FolderOf(finalPath_) + "/" + link;
  }
  if (NameOf(finalPath_).empty()) return TSaveResult::CreateFailed;
  if (replaces_ && !MayWrite(finalPath_, old_)) {
    if (S_ISDIR(old_.st_mode)) {
      errno = EISDIR;
    } else if (!S_ISREG(old_.st_mode)) {
      errno = EINVAL;
    } else if (access(finalPath_.c_str(), W_OK) == 0) {
      errno = EACCES;  // root's file without write permission
    }
    return Failed(TSaveResult::NotWritable);
  }
  if (Create()) return TSaveResult::Ok;
  if (replaces_ || errno != ENOENT) return Failed(TSaveResult::CreateFailed);
  // Most targets' folders exist: they are made only when the first try shows they are missing.
  std::error_code ec;
  std::filesystem::create_directories(FolderOf(finalPath_), ec);
  if (ec) {
    errno = ec.value();
    return Failed(TSaveResult::FolderFailed);
  }
  return Create() ? TSaveResult::Ok : Failed(TSaveResult::CreateFailed);
}

TSaveResult TSafeSaveFile::Write(std::string_view bytes) {
  if (fd_ < 0) return TSaveResult::WriteFailed;
  while (!bytes.empty()) {
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Failed(TSaveResult::WriteFailed);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return TSaveResult::Ok;
}

bool TSafeSaveFile::KeepAttributes() {
  struct stat now {};
  if (fstat(fd_, &now) != 0) return false;
  if (now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) {
    // Only root may give a file away; others keep at least the group, where they belong to it.
    if (fchown(fd_, old_.st_uid, old_.st_gid) != 0) (void)!fchown(fd_, static_cast<uid_t>(-1), old_.st_gid);
    if (fstat(fd_, &now) != 0 || now.st_uid != old_.st_uid || now.st_gid != old_.st_gid) return false;
  }
  CopyExtendedAttributes(finalPath_, fd_);
  // After the owner change, which clears set-user-ID bits. File systems without modes refuse it.
  (void)!fchmod(fd_, old_.st_mode & 07777);
  return true;
}

TSaveResult TSafeSaveFile::CopyOverTarget() {
  const int from = open(createdPath_.c_str(), O_RDONLY | O_CLOEXEC);
  const int to = open(finalPath_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  struct stat target {};
  const bool ready = from >= 0 && to >= 0 && fstat(to, &target) == 0 && target.st_dev == old_.st_dev &&
                     target.st_ino == old_.st_ino;
  bool copied = ready;
  // Over the old bytes rather than after a truncation, so that a file no longer than the old one
  // needs no new room.
  off_t size = 0;
  while (copied) {
    const ssize_t n = copy_file_range(from, nullptr, to, nullptr, size_t{1} << 30, 0);
    if (n == 0) break;
    if (n > 0) {
      size += n;
    } else if (errno != EINTR) {
      // Some file systems cannot copy by themselves; the rest is a real failure (no room).
      copied = (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) &&
               CopyByReading(from, to, size);
      break;
    }
  }
  copied = copied && ftruncate(to, size) == 0 && fsync(to) == 0;
  if (from >= 0) close(from);
  if (to >= 0 && close(to) != 0) copied = false;
  if (!copied && !ready) {
    Abort();  // the target was not touched
    return TSaveResult::WriteFailed;
  }
  if (!copied) {
    // The target may hold part of the new content now: the complete one stays beside it.
    keptCopy_ = std::move(createdPath_);
    createdPath_.clear();
    return TSaveResult::WriteFailed;
  }
  unlink(createdPath_.c_str());
  createdPath_.clear();
  return TSaveResult::Ok;
}

TSaveResult TSafeSaveFile::Close(TSaveSync sync) {
  if (fd_ < 0) return TSaveResult::WriteFailed;
  // Closed, a file without a name would be gone.
  if (unnamed_ && !NameUnnamed()) return Failed(TSaveResult::CreateFailed);
  // A file with more links, or whose owner or group a new file cannot have, keeps its identity: the
  // content is copied over it. The temporary file is synced first, as it is the complete content
  // while the copy is under way.
  if (replaces_) keepIdentity_ = old_.st_nlink > 1 || !KeepAttributes();
  if (sync == TSaveSync::Each && replaces_ && fsync(fd_) != 0) return Failed(TSaveResult::WriteFailed);
  // Linux releases the descriptor even when close reports an error, so it is not retried.
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) return Failed(TSaveResult::WriteFailed);
  return TSaveResult::Ok;
}

bool TSafeSaveFile::SourceUnchanged() const {
  if (guardedSource_.empty()) return true;
  struct stat now {};
  return StatInFolder(guardedSource_, now, 0) == 0 && SameFileState(guardedState_, now);
}

TSaveResult TSafeSaveFile::CommitUnnamed() {
  if (!SourceUnchanged()) {
    Abort();
    return TSaveResult::SourceChanged;
  }
  if (!LinkUnnamed(fd_, finalPath_)) return Failed(TSaveResult::RenameFailed);
  unnamed_ = false;
  openUnnamed.fetch_sub(1);
  const int closed = close(fd_);
  fd_ = -1;
  if (closed != 0) {
    // The content may not all have arrived: the name given a moment ago goes again.
    error_ = errno;
    unlink(finalPath_.c_str());
    return TSaveResult::WriteFailed;
  }
  return TSaveResult::Ok;
}

TSaveResult TSafeSaveFile::Commit(TSaveSync sync) {
  if (unnamed_) return CommitUnnamed();
  if (fd_ >= 0) {
    if (const TSaveResult closed = Close(sync); closed != TSaveResult::Ok) return closed;
  } else if (createdPath_.empty()) {
    return TSaveResult::WriteFailed;  // nothing prepared, or already abandoned
  }
  if (!SourceUnchanged()) {
    Abort();
    return TSaveResult::SourceChanged;
  }
  if (keepIdentity_) return CopyOverTarget();
  // The old file is held across the rename, so that its content is freed when the hold is closed,
  // with the folder no longer locked, rather than inside the rename: where freed blocks are
  // discarded that waits for the device, and every other save in the folder would wait with it.
  ReleaseReplaced();
  if (replaces_) replacedHold_ = OpenInFolder(finalPath_, O_PATH | O_NOFOLLOW | O_CLOEXEC);
  const bool renamed = replaces_ ? RenameInFolder(createdPath_, finalPath_, 0) == 0
                                 : RenameToNewName(createdPath_, finalPath_);
  if (!renamed) {
    const int error = errno;
    ReleaseReplaced();
    errno = error;
    return Failed(TSaveResult::RenameFailed);
  }
  createdPath_.clear();
  if (sync == TSaveSync::Each && replaces_) {
    // The new content is in place; a failed folder sync still reports failure, since the rename
    // may not survive a crash.
    const int folder = open(FolderOf(finalPath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = folder >= 0 && fsync(folder) == 0;
    if (!synced) error_ = errno;
    if (folder >= 0) close(folder);
    if (!synced) return TSaveResult::WriteFailed;
  }
  return TSaveResult::Ok;
}

void TSafeSaveFile::GuardSource(const std::string& source, const struct stat& state) {
  guardedSource_ = source;
  guardedState_ = state;
}

void TSafeSaveFile::Abort() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (unnamed_) openUnnamed.fetch_sub(1);
  unnamed_ = false;
  if (!createdPath_.empty()) unlink(createdPath_.c_str());
  createdPath_.clear();
}

TSaveResult SaveBytesToFile(const std::string& path, std::string_view bytes) {
  TSafeSaveFile file;
  TSaveResult result = file.Prepare(path);
  if (result == TSaveResult::Ok) result = file.Write(bytes);
  if (result == TSaveResult::Ok) result = file.Commit(TSaveSync::Each);
  return result;
}

void RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const uid_t user = geteuid();
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    const size_t infix = name.rfind(kTempInfix);
    if (name.front() != '.' || infix == std::string_view::npos) continue;
    // ".NAME.kvtmp-PID-XXXXXX": the process id, a dash and the random characters, nothing else.
    const std::string_view tail = name.substr(infix + kTempInfix.size());
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || tail.size() - dash - 1 != kRandomChars ||
        tail.substr(0, dash).find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    pid_t pid = 0;
    if (std::from_chars(tail.data(), tail.data() + dash, pid).ec != std::errc() || pid <= 0) continue;
    // Only this user's files of processes that are gone; a live process may still commit its file.
    struct stat st {};
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != user)
      continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

bool SyncFileSystemOf(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = syncfs(fd) == 0;
  close(fd);
  return synced;
}

}  // namespace kalvora
