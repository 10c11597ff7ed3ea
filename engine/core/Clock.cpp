/*
 * Answers time queries from two optional pins, a UTC instant and an offset, held in one shared
 * state; whichever is unset falls back to the system. Local time is derived as UTC plus offset, so
 * when pinning both, call SetUtcOffset before SetLocal.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

struct ClockState {
    std::optional<std::int64_t> pinnedUtcTicks;
    std::optional<std::int64_t> pinnedOffset;
};

ClockState& ClockGlobals() {
    static ClockState s;
    return s;
}

std::int64_t SystemUtcTicks() {
    using namespace std::chrono;
    const auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // A tick is 100 nanoseconds, counted from 0001-01-01, hence the division and the added epoch.
    return DateTime::kUnixEpochTicks + ns / 100;
}

std::int64_t SystemOffsetAt(std::int64_t utcTicks) {
    const std::time_t t =
        static_cast<std::time_t>((utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

}  // namespace

DateTime Clock::UtcNow() {
    const auto& s = ClockGlobals();
    return {s.pinnedUtcTicks ? *s.pinnedUtcTicks : SystemUtcTicks(), DateTimeKind::Utc};
}

std::int64_t Clock::UtcOffsetSeconds() {
    const auto& s = ClockGlobals();
    if (s.pinnedOffset)
        return *s.pinnedOffset;
    // Looks the offset up for the clock's own instant, so a pinned summer date gets the summer
    // offset.
    return SystemOffsetAt(UtcNow().Ticks());
}

DateTime Clock::Now() {
    return {UtcNow().Ticks() + UtcOffsetSeconds() * DateTime::kTicksPerSecond, DateTimeKind::Local};
}

void Clock::SetUtc(const DateTime& utc) {
    ClockGlobals().pinnedUtcTicks = utc.Ticks();
}

void Clock::SetLocal(const DateTime& local) {
    ClockGlobals().pinnedUtcTicks = local.Ticks() - UtcOffsetSeconds() * DateTime::kTicksPerSecond;
}

// On an unpinned clock this also pins it, at the present moment plus the span.
void Clock::Advance(TimeSpan span) {
    ClockGlobals().pinnedUtcTicks = UtcNow().Ticks() + span.ticks;
}

void Clock::SetUtcOffset(std::int64_t seconds) {
    ClockGlobals().pinnedOffset = seconds;
}

void Clock::Reset() {
    ClockGlobals() = ClockState{};
}

}  // namespace engine
