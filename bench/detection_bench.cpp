// Throughput of encoding detection, the binary test, line-break detection and counting, and the
// text information reader over 256 MiB texts in memory; plus detection of a cached 256 MiB file
// side by side with `cat file > /dev/null` in the same iterations (paired ratios in the counters
// "x_cat_wall" and "x_cat_cpu").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/engine/EncodingDetection.h"
#include "core/engine/LineBreaks.h"
#include "core/engine/TextInfo.h"

namespace {

using namespace kalvora;

constexpr size_t kSize = size_t{256} << 20;

// Words of the given pieces, joined by spaces and cut into lines of about 70 bytes.
std::string MakeText(const std::vector<std::string>& words, const std::string& lineBreak) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<size_t> pick(0, words.size() - 1);
  std::string text;
  text.reserve(kSize + 128);
  size_t lineStart = 0;
  while (text.size() < kSize) {
    text += words[pick(rng)];
    if (text.size() - lineStart > 70) {
      text += lineBreak;
      lineStart = text.size();
    } else {
      text += ' ';
    }
  }
  // Ends at a line end, so no character is cut in two.
  text.resize(text.rfind(lineBreak, kSize) + lineBreak.size());
  return text;
}

const std::string& AsciiCRLF() {
  static const std::string text = MakeText(
      {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog,", "and", "then", "some."}, "\r\n");
  return text;
}

const std::string& AsciiLF() {
  static const std::string text = MakeText(
      {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog,", "and", "then", "some."}, "\n");
  return text;
}

// Latin with diacritics, Cyrillic, Greek, CJK and emoji mixed word by word.
const std::string& MixedUtf8() {
  static const std::string text =
      MakeText({"Stra\xC3\x9F"
                "e",
                "gar\xC3\xA7on", "\xC5\xBC\xC3\xB3\xC5\x82w", "text",
                "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "\xCE\xB1\xCE\xB2\xCE\xB3",
                "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", "\xED\x95\x9C\xEA\xB8\x80", "\xF0\x9F\x98\x80",
                "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "plain", "words"},
               "\n");
  return text;
}

void SetThroughput(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_DetectCodePage_Ascii(benchmark::State& state) {
  const std::string& text = AsciiCRLF();
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePageOfBytes(text, true));
  SetThroughput(state, text.size());
}

void BM_DetectCodePage_MixedUtf8(benchmark::State& state) {
  const std::string& text = MixedUtf8();
  if (DetectCodePageOfBytes(text, false) != 65001) state.SkipWithError("mixed text not seen as UTF-8");
  for (auto _ : state) benchmark::DoNotOptimize(DetectCodePageOfBytes(text, true));
  SetThroughput(state, text.size());
}

void BM_IsBinaryText_MixedUtf8(benchmark::State& state) {
  const std::string& text = MixedUtf8();
  for (auto _ : state) benchmark::DoNotOptimize(IsBinaryText(text));
  SetThroughput(state, text.size());
}

void BM_DetectLineBreak_CRLF(benchmark::State& state) {
  const std::string& text = AsciiCRLF();
  for (auto _ : state) benchmark::DoNotOptimize(DetectLineBreak(text));
  SetThroughput(state, text.size());
}

// LF text is the slow case: no CR anywhere has to be proven by a full pass.
void BM_DetectLineBreak_LF(benchmark::State& state) {
  const std::string& text = AsciiLF();
  for (auto _ : state) benchmark::DoNotOptimize(DetectLineBreak(text));
  SetThroughput(state, text.size());
}

void BM_CountLineBreaks_CRLF(benchmark::State& state) {
  const std::string& text = AsciiCRLF();
  for (auto _ : state) benchmark::DoNotOptimize(CountLineBreaks(text, lbCRLF));
  SetThroughput(state, text.size());
}

void BM_CountLineBreaks_LF(benchmark::State& state) {
  const std::string& text = AsciiLF();
  for (auto _ : state) benchmark::DoNotOptimize(CountLineBreaks(text, lbLF));
  SetThroughput(state, text.size());
}

void BM_ConvertLineBreakText_CRLFtoLF(benchmark::State& state) {
  const std::string& text = AsciiCRLF();
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(ConvertLineBreakText(text, lbAutoDetect, lbLF, lbCRLF, out));
  SetThroughput(state, text.size());
}

void BM_TextInfo_MixedUtf8(benchmark::State& state) {
  const std::string& text = MixedUtf8();
  for (auto _ : state) {
    TTextInfo info;
    benchmark::DoNotOptimize(info.ReadInfoOfBytes(text));
  }
  SetThroughput(state, text.size());
}

struct TCost {
  double Wall = 0;
  double Cpu = 0;  // user + system
};

double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TCost CostOfCat(const std::string& path) {
  const double start = Now();
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    execlp("cat", "cat", path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return {Now() - start, Seconds(usage.ru_utime) + Seconds(usage.ru_stime)};
}

TCost CostOfDetect(const std::string& path) {
  rusage before{}, after{};
  getrusage(RUSAGE_THREAD, &before);
  const double start = Now();
  benchmark::DoNotOptimize(DetectCodePage(path, true));
  const double wall = Now() - start;
  getrusage(RUSAGE_THREAD, &after);
  return {wall, Seconds(after.ru_utime) - Seconds(before.ru_utime) + Seconds(after.ru_stime) -
                    Seconds(before.ru_stime)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Detection of a cached file against cat of the same file, both timed in every iteration; the
// counters are medians of the paired ratios, by wall time and by CPU time (the latter is steadier
// on a machine shared with other work).
void BM_DetectCodePageFile_VsCat(benchmark::State& state, const std::string& (*text)()) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kalvora-detect-bench-" + std::to_string(getpid())))
          .string();
  std::ofstream(path, std::ios::binary).write(text().data(), static_cast<std::streamsize>(text().size()));
  std::vector<double> wallRatios, cpuRatios, detectWall, catWall;
  for (auto _ : state) {
    const TCost cat = CostOfCat(path);
    const TCost detect = CostOfDetect(path);
    state.SetIterationTime(detect.Wall);
    wallRatios.push_back(detect.Wall / cat.Wall);
    cpuRatios.push_back(detect.Cpu / cat.Cpu);
    detectWall.push_back(detect.Wall * 1000);
    catWall.push_back(cat.Wall * 1000);
  }
  std::filesystem::remove(path);
  state.counters["detect_ms"] = Median(detectWall);
  state.counters["cat_ms"] = Median(catWall);
  state.counters["x_cat_wall"] = Median(wallRatios);
  state.counters["x_cat_cpu"] = Median(cpuRatios);
  SetThroughput(state, text().size());
}

BENCHMARK(BM_DetectCodePage_Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectCodePage_MixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsBinaryText_MixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectLineBreak_CRLF)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectLineBreak_LF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLineBreaks_CRLF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountLineBreaks_LF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertLineBreakText_CRLFtoLF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextInfo_MixedUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DetectCodePageFile_VsCat, Ascii, AsciiCRLF)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DetectCodePageFile_VsCat, MixedUtf8, MixedUtf8)
    ->UseManualTime()
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
