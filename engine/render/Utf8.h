#pragma once
// Utf8: decoding and encoding of UTF-8 text by code point. Malformed bytes decode as U+FFFD, one per
// bad byte, so broken input never stops text drawing or editing.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Utf8 {
  public:
    static std::vector<char32_t> Decode(std::string_view text);
    static void Append(std::string& out, char32_t codePoint);
    static std::string Encode(const std::vector<char32_t>& codePoints);
    /// Number of code points.
    static std::size_t Length(std::string_view text);
    /// Removes the last code point; false when the text is empty.
    static bool PopBack(std::string& text);
    /// The first `count` code points.
    static std::string Prefix(std::string_view text, std::size_t count);
};

}  // namespace engine
