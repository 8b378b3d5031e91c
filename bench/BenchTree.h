// The tree of 100,000 small text files in 1,000 folders that the file list benchmarks add, sort
// and read. Sizes and contents vary so sorting and reading have something to do.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace kalvora::bench {

inline constexpr int kFolders = 1000;
inline constexpr int kFilesPerFolder = 100;

inline void MakeTree(const std::string& root) {
  namespace fs = std::filesystem;
  for (int folder = 0; folder < kFolders; ++folder) {
    const fs::path dir = fs::path(root) / ("folder" + std::to_string(folder));
    fs::create_directories(dir);
    for (int file = 0; file < kFilesPerFolder; ++file) {
      std::ofstream(dir / ("file" + std::to_string((file * 7919) % kFilesPerFolder) + ".txt"))
          << std::string(static_cast<size_t>(40 + (folder * 31 + file * 17) % 400), 'a' + file % 26) << "\r\n"
          << "line two with some words.\r\n";
    }
  }
}

}  // namespace kalvora::bench
