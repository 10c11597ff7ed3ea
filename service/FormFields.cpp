/*
 * Splits a form body into decoded name and value pairs held in a map, and recognises the media
 * type of such bodies. Parse() cuts at '&' and '=' first and decodes each part afterwards, so an
 * escaped %26 or %3D stays inside its name or value. One bad pair refuses the whole body.
 */
#include "service/FormFields.h"

namespace service {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: "%4" is refused, while "%41" gives 4 * 16 + 1
            // = 65, the letter A.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

std::optional<FormFields> FormFields::Parse(std::string_view body) {
    FormFields form;
    std::size_t start = 0;
    // An empty body or a trailing '&' yields an empty pair, which is skipped.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            // Without '=', eq is npos: the whole pair becomes the name and the value is empty.
            const std::size_t eq = pair.find('=');
            auto name = Decode(pair.substr(0, eq));
            auto value = Decode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
            if (!name || !value || name->empty())
                return std::nullopt;
            // Names are compared decoded, so "a=1&%61=2" counts as a repeat.
            if (!form.fields_.emplace(std::move(*name), std::move(*value)).second)
                return std::nullopt;
        }
        start = end + 1;
    }
    return form;
}

bool FormFields::IsFormMediaType(std::string_view contentType) {
    constexpr std::string_view kType = "application/x-www-form-urlencoded";
    std::string_view type = contentType.substr(0, contentType.find(';'));
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!type.empty() && isSpace(type.front()))
        type.remove_prefix(1);
    while (!type.empty() && isSpace(type.back()))
        type.remove_suffix(1);
    if (type.size() != kType.size())
        return false;
    for (std::size_t i = 0; i < type.size(); ++i) {
        const char c = type[i] >= 'A' && type[i] <= 'Z' ? static_cast<char>(type[i] - 'A' + 'a') : type[i];
        if (c != kType[i])
            return false;
    }
    return true;
}

// The view points into this form's map, so it must not outlive the form.
std::optional<std::string_view> FormFields::Get(std::string_view name) const {
    const auto it = fields_.find(name);
    if (it == fields_.end())
        return std::nullopt;
    return std::string_view(it->second);
}

}  // namespace service
