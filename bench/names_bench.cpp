// Target names for a large run and reading a large settings document.
//   BM_BuildTargetPath: one call per source over 100,000 different sources (goal: under 2 us each).
//   BM_FromText1MiB: loading a 1 MiB settings text into an empty document (goal: under 20 ms).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/base/DocINI.h"
#include "core/output/FileNameCreator.h"

namespace kalvora {
namespace {

constexpr int kSources = 100000;

std::vector<std::string> MakeSources() {
  std::vector<std::string> sources;
  sources.reserve(kSources);
  for (int i = 0; i < kSources; ++i) {
    sources.push_back("/home/user/projects/p" + std::to_string(i % 97) + "/texts/chapter-" +
                      std::to_string(i) + (i % 3 ? ".txt" : ".Md"));
  }
  return sources;
}

void BM_BuildTargetPath(benchmark::State& state) {
  const std::vector<std::string> sources = MakeSources();
  TFileNameCreatorObj creator;
  size_t bytes = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSources; ++i) {
      creator.Reset();
      creator.SetFolderNew("<keep>");
      creator.SetNameNew("%folder1%-%0num%-%name%-%yyyy%");
      creator.SetExtensionNew("<keep>");
      creator.FileCount = kSources;
      creator.FileNumber = i + 1;
      const std::string target = creator.BuildTargetPath(sources[static_cast<size_t>(i)]);
      bytes += target.size();
    }
  }
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(state.iterations() * kSources);
  // Seconds per call (printed with a unit prefix, such as 0.5u for half a microsecond).
  state.counters["time_per_call"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSources,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildTargetPath)->Unit(benchmark::kMillisecond);

// A settings file as the program writes it, grown to 1 MiB: many sections of typed values, a few
// escaped multi-line values and a two-dimensional array.
std::string MakeSettingsText() {
  TDocINI doc;
  for (int s = 0; doc.ToText().size() < (size_t{1} << 20); ++s) {
    const std::string section = "section" + std::to_string(s);
    for (int k = 0; k < 200; ++k) {
      const std::string key = "key_" + std::to_string(k);
      switch (k % 4) {
        case 0:
          doc.WriteInteger(section, key, k * 1000 + s);
          break;
        case 1:
          doc.WriteBool(section, key, k % 8 == 1);
          break;
        case 2:
          doc.WriteString(section, key, "/home/user/some folder/file " + std::to_string(k) + ".txt");
          break;
        default:
          doc.WriteString(section, key, "first line\r\nsecond line with C:\\new");
          break;
      }
    }
    doc.WriteStrArray2D(section, "columns", {{"name", "200", "1"}, {"size", "80", "0"}});
  }
  return doc.ToText();
}

void BM_FromText1MiB(benchmark::State& state) {
  const std::string text = MakeSettingsText();
  for (auto _ : state) {
    TDocINI doc;
    benchmark::DoNotOptimize(doc.FromText(text));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_FromText1MiB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kalvora

BENCHMARK_MAIN();
