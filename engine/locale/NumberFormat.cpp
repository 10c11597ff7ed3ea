/*
 * Formats a number in three steps: the value becomes a Decimal, the picture becomes a Layout, and
 * Render rounds the one to fit the other. Working on decimal digits lets ties be judged on the
 * number as people write it, not on its binary approximation. Append drives the steps, after first
 * settling what needs no picture: texts, bools, empty pictures and non-finite numbers. It tries
 * the digit pictures before the standard letters.
 */
#include "engine/locale/NumberFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Digits shown by picture pictures: as many significant digits as the platform keeps before rounding.
constexpr int kDoubleDigits = 15;
constexpr int kFloatDigits = 7;
constexpr int kDefaultDecimals = 2;

// value = 0.digits x 10^point; digits has no leading or trailing zeros and is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    // May exceed the digit count or be negative: 120 is "12" with point 3, and 0.05 is "5" with
    // point -1.
    int point = 0;

    void TrimTrailingZeros() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
    }

    // Half away from zero, keeping at most `decimals` digits after the point.
    void RoundTo(int decimals) {
        // The count of leading digits that stay. For 12.345 ("12345", point 2) and two decimals it
        // is 4; the next digit, '5', rounds up and leaves "1235", which is 12.35.
        const int keep = point + decimals;
        if (keep >= static_cast<int>(digits.size()))
            return;
        // The first digit lies beyond the one that decides the rounding, so the result is zero:
        // 0.001 with no decimals has keep -2.
        if (keep < 0) {
            digits.clear();
            point = 0;
            return;
        }
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0 && digits[static_cast<std::size_t>(i)] == '9'; --i) {
                digits[static_cast<std::size_t>(i)] = '0';
            }
            // Every kept digit was a 9, or none was kept, so the number gains a place. 9.99 to one
            // decimal goes from "99" to "100" with point 2, trimmed to "1", which is 10.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++point;
            } else {
                ++digits[static_cast<std::size_t>(i)];
            }
        }
        // A carry or a cut can leave zeros at the end, which `digits` must not have.
        TrimTrailingZeros();
    }
};

Decimal FromMagnitude(std::uint64_t magnitude, bool negative) {
    Decimal d;
    d.negative = negative;
    if (magnitude == 0)
        return d;
    d.digits = fmt::format("{}", magnitude);
    // Taken before trimming, since the trimmed zeros still count as places: 1200 becomes "12" with
    // point 4.
    d.point = static_cast<int>(d.digits.size());
    d.TrimTrailingZeros();
    return d;
}

Decimal FromFloating(double value, int significantDigits) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0)
        return d;
    // The first rounding, to significant digits, hides binary error. The double 2.675 lies
    // slightly below that value, but 15 digits give "2675", so two decimals then yield 2.68.
    const std::string text = fmt::format("{:.{}e}", std::fabs(value), significantDigits - 1);
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.')
            d.digits += text[i];
    }
    // Scientific form puts the point after the first digit and Decimal puts it before, hence the
    // added one.
    d.point = std::stoi(text.substr(e + 1)) + 1;
    d.TrimTrailingZeros();
    return d;
}

struct Layout {
    int minInteger = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool groups = false;
};

std::string Render(Decimal d, const Layout& layout) {
    d.RoundTo(layout.maxDecimals);
    const int size = static_cast<int>(d.digits.size());
    std::string integer;
    // Places past the stored digits are the zeros trimmed earlier, so "12" with point 4 gives
    // "1200".
    for (int i = 0; i < d.point; ++i)
        integer += i < size ? d.digits[static_cast<std::size_t>(i)] : '0';
    if (static_cast<int>(integer.size()) < layout.minInteger) {
        integer.insert(0, static_cast<std::size_t>(layout.minInteger) - integer.size(), '0');
    }
    if (layout.groups) {
        // Runs from the right so that an inserted comma does not shift the positions still to
        // come: "1234567" becomes "1234,567", then "1,234,567". Padding zeros are already in place
        // and are grouped too.
        for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) {
            integer.insert(static_cast<std::size_t>(i), 1, ',');
        }
    }
    std::string fraction;
    // A negative index stands for a zero between the point and the first digit: 0.05 starts at -1
    // and gives "05".
    for (int index = d.point; index < size; ++index) {
        fraction += index < 0 ? '0' : d.digits[static_cast<std::size_t>(index)];
    }
    if (static_cast<int>(fraction.size()) < layout.minDecimals) {
        fraction.append(static_cast<std::size_t>(layout.minDecimals) - fraction.size(), '0');
    }
    // Decided after rounding, so -0.4 under "0" has no digits left and shows "0".
    std::string text = (d.negative && !d.digits.empty()) ? "-" : "";
    text += integer;
    if (!fraction.empty())
        text += "." + fraction;
    return text;
}

