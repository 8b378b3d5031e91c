/*
 * Measures event-loop stalls: each timer tick records the time since the previous tick, and
 * Figures sorts those gaps to find the longest and the 99th percentile.
 */
#include "bench/gui/TickGaps.h"

#include <algorithm>

namespace kalvora::bench {

TTickGaps::TTickGaps(int intervalMs) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(intervalMs);
  connect(&timer_, &QTimer::timeout, this, [this] {
    const qint64 now = clock_.nsecsElapsed();
    // The first tick after Start only sets last_, so n ticks give n - 1 gaps.
    if (last_ >= 0) gapsMs_.push_back(static_cast<double>(now - last_) / 1e6);
    last_ = now;
    if (onTick_) onTick_();
  });
}

void TTickGaps::Start(std::function<void()> onTick) {
  gapsMs_.clear();
  last_ = -1;
  onTick_ = std::move(onTick);
  clock_.start();
  timer_.start();
}

void TTickGaps::Stop() {
  timer_.stop();
  onTick_ = {};
}

TGapFigures TTickGaps::Figures() const {
  TGapFigures figures;
  figures.Ticks = gapsMs_.size();
  if (gapsMs_.empty()) return figures;
  std::vector<double> sorted = gapsMs_;
  std::sort(sorted.begin(), sorted.end());
  figures.LongestMs = sorted.back();
  // The index rounds down: 500 gaps give 499 * 99 / 100 = 494.
  figures.Percentile99Ms = sorted[(sorted.size() - 1) * 99 / 100];
  return figures;
}

}  // namespace kalvora::bench
