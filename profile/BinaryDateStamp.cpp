/*
 * Converts a date-time to the decimal text of its binary form and back, refusing malformed text
 * and out-of-range ticks.
 */
#include "profile/BinaryDateStamp.h"

#include <charconv>
#include <cstdint>

namespace Zanth::Helper {

std::string BinaryDateStamp::ToText(const engine::DateTime& value) {
    return std::to_string(value.ToBinary());
}

std::optional<engine::DateTime> BinaryDateStamp::FromText(std::string_view text) {
    std::int64_t data = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), data);
    // The whole text must be consumed: "12a" parses as 12 but stops before the "a" and is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
    // The mask drops the two top kind bits, so the range check sees the ticks alone, even for a
    // negative number.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(data) & kTicksMask);
    if (ticks > engine::DateTime::kMaxTicks)
        return std::nullopt;
    return engine::DateTime::FromBinary(data);
}

}  // namespace Zanth::Helper
