/*
 * Draws 16 random bytes, overwrites six of their bits with fixed marks, and spells the result as
 * hex text.
 */
#include "engine/platform/Guid.h"

#include "engine/platform/SystemRandom.h"

#include <array>
#include <cstdint>

namespace engine {

std::string Guid::NewGuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (!SystemRandom::Fill(bytes))
        return {};
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    // Keeps the low six random bits: 0xF5 becomes 0xB5.
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each byte gives two digits, so the groups run 8-4-4-4-12, 36 characters with the
        // hyphens.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

}  // namespace engine
