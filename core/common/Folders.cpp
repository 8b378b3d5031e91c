/*
 * Thin wrappers over std::filesystem and stat that report failure as false, or fall back to the
 * input, instead of throwing.
 */
#include "core/common/Folders.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace kalvora {

bool EnsureFolder(std::string_view folder) {
  const std::filesystem::path path(folder);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return true;
  std::filesystem::create_directories(path, error);
  // Checked again rather than trusting create_directories, so a folder another process made
  // meanwhile still counts.
  return std::filesystem::is_directory(path, error);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string AbsoluteNormalPath(std::string_view path) {
  std::error_code ec;
  std::string made = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal().string();
  return ec ? std::string(path) : made;
}

}  // namespace kalvora
