#pragma once
// DateTime: a calendar instant counted in 100-nanosecond ticks since 0001-01-01 00:00 (proleptic
// Gregorian), tagged with its kind. A Local value holds local wall-clock ticks; conversions between
// Local and Utc use the Clock's current UTC offset.

#include <compare>
#include <cstdint>
#include <string>

namespace engine {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct TimeSpan {
    std::int64_t ticks = 0;
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerDay = kTicksPerSecond * 86400;
    static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
    static TimeSpan FromDays(double d) { return {static_cast<std::int64_t>(d * kTicksPerDay)}; }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
  public:
    static constexpr std::int64_t kTicksPerSecond = TimeSpan::kTicksPerSecond;
    static constexpr std::int64_t kTicksPerDay = TimeSpan::kTicksPerDay;
    /// Ticks of 1970-01-01 00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
    static constexpr std::int64_t kMaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999

    DateTime() = default;
    DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime FromUnixMilliseconds(std::int64_t ms, DateTimeKind kind = DateTimeKind::Utc);
    std::int64_t ToUnixMilliseconds() const;  // of the UTC instant

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// 0 = Sunday ... 6 = Saturday.
    int DayOfWeek() const;
    /// 1 to 366.
    int DayOfYear() const;
    static int DaysInMonth(int year, int month);

    /// Midnight of the same day, same kind.
    DateTime Date() const { return {ticks_ - ticks_ % kTicksPerDay, kind_}; }
    DateTime Add(TimeSpan span) const { return {ticks_ + span.ticks, kind_}; }
    DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
    DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }

    /// Local values are shifted by the Clock's UTC offset; Utc and Unspecified are kept.
    DateTime ToUniversalTime() const;
    /// Utc and Unspecified values are shifted by the Clock's UTC offset; Local is kept.
    DateTime ToLocalTime() const;

    /// The platform's signed 64-bit binary form: bits 62-63 the kind (01 Utc, 10 Local), bits 0-61 ticks.
    /// A Local value is stored as its UTC instant.
    std::int64_t ToBinary() const;
    /// Reverses ToBinary; a Local stamp comes back in the current UTC offset.
    static DateTime FromBinary(std::int64_t data);

    /// ISO 8601 with seven-digit fraction trimmed of trailing zeros and the offset: "+09:00" for Local,
    /// "Z" for Utc, nothing for Unspecified ("2026-12-22T21:00:05.5+09:00").
    std::string ToIso8601() const;
    /// Parses the form above (fraction and offset optional, offset "Z" or +hh:mm). A value with an
    /// offset is read as Local (converted with the Clock's offset), "Z" as Utc, none as Unspecified.
    static bool TryParseIso8601(const std::string& text, DateTime& out);

    // Comparisons look at ticks only, like the platform's.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    TimeSpan operator-(const DateTime& o) const { return {ticks_ - o.ticks_}; }

  private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
