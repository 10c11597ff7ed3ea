#pragma once
// TextRules: the shape checks every outside text passes before the service stores or uses it.
// All checks are pure; callers may rely on a text that passes being valid UTF-8 without control
// characters and within the stated length.

#include <cstdint>
#include <optional>
#include <string_view>

namespace service {

class TextRules {
  public:
    static constexpr std::size_t kMaxIdBytes = 64;
    static constexpr std::size_t kMaxNameCodePoints = 32;
    static constexpr std::size_t kMaxNameBytes = 128;
    static constexpr std::size_t kMaxPackageBytes = 128;
    static constexpr std::size_t kMaxVersionDigits = 9;
    static constexpr std::size_t kMaxItemIdBytes = 128;
    static constexpr std::size_t kMaxShortFieldBytes = 64;

    /// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
    static bool IsValidUtf8(std::string_view text);
    /// Code points of a valid UTF-8 text.
    static std::size_t CodePoints(std::string_view text);
    /// True when a valid UTF-8 text holds a C0 or C1 control character or DEL.
    static bool HasControl(std::string_view text);
    /// True when a valid UTF-8 text holds an invisible format character (zero-width characters, the
    /// bidirectional embeddings, overrides and isolates, the byte-order mark, tags).
    static bool HasFormat(std::string_view text);
    /// True when a valid UTF-8 text is empty or only white space.
    static bool IsBlank(std::string_view text);
    /// Valid UTF-8, no control characters, 1..maxBytes bytes.
    static bool IsPlainText(std::string_view text, std::size_t maxBytes);

    /// A player's identity: plain text of 1..64 bytes.
    static bool IsPlayerId(std::string_view text);
    /// A display name: plain text of 1..32 code points and at most 128 bytes, not blank, without
    /// format characters (which could hide or reorder what other players read).
    static bool IsDisplayName(std::string_view text);
    /// A package id: 1..128 of [A-Za-z0-9._-], starting with a letter or digit (safe as a file name).
    static bool IsPackage(std::string_view text);
    /// A version code: 1..9 decimal digits (safe as a file name).
    static bool IsVersionCode(std::string_view text);
    /// A leaderboard or achievement id: plain text of 1..128 bytes.
    static bool IsItemId(std::string_view text);

    /// A decimal integer (optional leading '-') within [min, max]; nothing else around it.
    static std::optional<std::int64_t> ParseInteger(std::string_view text, std::int64_t min,
                                                    std::int64_t max);
};

}  // namespace service
