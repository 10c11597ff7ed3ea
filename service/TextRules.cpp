#include "service/TextRules.h"

#include <charconv>

namespace service {
namespace {

// Decodes one code point at `i`; returns false on any malformed sequence.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (i + extra >= text.size())
        return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    out = cp;
    i += extra + 1;
    return true;
}

}  // namespace

bool TextRules::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        if (!DecodeUtf8(text, i, cp))
            return false;
    }
    return true;
}

std::size_t TextRules::CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    }
    return count;
}

bool TextRules::HasControl(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        if (!DecodeUtf8(text, i, cp))
            return true;
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F))
            return true;
    }
    return false;
}

bool TextRules::IsPlainText(std::string_view text, std::size_t maxBytes) {
    return !text.empty() && text.size() <= maxBytes && IsValidUtf8(text) && !HasControl(text);
}

bool TextRules::IsPlayerId(std::string_view text) {
    return IsPlainText(text, kMaxIdBytes);
}

bool TextRules::IsDisplayName(std::string_view text) {
    return IsPlainText(text, kMaxNameBytes) && CodePoints(text) <= kMaxNameCodePoints;
}

bool TextRules::IsPackage(std::string_view text) {
    if (text.empty() || text.size() > kMaxPackageBytes)
        return false;
    const auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    if (!alnum(text.front()))
        return false;
    for (const char c : text) {
        if (!alnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

bool TextRules::IsVersionCode(std::string_view text) {
    if (text.empty() || text.size() > kMaxVersionDigits)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool TextRules::IsItemId(std::string_view text) {
    return IsPlainText(text, kMaxItemIdBytes);
}

std::optional<std::int64_t> TextRules::ParseInteger(std::string_view text, std::int64_t min,
                                                    std::int64_t max) {
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace service
