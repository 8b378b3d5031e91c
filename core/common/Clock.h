// The local date and time as calendar fields, read through an interface so that code which puts
// the current time into texts can be tested with a fixed clock. SystemClock() reads the real local
// time and may be used from any thread.
#pragma once

namespace kalvora {

struct TLocalDateTime {
  int Year = 0;    // four digits, such as 2024
  int Month = 0;   // 1 to 12
  int Day = 0;     // 1 to 31
  int Hour = 0;    // 0 to 23
  int Minute = 0;  // 0 to 59
  int Second = 0;  // 0 to 60 (a leap second)
};

class IClock {
 public:
  virtual ~IClock() = default;
  [[nodiscard]] virtual TLocalDateTime Now() const = 0;
};

// The process-wide clock of the local time zone; lives for the whole process.
const IClock& SystemClock();

}  // namespace kalvora
