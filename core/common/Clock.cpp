/*
 * Reads the current time with time() and splits it into local calendar fields with the reentrant
 * localtime_r, so threads do not share a result buffer.
 */
#include "core/common/Clock.h"

#include <ctime>

namespace kalvora {
namespace {

class TSystemClock final : public IClock {
 public:
  TLocalDateTime Now() const override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The struct tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
  }
};

}  // namespace

const IClock& SystemClock() {
  static const TSystemClock clock;
  return clock;
}

}  // namespace kalvora
