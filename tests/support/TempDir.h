// A fresh folder below the system temporary folder, removed with everything in it at the end of
// the test. Helpers to write and read files byte-exactly.
#pragma once

#include <string>
#include <string_view>

namespace kalvora::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const std::string& Path() const { return path_; }
  // Path of a name inside the folder.
  [[nodiscard]] std::string operator/(std::string_view name) const;

 private:
  std::string path_;
};

// Writes the bytes exactly, creating missing parent folders; fails the test on error.
void WriteFile(const std::string& path, std::string_view bytes);
// The bytes of a file; an empty string for a missing one.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace kalvora::test
