/*
 * Writes a Json tree as text by walking it recursively and appending to one string. Value picks
 * the form for each node and hands objects and arrays to their own methods, which call Value again
 * for their contents one level deeper. Compact and pretty output share this path and differ only
 * in the space after a colon and in NewLine.
 */
#include "engine/json/JsonWriter.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr int kIndentWidth = 4;

class TextBuilder {
  public:
    explicit TextBuilder(bool pretty) : pretty_(pretty) {}

    void Value(const Json& value, int level) {
        switch (value.type()) {
            case Json::value_t::object:
                Object(value, level);
                break;
            case Json::value_t::array:
                Array(value, level);
                break;
            case Json::value_t::string:
                // The replace handler puts a substitute character in place of invalid UTF-8; the
                // default handler would throw and lose the whole text.
                out_ += value.dump(-1, ' ', false, Json::error_handler_t::replace);
                break;
            case Json::value_t::boolean:
                out_ += value.get<bool>() ? "true" : "false";
                break;
            case Json::value_t::number_integer:
                out_ += fmt::format("{}", value.get<std::int64_t>());
                break;
            case Json::value_t::number_unsigned:
                out_ += fmt::format("{}", value.get<std::uint64_t>());
                break;
            case Json::value_t::number_float:
                out_ += JsonWriter::FormatDouble(value.get<double>());
                break;
            default:  // null, and the parser's discarded and binary kinds, which text cannot hold
                out_ += "null";
                break;
        }
    }

    // Moves the text out, so the builder is finished after this call.
    std::string Take() { return std::move(out_); }

  private:
    void Object(const Json& value, int level) {
        // Empty containers return early, which keeps them as "{}" on one line in pretty output
        // too.
        if (value.empty()) {
            out_ += "{}";
            return;
        }
        out_ += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            Separator(first, level + 1);
            // The key is wrapped in a Json string to get the same quoting and escaping as a string
            // value.
            out_ += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
            out_ += pretty_ ? ": " : ":";
            Value(it.value(), level + 1);
        }
        Close('}', level);
    }

    void Array(const Json& value, int level) {
        if (value.empty()) {
            out_ += "[]";
            return;
        }
        out_ += '[';
        bool first = true;
        for (const Json& item : value) {
            Separator(first, level + 1);
            Value(item, level + 1);
        }
        Close(']', level);
    }

    // Called before each item: the comma goes in front of all but the first, so none trails the
    // last. The flag belongs to the caller's loop and is cleared here.
    void Separator(bool& first, int level) {
        if (!first)
            out_ += ',';
        first = false;
        NewLine(level);
    }

    // Takes the container's own level, one less than its items, so the bracket lines up with the
    // line that opened it.
    void Close(char bracket, int level) {
        NewLine(level);
        out_ += bracket;
    }

    void NewLine(int level) {
        if (!pretty_)
            return;
        out_ += '\n';
        out_.append(static_cast<std::size_t>(level) * kIndentWidth, ' ');
    }

    bool pretty_;
    std::string out_;
};

}  // namespace

std::string JsonWriter::Write(const Json& value, bool pretty) {
    TextBuilder builder(pretty);
    builder.Value(value, 0);
    return builder.Take();
}

std::string JsonWriter::FormatDouble(double value) {
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(value))
        return "null";
    std::string text = fmt::format("{}", value);
    // A whole number such as 3 becomes "3.0" and so still reads back as a floating-point value;
    // "1e+30" already shows that by its exponent and is left alone.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

// A plain cast of 0.1f would give a double that prints as 0.10000000149011612; going through the
// digits "0.1" gives the double that prints as 0.1.
double JsonWriter::WidenFloat(float value) {
    if (!std::isfinite(value))
        return static_cast<double>(value);
    // fmt prints a float's shortest round-trip digits; the double read from them prints the same digits.
    // from_chars, unlike strtod, ignores the C locale's decimal separator.
    const std::string digits = fmt::format("{}", value);
    double wide = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), wide);
    return wide;
}

}  // namespace engine
