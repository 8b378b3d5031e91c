#include "core/common/Folders.h"

#include <filesystem>
#include <system_error>

namespace kalvora {

bool EnsureFolder(std::string_view folder) {
  const std::filesystem::path path(folder);
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return true;
  std::filesystem::create_directories(path, error);
  return std::filesystem::is_directory(path, error);
}

}  // namespace kalvora
