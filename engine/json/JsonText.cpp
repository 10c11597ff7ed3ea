/*
 * Converts time spans to and from their text form and names the kinds of JSON values for messages.
 * The span reader moves one position through the text, taking digit groups with ReadDigits and
 * checking the separators between them, and writes its result only once the whole text has been
 * accepted.
 */
#include "engine/json/JsonText.h"

#include <fmt/format.h>

#include <cctype>
#include <limits>

namespace engine {

namespace {

// Reads up to `maxDigits` decimal digits at `pos`; false when there are none or the value would overflow.
bool ReadDigits(const std::string& text, std::size_t& pos, int maxDigits, std::int64_t& value, int& count) {
    value = 0;
    // The digit count goes back to the caller, which uses it to insist on two-digit groups or to
    // scale a short fraction.
    count = 0;
    while (pos < text.size() && count < maxDigits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count > 0;
}

}  // namespace

std::string JsonText::FromTimeSpan(TimeSpan span) {
    const bool negative = span.ticks < 0;
    // Magnitude in unsigned arithmetic: the most negative span has no positive counterpart.
    const std::uint64_t ticks =
        negative ? 0 - static_cast<std::uint64_t>(span.ticks) : static_cast<std::uint64_t>(span.ticks);
    const std::uint64_t perSecond = TimeSpan::kTicksPerSecond;
    const std::uint64_t totalSeconds = ticks / perSecond;
    const std::uint64_t fraction = ticks % perSecond;
    const std::uint64_t days = totalSeconds / 86400;
    std::string text = negative ? "-" : "";
    if (days != 0)
        text += fmt::format("{}.", days);
    // A span of 93784 seconds has one whole day, so the hours are 26 % 24 = 2 and the text is
    // "1.02:03:04".
    text +=
        fmt::format("{:02}:{:02}:{:02}", totalSeconds / 3600 % 24, totalSeconds / 60 % 60, totalSeconds % 60);
    if (fraction != 0)
        text += fmt::format(".{:07}", fraction);
    return text;
}

bool JsonText::TryParseTimeSpan(const std::string& text, TimeSpan& out) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++pos;
    std::int64_t first = 0, hours = 0, minutes = 0, seconds = 0, fraction = 0, days = 0;
    int count = 0;
    if (!ReadDigits(text, pos, 8, first, count))
        return false;
    // The first number is days or hours, and only the character after it tells which: "1.02:03:04"
    // has a dot, so 1 is days, while "02:03:04" has a colon, so 2 is hours.
    if (pos < text.size() && text[pos] == '.') {
        days = first;
        ++pos;
        if (!ReadDigits(text, pos, 2, hours, count))
            return false;
    } else {
        if (count > 2)
            return false;
        hours = first;
    }
    // The increment inside the condition steps over the colon, so ReadDigits starts on the first
    // digit of the minutes.
    if (pos >= text.size() || text[pos++] != ':' || !ReadDigits(text, pos, 2, minutes, count) || count != 2) {
        return false;
    }
    if (pos >= text.size() || text[pos++] != ':' || !ReadDigits(text, pos, 2, seconds, count) || count != 2) {
        return false;
    }
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        if (!ReadDigits(text, pos, 7, fraction, count))
            return false;
        // Missing digits count as trailing zeros: ".5" is read as 5 with a count of 1 and grows to
        // 5000000, the same value as ".5000000".
        for (; count < 7; ++count)
            fraction *= 10;
    }
    // Leftover characters are refused, and so are parts out of range: a full day must be written
    // "1.00:00:00", not "24:00:00".
    if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59)
        return false;
    // One day is held back so that adding the time of day to the largest accepted day count cannot
    // overflow the tick total.
    const std::int64_t maxDays = std::numeric_limits<std::int64_t>::max() / TimeSpan::kTicksPerDay - 1;
    if (days > maxDays)
        return false;
    const std::int64_t ticks = days * TimeSpan::kTicksPerDay +
                               (hours * 3600 + minutes * 60 + seconds) * TimeSpan::kTicksPerSecond + fraction;
    out.ticks = negative ? -ticks : ticks;
    return true;
}

const char* JsonText::KindName(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

}  // namespace engine
