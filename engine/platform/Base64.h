#pragma once
// Base64: the standard alphabet with "=" padding (RFC 4648), as used for enciphered stored values
// Decode refuses characters outside the alphabet and incomplete or wrongly padded input; line breaks
// and spaces between groups are skipped.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
  public:
    static std::string Encode(std::span<const std::uint8_t> data);
    static std::string Encode(std::string_view text);
    /// Nothing for text that is not Base64.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace engine
