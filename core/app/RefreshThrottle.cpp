#include "core/app/RefreshThrottle.h"

#include <chrono>

namespace kalvora {

uint32_t SteadyTicks() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

bool TRefreshThrottle::Due() {
  const uint32_t now = ticks_();
  // After a wrap the counter is below the last refresh; the next call refreshes.
  if (now < lastRefresh_) lastRefresh_ = now - RefreshGUIInterval;
  if (now - lastRefresh_ < RefreshGUIInterval) return false;
  lastRefresh_ = now;
  return true;
}

}  // namespace kalvora
