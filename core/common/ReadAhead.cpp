/*
 * One reader thread and the walker share state under mutex_. Piece moves first_ forward and
 * signals freed_, and the reader fills chunks up to first_ + kChunks and signals read_. WalkFrom
 * restarts the numbering at a new base_.
 */
#include "core/common/ReadAhead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

namespace kalvora {

TReadAhead::~TReadAhead() {
  // There is nothing to stop when Start never ran or failed.
  if (!reader_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  freed_.notify_all();
  reader_.join();
}

bool TReadAhead::Start() {
  if (reader_.joinable()) return true;
  // Four chunks of 512 KiB, 2 MiB in all; nothrow, so a failed allocation returns false instead of
  // throwing.
  buffer_.reset(new (std::nothrow) char[kChunks * kChunkBytes]);
  if (buffer_ == nullptr) return false;
  try {
    reader_ = std::thread([this] { ReadLoop(); });
  } catch (const std::system_error&) {
    buffer_.reset();
    return false;
  }
  return true;
}

void TReadAhead::Attach(int fd, size_t size) {
  std::unique_lock lock(mutex_);
  fd_ = fd;
  size_ = size;
  WalkFrom(lock, 0);
}

void TReadAhead::Detach() {
  std::unique_lock lock(mutex_);
  fd_ = -1;
  size_ = 0;
  WalkFrom(lock, 0);
}

void TReadAhead::WalkFrom(std::unique_lock<std::mutex>& lock, size_t offset) {
  // Bumping walk_ makes a read already under way discard its result when it returns.
  ++walk_;
  // Waiting for that read to finish means no pread writes into the slots, or uses the old fd,
  // after the walk is reset; Detach depends on this.
  read_.wait(lock, [this] { return !reading_; });
  base_ = offset;
  first_ = 0;
  readTo_ = 0;
  ended_ = false;
  freed_.notify_one();
}

bool TReadAhead::MoreToRead() const {
  return fd_ >= 0 && !ended_ && readTo_ < first_ + kChunks && ChunkStart(readTo_) < size_;
}

void TReadAhead::ReadLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    freed_.wait(lock, [this] { return stop_ || MoreToRead(); });
    if (stop_) return;
    const size_t chunk = readTo_;
    const size_t walk = walk_;
    const int fd = fd_;
    const size_t at = ChunkStart(chunk);
    // The last chunk of the file may be shorter than kChunkBytes.
    const size_t wanted = std::min(kChunkBytes, size_ - at);
    char* const slot = Slot(chunk);
    reading_ = true;
    lock.unlock();
    size_t got = 0;
    while (got < wanted) {
      const ssize_t count = pread(fd, slot + got, wanted - got, static_cast<off_t>(at + got));
      if (count > 0) {
        got += static_cast<size_t>(count);
      } else if (count == 0 || errno != EINTR) {
        break;
      }
    }
    lock.lock();
    reading_ = false;
    if (walk == walk_) {
      got_[chunk % kChunks] = got;
      readTo_ = chunk + 1;
      ended_ = got < wanted;
    }
    read_.notify_all();
  }
}

std::optional<std::string_view> TReadAhead::Piece(size_t offset, size_t length, std::string& scratch) {
  if (length == 0) return std::string_view();
  // A walk's pieces go forward; one that starts before the held chunks, or beyond the chunk being
  // read, begins a new walk.
  if (length > (kChunks - 1) * kChunkBytes) return std::nullopt;
  std::unique_lock lock(mutex_);
  if (offset < ChunkStart(first_) || offset >= ChunkStart(readTo_ + 1)) WalkFrom(lock, offset);
  const size_t firstNeeded = (offset - base_) / kChunkBytes;
  // Chunks before firstNeeded are given back, so the reader may refill their slots.
  if (firstNeeded > first_) {
    first_ = firstNeeded;
    freed_.notify_one();
  }
  const size_t lastNeeded = (offset + length - 1 - base_) / kChunkBytes;
  // Also stops when the reader hit the end of the file before lastNeeded.
  read_.wait(lock, [&] { return readTo_ > lastNeeded || (ended_ && !reading_); });
  const size_t lastRead = readTo_ - 1;
  const size_t readEnd = ChunkStart(lastRead) + got_[lastRead % kChunks];
  const size_t end = std::min(offset + length, readEnd);
  if (end <= offset) return std::string_view();
  const size_t lastChunk = (end - 1 - base_) / kChunkBytes;
  const char* const begin = Slot(first_) + (offset - ChunkStart(first_));
  // Where the piece wraps around the end of the chunks, if it does: its first part ends with the
  // last slot.
  const bool wraps = lastChunk % kChunks < first_ % kChunks;
  // With first_ 5 (slot 1) and lastChunk 8 (slot 0), the piece wraps. Here before counts its bytes
  // from offset up to ChunkStart(8), the end of slot 3.
  const size_t before = ChunkStart(first_ + kChunks - first_ % kChunks) - offset;
  // The reader writes only into slots of chunks behind lastChunk, so the held ones can be read
  // without the lock.
  lock.unlock();
  if (!wraps) return std::string_view(begin, end - offset);
  if (scratch.size() < end - offset) scratch.resize(end - offset);
  std::memcpy(scratch.data(), begin, before);
  std::memcpy(scratch.data() + before, buffer_.get(), end - offset - before);
  return std::string_view(scratch.data(), end - offset);
}

}  // namespace kalvora
