// The file list model over 100,000 small existing files in 1,000 folders: adding them (new and
// again as duplicates), removing every second item, sorting by name and by size, the cell texts of
// a row (with the heap allocations per cell counted), and the text reader over 20,000 of the files
// side by side with `cat` of the same files in the same run. The last case adds all files in
// steps while the text reader runs and empties the list twice, then checks every record.
// The tree is generated in a temporary folder and removed afterwards, or, when
// KALVORA_BENCH_TREE names a folder, generated there if missing and kept for later runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench/BenchTree.h"
#include "core/common/UiDispatcher.h"
#include "core/filelist/FileList.h"

// Counts heap allocations, so the cell benchmark can show that a cell costs at most its own text.
// The replacements pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> allocations{0};
}
void* operator new(size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, size_t) noexcept {
  std::free(p);
}

namespace {

namespace fs = std::filesystem;
using kalvora::TFileList;
using kalvora::TStrArray;

constexpr int kReaderFiles = 20000;

std::string treeRoot;
TStrArray allPaths;

const kalvora::TFileListLocale kLocale{"dd.mm.yyyy", {",", "."}, "/"};

void ListPaths() {
  for (int folder = 0; folder < kalvora::bench::kFolders; ++folder)
    for (int file = 0; file < kalvora::bench::kFilesPerFolder; ++file)
      allPaths.push_back(treeRoot + "/folder" + std::to_string(folder) + "/file" + std::to_string(file) +
                         ".txt");
}

std::unique_ptr<TFileList> FilledList() {
  auto list = std::make_unique<TFileList>(nullptr, kLocale);
  list->AllowDublicates = false;
  list->AddPaths(allPaths, true);
  return list;
}

void BM_AddPaths(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<TFileList>(nullptr, kLocale);
    list->AllowDublicates = false;
    state.ResumeTiming();
    list->AddPaths(allPaths, true);
    state.PauseTiming();  // freeing the list is not adding
    if (list->GetCount() != static_cast<int32_t>(allPaths.size())) state.SkipWithError("files missing");
    list.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(allPaths.size()));
}

void BM_AddPathsAgainAsDuplicates(benchmark::State& state) {
  auto list = FilledList();
  for (auto _ : state) {
    list->AddPaths(allPaths, true);
    if (list->GetCount() != static_cast<int32_t>(allPaths.size())) state.SkipWithError("duplicate added");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(allPaths.size()));
}

void BM_RemoveEverySecond(benchmark::State& state) {
  kalvora::TIntArray everySecond;
  for (int32_t row = 0; row < static_cast<int32_t>(allPaths.size()); row += 2) everySecond.push_back(row);
  for (auto _ : state) {
    state.PauseTiming();
    auto list = FilledList();
    state.ResumeTiming();
    list->RemoveSelected(everySecond);
    state.PauseTiming();
    if (list->GetCount() != static_cast<int32_t>(allPaths.size() / 2)) state.SkipWithError("wrong count");
    list.reset();
    state.ResumeTiming();
  }
}

// range(0): the visible column to sort by (0 name, 2 size).
void BM_Sort(benchmark::State& state) {
  auto list = FilledList();
  for (auto _ : state) list->SortByColumn(static_cast<int32_t>(state.range(0)));
  state.SetItemsProcessed(state.iterations() * list->GetCount());
}

