#pragma once
// Clock: the one source of dates for game code. Tests (and --seed runs) can pin it to a fixed instant
// and a fixed UTC offset; otherwise it reads the system clock and the system time zone.

#include "engine/core/DateTime.h"

#include <optional>

namespace engine {

class Clock {
  public:
    static DateTime UtcNow();
    /// Local wall-clock time (kind Local).
    static DateTime Now();
    /// Current offset of local time from UTC, in seconds.
    static std::int64_t UtcOffsetSeconds();

    static int DayOfWeek() { return Now().DayOfWeek(); }
    static int DayOfYear() { return Now().DayOfYear(); }

    /// Pins the clock to `utc`; it stays there until advanced, set again or reset.
    static void SetUtc(const DateTime& utc);
    /// Pins local time: the UTC instant is `local` minus the offset in force.
    static void SetLocal(const DateTime& local);
    static void Advance(TimeSpan span);
    /// Pins the UTC offset (seconds east of UTC).
    static void SetUtcOffset(std::int64_t seconds);
    /// Back to the system clock and time zone.
    static void Reset();
};

}  // namespace engine
