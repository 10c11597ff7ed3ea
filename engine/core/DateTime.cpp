/*
 * Stores a date as 100-nanosecond ticks since 0001-01-01 plus a kind, and converts it to and from
 * calendar fields, Unix milliseconds, a packed 64-bit value and ISO 8601 text. Calendar fields are
 * recomputed from the day count on each request. Conversions between local and UTC take their
 * offset from Clock, so pinning the clock changes their results too.
 */
#include "engine/core/DateTime.h"

#include "engine/core/Clock.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// Days from 0001-01-01 to the given civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Days before each month in a common year; the month indexes this table, so it must be 1 to
    // 12.
    static constexpr int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    const std::int64_t py = y - 1;
    // Whole years before this one, with their leap days. For 2024-03-01 this gives 738885, and the
    // next line adds 59 + 1 + 0 to reach 738945.
    std::int64_t days = py * 365 + py / 4 - py / 100 + py / 400;
    days += kCumulative[m - 1] + (leap && m > 2 ? 1 : 0) + (d - 1);
    return days;
}

struct Civil {
    int year, month, day;
};

Civil CivilFromDays(std::int64_t days) {
    // Shift to the 0000-03-01 era form used by Hinnant's algorithm.
    std::int64_t z = days + 306;  // 0001-01-01 is 306 days after 0000-03-01
    // 400 Gregorian years always span 146097 days. Years here start in March, which puts the leap
    // day last. Day 738944 gives z 739250, era 5, doe 8765, yoe 23, doy 365 and mp 11, so the
    // result is 2024-02-29.
    const std::int64_t era = z / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the March-based year, so they belong to the next calendar year.
    if (m <= 2)
        ++y;
    return {static_cast<int>(y), m, d};
}

// The low 62 bits hold the ticks and the top two the kind; neither kind bit set means Unspecified.
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr std::uint64_t kKindUtc = 0x4000000000000000ull;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ull;

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : ticks_((DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second) *
             kTicksPerSecond),
      kind_(kind) {}

DateTime DateTime::FromUnixMilliseconds(std::int64_t ms, DateTimeKind kind) {
    DateTime utc(kUnixEpochTicks + ms * 10000, DateTimeKind::Utc);
    // Only Local shifts the ticks; Unspecified keeps the UTC reading and just changes the label.
    return kind == DateTimeKind::Local ? utc.ToLocalTime() : DateTime(utc.ticks_, kind);
}

std::int64_t DateTime::ToUnixMilliseconds() const {
    return (ToUniversalTime().ticks_ - kUnixEpochTicks) / 10000;
}

int DateTime::Year() const {
    return CivilFromDays(ticks_ / kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / kTicksPerDay).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks_ / (kTicksPerSecond * 3600) % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks_ / (kTicksPerSecond * 60) % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks_ / kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / 10000 % 1000);
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Sunday is 0: day 0 gives 1, Monday, and day 738945 (2024-03-01) gives 5, Friday.
    return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    const Civil c = CivilFromDays(ticks_ / kTicksPerDay);
    return static_cast<int>(ticks_ / kTicksPerDay - DaysFromCivil(c.year, 1, 1)) + 1;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// An Unspecified value is taken as UTC already. The offset is the one Clock reports now, so this
// and ToLocalTime undo each other while it stays the same.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ != DateTimeKind::Local)
        return {ticks_, DateTimeKind::Utc};
    return {ticks_ - Clock::UtcOffsetSeconds() * kTicksPerSecond, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local)
        return *this;
    return {ticks_ + Clock::UtcOffsetSeconds() * kTicksPerSecond, DateTimeKind::Local};
}

std::int64_t DateTime::ToBinary() const {
    switch (kind_) {
        case DateTimeKind::Utc:
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) | kKindUtc);
        case DateTimeKind::Local: {
            // Local times are stored as UTC, so reading them under another offset keeps the
            // instant and changes the wall time.
            const std::uint64_t utc = static_cast<std::uint64_t>(ToUniversalTime().ticks_) & kTicksMask;
            return static_cast<std::int64_t>(utc | kKindLocal);
        }
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

DateTime DateTime::FromBinary(std::int64_t data) {
    const std::uint64_t bits = static_cast<std::uint64_t>(data);
    const std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
    if ((bits & kKindLocal) != 0)
        return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
    if ((bits & kKindUtc) != 0)
        return {ticks, DateTimeKind::Utc};
    return {ticks, DateTimeKind::Unspecified};
}

std::string DateTime::ToIso8601() const {
    const Civil c = CivilFromDays(ticks_ / kTicksPerDay);
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, Hour(),
                                  Minute(), Second());
    std::int64_t fraction = ticks_ % kTicksPerSecond;
    if (fraction != 0) {
        // Padding to seven digits keeps leading zeros: 50000 ticks become 0050000, then .005 once
        // trailing zeros go.
        std::string digits = fmt::format("{:07}", fraction);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        out += "." + digits;
    }
    if (kind_ == DateTimeKind::Utc) {
        out += "Z";
    } else if (kind_ == DateTimeKind::Local) {
        const std::int64_t offset = Clock::UtcOffsetSeconds() / 60;
        // The sign is written separately, so hours and minutes come from the absolute value: -330
        // minutes gives -05:30.
        const std::int64_t a = std::llabs(offset);
        out += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', a / 60, a % 60);
    }
    return out;
}

// Writes to the output only on success; a failed parse leaves it untouched.
bool DateTime::TryParseIso8601(const std::string& text, DateTime& out) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, consumed = 0;
    // The widths in the pattern are only maximums, so the consumed count of 19 rejects unpadded
    // fields such as a one-digit month.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        consumed != 19) {
        return false;
    }
    // The month is checked before DaysInMonth uses it as a table index. A leap second, 60, is
    // refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return false;
    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the seventh are read but dropped, being finer than a tick; shorter
            // fractions are scaled up below, so .5 becomes 5000000 ticks.
            if (digits < 7) {
                fraction = fraction * 10 + (text[pos] - '0');
                ++digits;
            }
            ++pos;
        }
        if (digits == 0)
            return false;
        for (; digits < 7; ++digits)
            fraction *= 10;
    }
    DateTime wall(y, mo, d, h, mi, s, DateTimeKind::Unspecified);
    wall.ticks_ += fraction;
    // Without a zone suffix the kind stays Unspecified.
    if (pos == text.size()) {
        out = wall;
        return true;
    }
    if (text[pos] == 'Z' && pos + 1 == text.size()) {
        out = DateTime(wall.ticks_, DateTimeKind::Utc);
        return true;
    }
    int oh = 0, om = 0;
    if ((text[pos] == '+' || text[pos] == '-') && text.size() == pos + 6 &&
        std::sscanf(text.c_str() + pos + 1, "%2d:%2d", &oh, &om) == 2) {
        const std::int64_t offset = (oh * 3600 + om * 60) * (text[pos] == '-' ? -1 : 1);
        // Subtracting the written offset gives UTC: 12:00+02:00 is 10:00 UTC. The result is then
        // local by Clock's offset, and the one in the text is not kept.
        out = DateTime(wall.ticks_ - offset * kTicksPerSecond, DateTimeKind::Utc).ToLocalTime();
        return true;
    }
    return false;
}

}  // namespace engine
