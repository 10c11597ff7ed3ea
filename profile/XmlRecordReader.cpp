/*
 * Converts the text of an XML value into a bool, number or date, returning false for text that
 * does not fit. White space around the value is trimmed first, and the integer parsers and
 * ordinary doubles share ParseNumber.
 */
#include "profile/XmlRecordReader.h"

#include <charconv>
#include <cmath>

namespace Zanth::Helper {
namespace {

// Plain values in XML may carry surrounding white space.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

template <class N>
bool ParseNumber(const std::string& text, N& out) {
    const std::string_view t = Trim(text);
    if (t.empty())
        return false;
    const char* begin = t.data();
    // from_chars accepts a minus but no plus, so a plus is stepped over: "+5" reads as 5, while
    // "+-5" keeps its plus and fails.
    if (*begin == '+' && t.size() > 1 && t[1] != '-')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), out);
    // The whole text must be used up: "12abc" leaves 12 in `out` yet returns false, so callers
    // must ignore `out` on failure.
    return ec == std::errc() && end == t.data() + t.size();
}

}  // namespace

bool XmlRecordReader::ParseBool(const std::string& text, bool& out) {
    const std::string_view t = Trim(text);
    if (t == "true" || t == "1") {
        out = true;
        return true;
    }
    if (t == "false" || t == "0") {
        out = false;
        return true;
    }
    return false;
}

bool XmlRecordReader::ParseDouble(const std::string& text, double& out) {
    const std::string_view t = Trim(text);
    if (t == "INF" || t == "-INF" || t == "NaN") {
        out = t == "NaN" ? std::nan("") : (t == "INF" ? HUGE_VAL : -HUGE_VAL);
        return true;
    }
    return ParseNumber(text, out);
}

bool XmlRecordReader::ParseSigned(const std::string& text, std::int64_t& out) {
    return ParseNumber(text, out);
}

// "-1" fails here, since from_chars takes a minus for signed types only.
bool XmlRecordReader::ParseUnsigned(const std::string& text, std::uint64_t& out) {
    return ParseNumber(text, out);
}

bool XmlRecordReader::ParseDateTime(const std::string& text, engine::DateTime& out) {
    return engine::DateTime::TryParseIso8601(std::string(Trim(text)), out);
}

}  // namespace Zanth::Helper
