/*
 * Converts between UTF-8 bytes and code points, and cuts text at code point boundaries. Decode,
 * Length, PopBack and Prefix all step through the text with Next, so they agree on where a
 * character ends even in malformed input. Next moves forward at least one byte per call, which is
 * what ends their loops. Append is the reverse step, and Encode repeats it.
 */
#include "engine/render/Utf8.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing `i` past it.
char32_t Next(std::string_view s, std::size_t& i) {
    // The cast matters where char is signed: bytes from 0x80 up would otherwise become negative
    // and fail the comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives up only its lead byte. The bytes E2 82 at
    // the end become two replacements, one for the lead and one for the stray continuation byte.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        // Moving one byte instead of the whole length keeps a valid character that follows: C3 41
        // decodes as U+FFFD and then 'A'.
        if ((c & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Smallest value that needs each length, indexed by the number of continuation bytes. Anything
    // lower is an overlong form, such as C0 80 for zero. Since i has already moved, an overlong,
    // surrogate or too large value is consumed whole and yields one replacement.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<std::size_t>(extra) + 1;
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

}  // namespace

std::vector<char32_t> Utf8::Decode(std::string_view text) {
    std::vector<char32_t> out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        out.push_back(Next(text, i));
    return out;
}

// Surrogates and values above 0x10FFFF are written as U+FFFD, so what is appended is always valid
// UTF-8. As an example, 0xE9 becomes C3 A9.
void Utf8::Append(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = kReplacement;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string Utf8::Encode(const std::vector<char32_t>& codePoints) {
    std::string out;
    for (char32_t cp : codePoints)
        Append(out, cp);
    return out;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++n)
        Next(text, i);
    return n;
}

// Walks from the front to find where the last code point starts, so malformed tails are cut as
// Decode sees them. A letter followed by a combining accent loses only the accent.
bool Utf8::PopBack(std::string& text) {
    if (text.empty())
        return false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        start = i;
        Next(text, i);
    }
    text.erase(start);
    return true;
}

// A count beyond the end returns the whole text.
std::string Utf8::Prefix(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < text.size(); ++n)
        Next(text, i);
    return std::string(text.substr(0, i));
}

}  // namespace engine
