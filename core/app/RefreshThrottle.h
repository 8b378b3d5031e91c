// TRefreshThrottle: whether a progress window may redraw now, at most once per interval however
// fast its values change. The clock is a millisecond tick counter that wraps around, handed in so
// that tests need no waiting.
#pragma once

#include <cstdint>
#include <functional>

namespace kalvora {

using TTickCounter = std::function<uint32_t()>;

// Milliseconds of the monotonic clock, wrapping at 2^32.
uint32_t SteadyTicks();

class TRefreshThrottle {
 public:
  explicit TRefreshThrottle(TTickCounter ticks = SteadyTicks) : ticks_(std::move(ticks)) {}

  uint32_t RefreshGUIInterval = 200;

  // True when the interval has passed since the last refresh, which is then now.
  bool Due();

 private:
  TTickCounter ticks_;
  uint32_t lastRefresh_ = 0;
};

}  // namespace kalvora
