/*
 * Checks text values before use: ids, display names, packages, version codes and integers. Most
 * text checks walk the string through DecodeUtf8, which moves the index only on success, so each
 * loop must stop at the first failure. The public rules combine these walks with byte limits,
 * testing the length first so that oversized input is turned away without being decoded.
 */
#include "service/TextRules.h"

#include <charconv>

namespace service {
namespace {

// Decodes one code point at `i`; returns false on any malformed sequence.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& out) {
    // char may be signed, and the masks and comparisons below need values from 0 to 255.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t extra = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; anything lower is an overlong form.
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
    // The last continuation byte must lie inside the text: a three-byte lead at index 0 of a
    // two-byte text gives 2 >= 2 and fails.
    if (i + extra >= text.size())
        return false;
    for (std::size_t k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms (C0 AF would give 0x2F, below 0x80), values past the Unicode range,
    // and surrogates.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    out = cp;
    i += extra + 1;
    return true;
}

struct Span {
    char32_t first, last;
};

// The format characters (general category Cf), unassigned gaps among them included.
constexpr Span kFormat[] = {{0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
                            {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
                            {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},   {0xFEFF, 0xFEFF},
                            {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
                            {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}};

// White space (the White_Space property).
constexpr Span kSpace[] = {{0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0},
                           {0x1680, 0x1680}, {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F},
                           {0x205F, 0x205F}, {0x3000, 0x3000}};

// Both ends of a span are included.
template <std::size_t N>
bool In(const Span (&spans)[N], char32_t cp) {
    for (const Span& span : spans) {
        if (cp >= span.first && cp <= span.last)
            return true;
    }
    return false;
}

}  // namespace

// Malformed text counts as having a format character, so a caller that wants none refuses it too.
bool TextRules::HasFormat(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        if (!DecodeUtf8(text, i, cp))
            return true;
        if (In(kFormat, cp))
            return true;
    }
    return false;
}

// Empty text is blank; malformed text is not.
bool TextRules::IsBlank(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        if (!DecodeUtf8(text, i, cp) || !In(kSpace, cp))
            return false;
    }
    return true;
}

bool TextRules::IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    char32_t cp = 0;
    while (i < text.size()) {
        if (!DecodeUtf8(text, i, cp))
            return false;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which equals the code points only in valid
// UTF-8. IsDisplayName therefore runs IsPlainText first.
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
        // Covers the control ranges on both sides of printable ASCII, with DEL at 0x7F.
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

// Applies both a byte and a code point limit, as one code point takes one to four bytes.
bool TextRules::IsDisplayName(std::string_view text) {
    return IsPlainText(text, kMaxNameBytes) && CodePoints(text) <= kMaxNameCodePoints && !HasFormat(text) &&
           !IsBlank(text);
}

bool TextRules::IsPackage(std::string_view text) {
    if (text.empty() || text.size() > kMaxPackageBytes)
        return false;
    // Spelled out because std::isalnum depends on the locale.
    const auto alnum = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    // Punctuation is allowed later but not first: "a.b" passes, ".b" does not.
    if (!alnum(text.front()))
        return false;
    for (const char c : text) {
        if (!alnum(c) && c != '.' && c != '_' && c != '-')
            return false;
    }
    return true;
}

// Checks digits and length only, so leading zeros are accepted.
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
    // The longest canonical int64, -9223372036854775808, has 20 characters.
    if (text.empty() || text.size() > 20)
        return std::nullopt;
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars reports overflow through ec and stops at the first character it cannot use, so
    // "12x" fails on ptr. It also takes no leading space or plus sign.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

}  // namespace service
