/*
 * Writes the conversion corpus: numbered text files in folders of 1,000, each sized from its index
 * and filled by Content with words picked from that index, so the files differ yet come out the
 * same on every run.
 */
#include "bench/gui/FeelCorpus.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace kalvora::bench {

namespace {

constexpr int kFilesPerFolder = 1000;
constexpr size_t kKiB = 1024;

// Lines of words that differ from file to file, cut to the size.
std::string Content(int file, size_t size) {
  static const char* const kWords[] = {"alpha",   "line",  "text",   "window",
                                       "kalvora", "break", "folder", "mixed"};
  std::string text;
  text.reserve(size + 80);
  for (int word = file; text.size() < size; ++word) {
    text += kWords[static_cast<size_t>(word * 7 + file) % std::size(kWords)];
    text += (word % 9 == 8) ? "\r\n" : " ";
  }
  // Cut two bytes short so that the closing CR LF makes the text exactly size bytes long.
  text.resize(size - 2);
  return text + "\r\n";
}

}  // namespace

void MakeRunCorpus(const std::string& root, int count) {
  namespace fs = std::filesystem;
  for (int file = 0; file < count; ++file) {
    const fs::path folder = fs::path(root) / ("part" + std::to_string(file / kFilesPerFolder));
    // A folder is created at its first file, so files must be written in index order from 0.
    if (file % kFilesPerFolder == 0) fs::create_directories(folder);
    char name[32];
    std::snprintf(name, sizeof name, "f%05d.txt", file);
    // Sizes run from 1,024 to 8,192 bytes: file 0 gets 1,024, and file 1 gets 1,024 + 2654435761 %
    // 7169 = 7,000.
    const size_t size = kKiB + static_cast<size_t>(file * 2654435761U % (7 * kKiB + 1));
    std::ofstream(folder / name, std::ios::binary) << Content(file, size);
  }
}

}  // namespace kalvora::bench
