// Reads a large file from front to back on a thread of its own, a few chunks ahead of the one
// thread that walks it: the copy out of the page cache then runs on another processor while the
// walker converts and writes. A walk that goes back (a second pass) starts the reading over there.
// One object serves one file after another, so its thread and chunks are made once.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace kalvora {

class TReadAhead {
 public:
  TReadAhead() = default;
  ~TReadAhead();
  TReadAhead(const TReadAhead&) = delete;
  TReadAhead& operator=(const TReadAhead&) = delete;

  // Starts the reading thread and takes its chunks; false when the system gave neither (the
  // caller then reads itself).
  bool Start();
  // Walks the size bytes of fd from now on; fd stays the caller's and open until Detach.
  void Attach(int fd, size_t size);
  // Stops reading the file; no read of it is under way when this returns.
  void Detach();
  // The bytes [offset, offset + length) of the file, length within its size: a view into the
  // chunks, valid until the next call, or copied into scratch where two chunks do not lie side by
  // side; shorter when the file no longer holds the bytes. Nothing when length is more than the
  // chunks hold: the caller reads those itself.
  std::optional<std::string_view> Piece(size_t offset, size_t length, std::string& scratch);

 private:
  static constexpr size_t kChunkBytes = size_t{512} << 10;
  static constexpr size_t kChunks = 4;

  std::unique_ptr<char[]> buffer_;  // kChunks chunks side by side
  size_t got_[kChunks] = {};        // bytes read into each slot

  std::mutex mutex_;
  std::condition_variable read_;   // a chunk was read, or a read ended
  std::condition_variable freed_;  // chunks were given back, a new walk began, or stop
  int fd_ = -1;
  size_t size_ = 0;
  // The walk's chunks are numbered from base_ on: chunk k holds [base_ + k * kChunkBytes, ...)
  // in slot k % kChunks. [first_, readTo_) are read and held; the reader fills up to
  // first_ + kChunks. After a short read (the file shrank) nothing more is read.
  size_t base_ = 0;
  size_t first_ = 0;
  size_t readTo_ = 0;
  bool ended_ = false;
  bool reading_ = false;  // a read is under way outside the lock; it is dropped after a new walk
  size_t walk_ = 0;       // counts new walks, so a read begun before one is dropped
  bool stop_ = false;
  std::thread reader_;

  void ReadLoop();
  [[nodiscard]] bool MoreToRead() const;
  [[nodiscard]] char* Slot(size_t chunk) const { return buffer_.get() + (chunk % kChunks) * kChunkBytes; }
  [[nodiscard]] size_t ChunkStart(size_t chunk) const { return base_ + chunk * kChunkBytes; }
  // Begins a new walk at offset once no read is under way.
  void WalkFrom(std::unique_lock<std::mutex>& lock, size_t offset);
};

}  // namespace kalvora
