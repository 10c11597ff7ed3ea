#pragma once
// BinaryDateStamp: a date-time kept as the decimal text of its signed 64-bit binary form
// (engine::DateTime::ToBinary: two kind bits over 100-ns ticks since 0001-01-01). A local time is kept
// as its UTC instant, so it is a negative number, and comes back in the UTC offset in force when read.
// Used for the first-run date and for time-span deadlines.

#include "engine/core/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace Zanth::Helper {

class BinaryDateStamp {
  public:
    static std::string ToText(const engine::DateTime& value);
    /// Nothing for text that is not a decimal 64-bit integer or whose ticks lie past 9999-12-31.
    static std::optional<engine::DateTime> FromText(std::string_view text);
};

}  // namespace Zanth::Helper
