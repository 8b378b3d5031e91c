// How long the user-interface thread is kept from its other events while the file list searches a
// folder in the background. 100,000 small text files in 1,000 folders are generated in a temporary
// folder (or, when KALVORA_BENCH_TREE names a folder, there if missing, and kept); the list (with a
// TQueuedUiDispatcher pumped on the main thread, as batch mode does) adds the whole tree with its
// folder search while another thread posts a 10 ms "UI tick". Printed per case: the longest gap
// between two processed ticks, the longest single event the user-interface thread ran (a batch of
// found files, a reader's delivery) with its CPU time, the number of ticks, and the total time of
// the search. Goal:
// longest gap under 50 ms. The found order is checked against the synchronous search.
//
// Cases: the search with the text-file test (as the main window searches), and the same with the
// text reader on (as the main window lists files).
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "bench/BenchTree.h"
#include "core/common/UiDispatcher.h"
#include "core/filelist/FileList.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using kalvora::TFileList;

const kalvora::TFileListLocale kLocale{"dd.mm.yyyy", {",", "."}, "/"};

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// A queued dispatcher that times every event it runs, in wall time and in the thread's CPU time
// (this machine is shared: a wall time longer than the CPU time is time the thread waited for a
// core).
class TTimedDispatcher final : public kalvora::IUiDispatcher {
 public:
  void Post(std::function<void()> fn) override {
    queue_.Post([this, fn = std::move(fn)] {
      const auto start = Clock::now();
      const double cpuStart = ThreadCpuMs();
      fn();
      longest_ = std::max(longest_, Clock::now() - start);
      longestCpu_ = std::max(longestCpu_, ThreadCpuMs() - cpuStart);
    });
  }
  int WaitAndProcess(std::chrono::milliseconds timeout) { return queue_.WaitAndProcess(timeout); }
  int ProcessPending() { return queue_.ProcessPending(); }
  [[nodiscard]] Clock::duration Longest() const { return longest_; }
  [[nodiscard]] double LongestCpuMs() const { return longestCpu_; }

 private:
  kalvora::TQueuedUiDispatcher queue_;
  Clock::duration longest_{};
  double longestCpu_ = 0;
};

struct TResult {
  Clock::duration longestGap{};
  Clock::duration longestEvent{};
  double longestEventCpuMs = 0;
  int ticks = 0;
  Clock::duration total{};
  kalvora::TStrArray paths;
};

void Configure(TFileList& list, bool textReader) {
  list.AllowDublicates = false;
  list.AddOnlyTextFiles = true;
  list.SetReadOutTextInfo(textReader);
}

TResult SearchWithTicks(const std::string& root, bool textReader) {
  TTimedDispatcher ui;
  TResult result;
  {
    TFileList list(&ui, kLocale);
    Configure(list, textReader);
    std::atomic<bool> stop{false};
    Clock::time_point lastTick{};
    const auto tick = [&] {
      const auto now = Clock::now();
      if (lastTick != Clock::time_point{}) result.longestGap = std::max(result.longestGap, now - lastTick);
      lastTick = now;
      ++result.ticks;
    };
    std::thread ticker([&] {
      while (!stop.load()) {
        ui.Post(tick);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    const auto start = Clock::now();
    list.AddFolder(root, true, true);
    while (list.IsSearching() || (textReader && list.IsReading()))
      ui.WaitAndProcess(std::chrono::milliseconds(5));
    result.total = Clock::now() - start;
    stop = true;
    ticker.join();
    ui.ProcessPending();
    for (const auto& item : list.Items()) result.paths.push_back(item.FilePath);
  }
  result.longestEvent = ui.Longest();
  result.longestEventCpuMs = ui.LongestCpuMs();
  return result;
}

}  // namespace

int main() {
  const char* kept = std::getenv("KALVORA_BENCH_TREE");
  const std::string root =
      kept && *kept
          ? kept
          : (fs::temp_directory_path() / ("kalvora-search-gap-" + std::to_string(getpid()))).string();
  if (!fs::exists(fs::path(root) / "folder0")) kalvora::bench::MakeTree(root);

  kalvora::TStrArray syncPaths;
  {
    TFileList sync(nullptr, kLocale);
    Configure(sync, false);
    const auto start = Clock::now();
    sync.AddFolder(root, true, true);
    std::printf("synchronous search (caller's thread blocked): %.0f ms, %d files\n", Ms(Clock::now() - start),
                sync.GetCount());
    for (const auto& item : sync.Items()) syncPaths.push_back(item.FilePath);
  }
  bool allGood = true;
  for (const bool textReader : {false, true}) {
    const TResult r = SearchWithTicks(root, textReader);
    const bool sameOrder = r.paths == syncPaths;
    allGood = allGood && sameOrder && r.longestGap < std::chrono::milliseconds(50);
    std::printf(
        "%-34s longest gap %5.1f ms, longest event %5.1f ms (most CPU in one event %4.1f ms), %4d ticks, "
        "total %5.0f ms, "
        "%zu files, order %s\n",
        textReader ? "background search + text reader:" : "background search:", Ms(r.longestGap),
        Ms(r.longestEvent), r.longestEventCpuMs, r.ticks, Ms(r.total), r.paths.size(),
        sameOrder ? "as synchronous" : "DIFFERS");
  }
  if (!(kept && *kept)) fs::remove_all(root);
  return allGood ? 0 : 1;
}
