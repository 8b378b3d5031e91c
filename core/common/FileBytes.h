// Read-only access to the whole content of a file, read once: large regular files are mapped,
// small ones read into a buffer that the next Open reuses. A pass over a large file takes it in
// pieces copied out with read calls (Piece): on this kind of machine the page faults of touching
// a mapping cost several times the copy. Reports by result whether the file was
// missing or unreadable; only regular files are read. A mapped file that shrinks while it is used
// does not crash the program: the lost bytes read as zeros and Changed() tells.
// Not thread-safe per object; each thread uses its own.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kalvora {

class TReadAhead;

enum class TFileAccess {
  Ok,          // the bytes are there (possibly none)
  Missing,     // no such file (ENOENT, ENOTDIR)
  Unreadable,  // cannot be opened or read (permissions, a folder or device, I/O error)
};

// Whether two states of a path show the same file, not written to in between (size, modification
// and change time).
[[nodiscard]] bool SameFileState(const struct stat& before, const struct stat& after);

class TFileBytes {
 public:
  TFileBytes();
  ~TFileBytes();
  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;

  // Replaces what the object held. On anything but Ok the bytes are empty.
  TFileAccess Open(const std::string& path);
  void Close();

  [[nodiscard]] std::string_view Bytes() const { return {data_, size_}; }
  // Bytes().substr(offset, length), copied into scratch (reused) when the file is mapped, valid
  // until the next call with scratch. Shorter than asked when the file no longer holds the bytes;
  // then Complete() is false. The first scratch that walks a large file gets its bytes read ahead
  // on another thread.
  [[nodiscard]] std::string_view Piece(size_t offset, size_t length, std::string& scratch) const;
  // As Piece, without reading ahead, so that several threads may read the file side by side, each
  // with a scratch of its own.
  [[nodiscard]] std::string_view PieceAt(size_t offset, size_t length, std::string& scratch) const;
  [[nodiscard]] TFileAccess Access() const { return access_; }
  // The file's status when it was opened; valid while Access is Ok.
  [[nodiscard]] const struct stat& Info() const { return info_; }
  // True when the mapped file shrank after Open, so a tail of Bytes() reads as zeros, or Piece
  // found fewer bytes than it had.
  [[nodiscard]] bool Changed() const;
  // True when Bytes() is all of the file as it was at Open: a mapped file did not shrink, a read
  // one ended at the size it had.
  [[nodiscard]] bool Complete() const;
  [[nodiscard]] bool Mapped() const { return mapping_ != nullptr; }
  // Complete, and the file at path is still the one opened, as it was: same file, size and times.
  // Another process that wrote to it, cut it or put another file in its place makes it false.
  [[nodiscard]] bool Unchanged(const std::string& path) const;

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;                            // non-null while the content is mapped
  int fd_ = -1;                                        // open while mapped, for Piece
  mutable std::atomic<bool> cutShort_ = false;         // Piece found fewer bytes than the mapping has
  std::string buffer_;                                 // small files; its capacity is reused by the next Open
  mutable std::unique_ptr<TReadAhead> readAhead_;      // made once, serves every mapped file after
  mutable const std::string* readAheadFor_ = nullptr;  // the scratch it serves for this file
  TFileAccess access_ = TFileAccess::Missing;
  struct stat info_ {};
  int guard_ = -1;  // slot of the mapping in the table of the SIGBUS handler

  bool Map(int fd, size_t size);
  TFileAccess Read(int fd, size_t expectedSize);
};

}  // namespace kalvora
