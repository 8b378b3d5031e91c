#include "core/common/FileBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <mutex>
#include <utility>

#include "core/common/OpenFolders.h"
#include "core/common/ReadAhead.h"

namespace kalvora {
namespace {

// Smaller files are read: copying a few pages costs less than setting up and tearing down a
// mapping.
constexpr off_t kMapThreshold = off_t{1} << 20;
// From this size on, a walk over a mapped file gets its bytes read ahead: below, the thread's
// first start and its chunks would cost more than the overlap gains.
constexpr size_t kReadAheadThreshold = size_t{4} << 20;
// The first read of a file whose size the system reports as 0 (procfs); the buffer doubles on.
constexpr size_t kMinReadSize = size_t{4} << 10;
// The most a first read asks for when the file could not be mapped.
constexpr size_t kMaxFirstRead = size_t{64} << 20;

// A file that shrinks while it is mapped raises SIGBUS on the pages it lost. The handler maps a
// page of zeros in their place and marks the mapping, so a reader sees zeros (and Changed says
// so) instead of the whole program dying. Mappings register in a fixed table because the
// handler may neither lock nor allocate; when the table is full, the file is read instead.
struct TGuardSlot {
  std::atomic<bool> Taken{false};
  std::atomic<uintptr_t> Begin{0};
  std::atomic<uintptr_t> End{0};
  std::atomic<bool> Shrank{false};
};

constexpr int kGuardSlots = 64;
TGuardSlot gGuards[kGuardSlots];
struct sigaction gPreviousBusAction;
uintptr_t gPageSize = 4096;
std::once_flag gGuardInstalled;

void OnBusError(int number, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
  for (auto& slot : gGuards) {
    const uintptr_t end = slot.End.load(std::memory_order_acquire);
    if (address >= end || address < slot.Begin.load(std::memory_order_acquire)) continue;
    void* page = reinterpret_cast<void*>(address & ~(gPageSize - 1));
    if (mmap(page, gPageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
      slot.Shrank.store(true, std::memory_order_relaxed);
      return;
    }
    break;
  }
  // Not a lost page of ours: whatever handled SIGBUS before decides.
  if ((gPreviousBusAction.sa_flags & SA_SIGINFO) != 0) {
    gPreviousBusAction.sa_sigaction(number, info, context);
  } else if (gPreviousBusAction.sa_handler != SIG_DFL && gPreviousBusAction.sa_handler != SIG_IGN) {
    gPreviousBusAction.sa_handler(number);
  } else {
    // The fault repeats on return and ends the process the usual way.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigaction(SIGBUS, &fallback, nullptr);
  }
}

void InstallGuard() {
  gPageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &gPreviousBusAction);
}

int TakeGuardSlot(const void* begin, size_t size) {
  std::call_once(gGuardInstalled, InstallGuard);
  for (int i = 0; i < kGuardSlots; ++i) {
    bool expected = false;
    if (!gGuards[i].Taken.compare_exchange_strong(expected, true)) continue;
    gGuards[i].Shrank.store(false, std::memory_order_relaxed);
    gGuards[i].Begin.store(reinterpret_cast<uintptr_t>(begin), std::memory_order_release);
    gGuards[i].End.store(reinterpret_cast<uintptr_t>(begin) + size, std::memory_order_release);
    return i;
  }
  return -1;
}

void ReleaseGuardSlot(int i) {
  gGuards[i].End.store(0, std::memory_order_release);
  gGuards[i].Begin.store(0, std::memory_order_release);
  gGuards[i].Taken.store(false, std::memory_order_release);
}

class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  [[nodiscard]] int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace

TFileBytes::TFileBytes() = default;

TFileBytes::~TFileBytes() {
  Close();
}

void TFileBytes::Close() {
  if (readAheadFor_ != nullptr) {
    readAhead_->Detach();
    readAheadFor_ = nullptr;
  }
  if (mapping_ != nullptr) {
    ReleaseGuardSlot(guard_);
    munmap(mapping_, size_);
    mapping_ = nullptr;
    guard_ = -1;
    close(fd_);
    fd_ = -1;
  }
  cutShort_ = false;
  data_ = nullptr;
  size_ = 0;
  access_ = TFileAccess::Missing;
}

bool SameFileState(const struct stat& before, const struct stat& after) {
  return before.st_dev == after.st_dev && before.st_ino == after.st_ino && before.st_size == after.st_size &&
         before.st_mtim.tv_sec == after.st_mtim.tv_sec && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
         before.st_ctim.tv_sec == after.st_ctim.tv_sec && before.st_ctim.tv_nsec == after.st_ctim.tv_nsec;
}

bool TFileBytes::Complete() const {
  if (access_ != TFileAccess::Ok || Changed()) return false;
  // Files the system reports without a size (procfs) are read to their end, whatever it says.
  return info_.st_size == 0 || static_cast<size_t>(info_.st_size) == size_;
}

bool TFileBytes::Unchanged(const std::string& path) const {
  if (!Complete()) return false;
  struct stat now {};
  return StatInFolder(path, now, 0) == 0 && SameFileState(info_, now);
}

bool TFileBytes::Changed() const {
  return mapping_ != nullptr && (cutShort_ || gGuards[guard_].Shrank.load(std::memory_order_relaxed));
}

TFileAccess TFileBytes::Open(const std::string& path) {
  Close();
  // A name with a NUL byte cannot exist; passed on, it would name a different file.
  if (path.find('\0') != std::string::npos) return access_ = TFileAccess::Missing;
  // Non-blocking, so a FIFO without a writer cannot hang the open; it is refused below.
  TFd fd(OpenInFolder(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    return access_ = (errno == ENOENT || errno == ENOTDIR) ? TFileAccess::Missing : TFileAccess::Unreadable;
  }
  struct stat& info = info_;
  if (fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return access_ = TFileAccess::Unreadable;
  if (info.st_size >= kMapThreshold && Map(fd.Get(), static_cast<size_t>(info.st_size))) {
    fd_ = fd.Release();
    return access_ = TFileAccess::Ok;
  }
  return access_ = Read(fd.Get(), static_cast<size_t>(info.st_size));
}

bool TFileBytes::Map(int fd, size_t size) {
  void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapping == MAP_FAILED) return false;
  const int guard = TakeGuardSlot(mapping, size);
  if (guard < 0) {
    munmap(mapping, size);
    return false;
  }
  madvise(mapping, size, MADV_SEQUENTIAL);
  mapping_ = mapping;
  guard_ = guard;
  data_ = static_cast<const char*>(mapping);
  size_ = size;
  return true;
}

std::string_view TFileBytes::Piece(size_t offset, size_t length, std::string& scratch) const {
  offset = std::min(offset, size_);
  length = std::min(length, size_ - offset);
  if (mapping_ == nullptr) return Bytes().substr(offset, length);
  if (size_ >= kReadAheadThreshold && (readAheadFor_ == nullptr || readAheadFor_ == &scratch)) {
    if (readAheadFor_ == nullptr) {
      if (readAhead_ == nullptr) readAhead_ = std::make_unique<TReadAhead>();
      if (readAhead_->Start()) {
        readAhead_->Attach(fd_, size_);
        readAheadFor_ = &scratch;
      }
    }
    if (readAheadFor_ != nullptr) {
      if (const auto piece = readAhead_->Piece(offset, length, scratch)) {
        if (piece->size() < length) cutShort_ = true;
        return *piece;
      }
    }
  }
  return PieceAt(offset, length, scratch);
}

std::string_view TFileBytes::PieceAt(size_t offset, size_t length, std::string& scratch) const {
  offset = std::min(offset, size_);
  length = std::min(length, size_ - offset);
  if (mapping_ == nullptr) return Bytes().substr(offset, length);
  if (scratch.size() < length) scratch.resize(length);
  size_t got = 0;
  while (got < length) {
    const ssize_t count = pread(fd_, scratch.data() + got, length - got, static_cast<off_t>(offset + got));
    if (count > 0) {
      got += static_cast<size_t>(count);
    } else if (count == 0 || errno != EINTR) {
      cutShort_ = true;
      break;
    }
  }
  return {scratch.data(), got};
}

TFileAccess TFileBytes::Read(int fd, size_t expectedSize) try {
  // One byte beyond the expected size, so that a read that stops short at that size is the end of
  // an unchanged regular file (no second read for it: over many small files that call counts); a
  // file that grew meanwhile is read on until its end, and one written to between the reads and
  // the save is caught by Unchanged. Sizes the system invents for special files (procfs reports 0
  // or terabytes) are not trusted beyond a first step.
  const size_t wanted = expectedSize > 0 ? std::min(expectedSize, kMaxFirstRead) + 1 : kMinReadSize;
  if (buffer_.size() < wanted) buffer_.resize(wanted);
  size_t got = 0;
  for (;;) {
    if (got == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const ssize_t count = read(fd, buffer_.data() + got, buffer_.size() - got);
    if (count > 0) {
      got += static_cast<size_t>(count);
      if (got == expectedSize && got < buffer_.size()) break;
    } else if (count == 0) {
      break;
    } else if (errno != EINTR) {
      return TFileAccess::Unreadable;
    }
  }
  data_ = buffer_.data();
  size_ = got;
  return TFileAccess::Ok;
} catch (const std::exception&) {
  // Only the buffer can throw: the content does not fit in memory.
  return TFileAccess::Unreadable;
}

}  // namespace kalvora
