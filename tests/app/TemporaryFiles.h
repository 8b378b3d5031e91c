// Whether a save left a temporary file (".NAME.kvtmp-XXXXXX") anywhere below a folder.
#pragma once

#include <filesystem>
#include <string>

namespace kalvora::test {

inline bool NoTemporaryFilesIn(const std::string& folder) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".kvtmp-") != std::string::npos) return false;
  return true;
}

}  // namespace kalvora::test
