// What the crash-safe save costs for many small files saved in place: 1,000 files of 4 KiB per
// iteration, each replaced (a) with its own file and folder sync, (b) without any sync, and (c) in
// groups that share one file-system sync before and one after their renames. The files live in
// the system temporary folder: point TMPDIR at the file system to be measured.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/common/SafeSave.h"

namespace {

using kalvora::TSafeSaveFile;
using kalvora::TSaveResult;
using kalvora::TSaveSync;

constexpr int kFiles = 1000;
constexpr size_t kGroup = 100;

class TSmallFiles {
 public:
  TSmallFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kalvora-save-bench-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    for (int i = 0; i < kFiles; ++i) {
      paths_.push_back(folder_ + "/f" + std::to_string(i) + ".txt");
      (void)kalvora::SaveBytesToFile(paths_.back(), content_);
    }
  }
  ~TSmallFiles() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::string& Folder() const { return folder_; }
  const std::vector<std::string>& Paths() const { return paths_; }
  const std::string& Content() const { return content_; }

 private:
  std::string folder_;
  std::vector<std::string> paths_;
  std::string content_ = std::string(4096, 'x');
};

void Count(benchmark::State& state, bool failed) {
  if (failed) state.SkipWithError("a save failed");
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_SaveInPlaceEachSynced(benchmark::State& state) {
  const TSmallFiles files;
  bool failed = false;
  for (auto _ : state) {
    for (const std::string& path : files.Paths())
      failed |= kalvora::SaveBytesToFile(path, files.Content()) != TSaveResult::Ok;
  }
  Count(state, failed);
}

void BM_SaveInPlaceUnsynced(benchmark::State& state) {
  const TSmallFiles files;
  bool failed = false;
  for (auto _ : state) {
    for (const std::string& path : files.Paths()) {
      TSafeSaveFile file;
      failed |= file.Prepare(path) != TSaveResult::Ok || file.Write(files.Content()) != TSaveResult::Ok ||
                file.Commit(TSaveSync::Caller) != TSaveResult::Ok;
    }
  }
  Count(state, failed);
}

void BM_SaveInPlaceGroupSynced(benchmark::State& state) {
  const TSmallFiles files;
  bool failed = false;
  for (auto _ : state) {
    for (size_t start = 0; start < files.Paths().size(); start += kGroup) {
      std::array<TSafeSaveFile, kGroup> group;
      for (size_t i = 0; i < kGroup; ++i) {
        failed |= group[i].Prepare(files.Paths()[start + i]) != TSaveResult::Ok ||
                  group[i].Write(files.Content()) != TSaveResult::Ok;
      }
      failed |= !kalvora::SyncFileSystemOf(files.Folder());
      for (TSafeSaveFile& file : group) failed |= file.Commit(TSaveSync::Caller) != TSaveResult::Ok;
      failed |= !kalvora::SyncFileSystemOf(files.Folder());
    }
  }
  Count(state, failed);
}

BENCHMARK(BM_SaveInPlaceEachSynced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SaveInPlaceUnsynced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_SaveInPlaceGroupSynced)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