void BM_CellTextsOfARow(benchmark::State& state) {
  auto list = FilledList();
  list->ClearColumns();
  for (auto type : {kalvora::flvColNumbering, kalvora::flvColName, kalvora::flvColExt, kalvora::flvColType,
                    kalvora::flvColStatus, kalvora::flvColTextEncoding, kalvora::flvColTextBOM,
                    kalvora::flvColTextLineBreakType, kalvora::flvColSize, kalvora::flvColDateModified,
                    kalvora::flvColPath})
    list->AddColumn(type, true, 80);
  list->ReadOutDates = true;
  list->AddPaths(allPaths, true);
  const int32_t columns = static_cast<int32_t>(list->Columns().VisibleList().size());
  int32_t row = 0;
  int64_t cells = 0;
  int64_t longTexts = 0;
  const int64_t before = allocations.load();
  for (auto _ : state) {
    for (int32_t column = 0; column < columns; ++column) {
      std::string text = list->GetCellText(row, column);
      longTexts += text.size() >= 16;  // beyond the string's own buffer: one allocation for the text
      benchmark::DoNotOptimize(text);
    }
    cells += columns;
    row = (row + 1) % list->RowCount();
  }
  const int64_t extra = allocations.load() - before - longTexts;
  state.counters["allocs_beyond_text_per_cell"] = static_cast<double>(extra) / static_cast<double>(cells);
  state.SetItemsProcessed(state.iterations());
}

// One `cat` process given all 20,000 paths, its output thrown away.
void BM_CatOfTheReaderFiles(benchmark::State& state) {
  std::vector<char*> argv{const_cast<char*>("cat")};
  for (int i = 0; i < kReaderFiles; ++i) argv.push_back(allPaths[i].data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || status != 0)
      state.SkipWithError("cat failed");
  }
  posix_spawn_file_actions_destroy(&actions);
  state.SetItemsProcessed(state.iterations() * kReaderFiles);
}

void BM_TextReader(benchmark::State& state) {
  const TStrArray paths(allPaths.begin(), allPaths.begin() + kReaderFiles);
  for (auto _ : state) {
    state.PauseTiming();
    kalvora::TQueuedUiDispatcher ui;
    auto list = std::make_unique<TFileList>(&ui, kLocale);
    list->SetReadOutTextInfo(true);
    list->AddPaths(paths, false);
    state.ResumeTiming();
    list->UpdateList();  // starts the reader
    while (list->IsReading()) ui.WaitAndProcess(std::chrono::milliseconds(1));
    state.PauseTiming();
    if (!list->Infos().Text.back().Done) state.SkipWithError("not read");
    list.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kReaderFiles);
}

// The whole tree added in 20 steps while the text reader runs, the list emptied after steps 5 and
// 12; every surviving record must hold its own file's facts.
void BM_AddInStepsWhileReading(benchmark::State& state) {
  const size_t step = allPaths.size() / 20;
  for (auto _ : state) {
    kalvora::TQueuedUiDispatcher ui;
    TFileList list(&ui, kLocale);
    list.SetReadOutTextInfo(true);
    for (size_t s = 0; s < 20; ++s) {
      list.AddPaths(TStrArray(allPaths.begin() + s * step, allPaths.begin() + (s + 1) * step), true);
      ui.ProcessPending();
      if (s == 5 || s == 12) list.RemoveAll();
    }
    while (list.IsReading()) ui.WaitAndProcess(std::chrono::milliseconds(5));
    for (const auto& item : list.Items()) {
      const auto& record = list.Infos().Text[item.TextInfoIndex];
      if (!record.Done || record.FilePath != item.FilePath || record.LineCount != 3)
        state.SkipWithError("record wrong");
    }
    if (list.GetCount() != static_cast<int32_t>(7 * step)) state.SkipWithError("count wrong");
  }
}

}  // namespace

BENCHMARK(BM_AddPaths)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AddPathsAgainAsDuplicates)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RemoveEverySecond)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Sort)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_CellTextsOfARow)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CatOfTheReaderFiles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_TextReader)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_AddInStepsWhileReading)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv) {
  const char* kept = std::getenv("KALVORA_BENCH_TREE");
  treeRoot =
      kept && *kept
          ? kept
          : (fs::temp_directory_path() / ("kalvora-filelist-bench-" + std::to_string(getpid()))).string();
  if (!fs::exists(fs::path(treeRoot) / "folder0")) kalvora::bench::MakeTree(treeRoot);
  ListPaths();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!(kept && *kept)) fs::remove_all(treeRoot);
  return 0;
}
