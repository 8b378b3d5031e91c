// What the window benchmark's phases share: milliseconds, medians, the rows of the final table and
// running the event loop until a condition holds.
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/gui/TickGaps.h"

namespace kalvora::bench {

struct TRow {
  std::string Phase;
  std::string Figure;
  std::string Goal;
  bool Met;
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

inline double Ms(const QElapsedTimer& timer) {
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

inline std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Runs the event loop, with the gap timer ticking, until done says so; the milliseconds it took.
inline double RunUntil(TTickGaps& ticks, const std::function<bool()>& done) {
  QEventLoop loop;
  QElapsedTimer timer;
  timer.start();
  double took = 0;
  ticks.Start([&] {
    if (!done()) return;
    took = Ms(timer);
    loop.quit();
  });
  loop.exec();
  ticks.Stop();
  return took;
}

inline constexpr double kGapGoalMs = 100;

inline void AddGapRows(std::vector<TRow>& rows, const std::string& phase, double longest,
                       double percentile99) {
  rows.push_back(
      {phase + ": longest event-loop gap", Format("%.1f ms", longest), "<= 100 ms", longest <= kGapGoalMs});
  rows.push_back({phase + ": 99th percentile gap", Format("%.1f ms", percentile99), "", true});
}

}  // namespace kalvora::bench
