// How long the event loop goes without turning: a precise timer ticks every few milliseconds and
// the gaps between its processed ticks are kept, so the longest one is the longest time the
// window could not answer the user.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

namespace kalvora::bench {

struct TGapFigures {
  double LongestMs = 0;
  double Percentile99Ms = 0;
  size_t Ticks = 0;
};

class TTickGaps final : public QObject {
 public:
  explicit TTickGaps(int intervalMs);

  // Each tick runs onTick after noting the gap, so a waiting loop can check its end there.
  void Start(std::function<void()> onTick = {});
  void Stop();
  [[nodiscard]] TGapFigures Figures() const;

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  std::vector<double> gapsMs_;
  std::function<void()> onTick_;
};

}  // namespace kalvora::bench