// "0.0", "#,##0", "0." and the like.
bool ParsePicture(std::string_view picture, Layout& layout) {
    // The default asks for one integer digit; a picture asks only for as many as it has '0' marks
    // before the point.
    layout = Layout{0, 0, 0, false};
    bool seenPoint = false;
    bool pendingComma = false;
    int integerPlaceholders = 0;
    for (const char c : picture) {
        if (c == '0' || c == '#') {
            if (seenPoint) {
                ++layout.maxDecimals;
                // A '0' also makes the places before it mandatory, so "0.#0" always shows two
                // decimals.
                if (c == '0')
                    layout.minDecimals = layout.maxDecimals;
                continue;
            }
            if (pendingComma && integerPlaceholders > 0)
                layout.groups = true;
            pendingComma = false;
            ++integerPlaceholders;
            if (c == '0')
                ++layout.minInteger;
        } else if (c == '.' && !seenPoint && !pendingComma) {
            seenPoint = true;
        } else if (c == ',' && !seenPoint) {
            pendingComma = true;
        } else {
            return false;  // literals, sections, percent and scaling are not used by the game's texts
        }
    }
    // A comma must have a digit mark after it, and a picture needs at least one mark, so "0," and
    // "." are refused.
    return !pendingComma && (integerPlaceholders > 0 || layout.maxDecimals > 0);
}

// "D2", "F1", "N0"; `integerOnly` tells whether the argument is an integer, which "D" requires.
bool ParseStandard(std::string_view picture, bool integerOnly, Layout& layout) {
    if (picture.empty() || picture.size() > 3)
        return false;
    // Stays -1 when no digits follow the letter, which tells "F" (two decimals) from "F0" (none).
    int precision = -1;
    if (picture.size() > 1) {
        precision = 0;
        for (const char c : picture.substr(1)) {
            if (c < '0' || c > '9')
                return false;
            precision = precision * 10 + (c - '0');
        }
    }
    switch (picture[0]) {
        case 'D':
        case 'd':
            if (!integerOnly)
                return false;
            // At least one digit, so zero under "D0" still shows "0".
            layout = Layout{std::max(precision, 1), 0, 0, false};
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n': {
            const int decimals = precision < 0 ? kDefaultDecimals : precision;
            layout = Layout{1, decimals, decimals, picture[0] == 'N' || picture[0] == 'n'};
            return true;
        }
        default:
            return false;
    }
}

std::string DefaultFloating(double value, std::string text) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    for (char& c : text) {
        if (c == 'e')
            c = 'E';
    }
    return text;
}

}  // namespace

bool NumberFormat::Append(const FormatArg& arg, std::string_view picture, std::string& out) {
    const FormatArg::Value& value = arg.Get();
    if (const auto* text = std::get_if<std::string>(&value)) {
        out += *text;
        return true;
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        out += *flag ? "True" : "False";
        return true;
    }

    Decimal decimal;
    bool integer = true;
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (picture.empty()) {
            out += fmt::format("{}", *i);
            return true;
        }
        // Negated as unsigned, because the magnitude of the smallest int64, 9223372036854775808,
        // does not fit in an int64.
        const std::uint64_t magnitude =
            *i < 0 ? 0 - static_cast<std::uint64_t>(*i) : static_cast<std::uint64_t>(*i);
        decimal = FromMagnitude(magnitude, *i < 0);
    } else if (const auto* u = std::get_if<std::uint64_t>(&value)) {
        if (picture.empty()) {
            out += fmt::format("{}", *u);
            return true;
        }
        decimal = FromMagnitude(*u, false);
    } else {
        integer = false;
        const bool isFloat = std::holds_alternative<float>(value);
        const double number = isFloat ? static_cast<double>(std::get<float>(value)) : std::get<double>(value);
        if (picture.empty() || !std::isfinite(number)) {
            // A float is formatted as a float: 0.1f gives "0.1", while its widened double would
            // give "0.10000000149011612".
            out += DefaultFloating(
                number, isFloat ? fmt::format("{}", std::get<float>(value)) : fmt::format("{}", number));
            return true;
        }
        decimal = FromFloating(number, isFloat ? kFloatDigits : kDoubleDigits);
    }

    Layout layout;
    // A failed ParsePicture may leave `layout` half filled; ParseStandard overwrites all of it
    // when it succeeds. `out` is untouched until one of them accepts.
    if (!ParsePicture(picture, layout) && !ParseStandard(picture, integer, layout))
        return false;
    out += Render(std::move(decimal), layout);
    return true;
}

}  // namespace engine
