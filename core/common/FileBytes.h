// Read-only access to the whole content of a file, read once: large regular files are mapped,
// small ones read into a buffer that the next Open reuses. Reports by result whether the file was
// missing or unreadable; only regular files are read. A mapped file that shrinks while it is used
// does not crash the program: the lost bytes read as zeros and Changed() tells.
// Not thread-safe per object; each thread uses its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kalvora {

enum class TFileAccess {
  Ok,          // the bytes are there (possibly none)
  Missing,     // no such file (ENOENT, ENOTDIR)
  Unreadable,  // cannot be opened or read (permissions, a folder or device, I/O error)
};

class TFileBytes {
 public:
  TFileBytes() = default;
  ~TFileBytes();
  TFileBytes(const TFileBytes&) = delete;
  TFileBytes& operator=(const TFileBytes&) = delete;

  // Replaces what the object held. On anything but Ok the bytes are empty.
  TFileAccess Open(const std::string& path);
  void Close();

  [[nodiscard]] std::string_view Bytes() const { return {data_, size_}; }
  [[nodiscard]] TFileAccess Access() const { return access_; }
  // True when the mapped file shrank after Open, so a tail of Bytes() reads as zeros.
  [[nodiscard]] bool Changed() const;

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
  void* mapping_ = nullptr;  // non-null while the content is mapped
  std::string buffer_;       // small files; its capacity is reused by the next Open
  TFileAccess access_ = TFileAccess::Missing;
  int guard_ = -1;  // slot of the mapping in the table of the SIGBUS handler

  bool Map(int fd, size_t size);
  TFileAccess Read(int fd, size_t expectedSize);
};

}  // namespace kalvora
