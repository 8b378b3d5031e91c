// Folder search over a generated tree of 100,000 small text files in 1,000 folders, side by side
// with `find DIR -type f | wc -l` on the same tree in the same run; prints each walk's ratio to
// find at the end. The tree is generated in a temporary folder and removed afterwards, or, when
// KALVORA_BENCH_TREE names a folder, generated there if missing and kept for later runs.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "core/search/FileFinderObjects.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTopFolders = 10;
constexpr int kFoldersPerTop = 100;
constexpr int kFilesPerFolder = 100;
const char* const kExtensions[] = {"txt", "log", "csv", "md"};

std::string treeRoot;

void MakeTree(const std::string& root) {
  const std::string text(180, 'x');
  for (int top = 0; top < kTopFolders; ++top) {
    for (int sub = 0; sub < kFoldersPerTop; ++sub) {
      const fs::path folder =
          fs::path(root) / ("top" + std::to_string(top)) / ("folder" + std::to_string(sub));
      fs::create_directories(folder);
      for (int file = 0; file < kFilesPerFolder; ++file) {
        std::ofstream(folder / ("file" + std::to_string(file) + "." + kExtensions[file % 4])) << text << '\n';
      }
    }
  }
}

void BM_FindCommand(benchmark::State& state) {
  const std::string command = "find '" + treeRoot + "' -type f | wc -l";
  for (auto _ : state) {
    FILE* pipe = popen(command.c_str(), "r");
    long count = 0;
    if (pipe == nullptr || std::fscanf(pipe, "%ld", &count) != 1) state.SkipWithError("find failed");
    if (pipe != nullptr) pclose(pipe);
    benchmark::DoNotOptimize(count);
  }
}

// The floor under any walk that needs sizes and dates: a bare readdir walk, with stat:1 one
// fstatat per file as well.
int64_t BareWalk(int parentFd, const char* name, bool statFiles) {
  const int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  DIR* dir = fdopendir(fd);
  int64_t files = 0;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type == DT_DIR) {
      files += BareWalk(dirfd(dir), entry->d_name, statFiles);
      continue;
    }
    struct stat info {};
    if (statFiles) fstatat(dirfd(dir), entry->d_name, &info, 0);
    ++files;
  }
  closedir(dir);
  return files;
}

void BM_BareWalk(benchmark::State& state) {
  int64_t files = 0;
  for (auto _ : state) files = BareWalk(AT_FDCWD, treeRoot.c_str(), state.range(0) != 0);
  state.counters["files"] = static_cast<double>(files);
}

// mode: 0 defaults (collect paths and details), 1 extension filter, 2 the file list's setup
// (no collection, one record event per entry), 3 only text files.
void BM_Execute(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  int64_t accepted = 0;
  for (auto _ : state) {
    kalvora::TFileFinderObj finder(treeRoot, true);
    if (mode == 1) finder.ExtensionFilter.SetLists("txt", "");
    if (mode == 2) {
      finder.CollectResults = false;
      finder.CollectDetails = false;
      finder.OnItemRecord = [](kalvora::TFileFinderObj&, std::string_view path, bool,
                               const kalvora::TFinderCounters&, int64_t, const kalvora::TFinderEntry& entry) {
        benchmark::DoNotOptimize(path.size() + entry.Name.size());
      };
    }
    if (mode == 3) finder.OnlyTextFiles = true;
    finder.Execute();
    accepted = finder.Counters().FilesAccepted;
  }
  state.counters["files"] = static_cast<double>(accepted);
}

BENCHMARK(BM_FindCommand)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareWalk)->ArgName("stat")->DenseRange(0, 1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Execute)->ArgName("mode")->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Remembers every run's time per iteration so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for a benchmark; otherwise its single run does.
    for (const Run& run : runs) {
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && !medians_.contains(name)) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    const auto find = times_.find("BM_FindCommand/real_time");
    if (find == times_.end()) return;
    const std::pair<const char*, const char*> rows[] = {
        {"BM_BareWalk/stat:0/real_time", "bare readdir walk"},
        {"BM_BareWalk/stat:1/real_time", "bare walk + stat"},
        {"BM_Execute/mode:0/real_time", "Execute, defaults"},
        {"BM_Execute/mode:1/real_time", "Execute, extension filter"},
        {"BM_Execute/mode:2/real_time", "Execute, file list setup"},
        {"BM_Execute/mode:3/real_time", "Execute, only text files"},
    };
    for (const auto& [name, label] : rows) {
      const auto it = times_.find(name);
      if (it != times_.end()) std::printf("%-26s %6.2fx find\n", label, it->second / find->second);
    }
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const char* given = std::getenv("KALVORA_BENCH_TREE");
  const bool keep = given != nullptr && *given != '\0';
  treeRoot =
      keep ? given
           : (fs::temp_directory_path() / ("kalvora-finder-bench-" + std::to_string(getpid()))).string();
  std::error_code error;
  if (!fs::exists(treeRoot, error)) MakeTree(treeRoot);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  if (!keep) fs::remove_all(treeRoot, error);
  benchmark::Shutdown();
  return 0;
}
