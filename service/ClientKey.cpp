/*
 * Turns a peer's textual address into the string its limits are counted under: the text is tried
 * as IPv4, then as IPv6, and otherwise returned as it came.
 */
#include "service/ClientKey.h"

#include <arpa/inet.h>
#include <fmt/format.h>

#include <array>
#include <cstring>

namespace service {

std::string ClientKey::Of(std::string_view address) {
    std::string text(address);
    // A scoped address ("fe80::1%eth0") keys on its address part.
    if (const auto percent = text.find('%'); percent != std::string::npos)
        text.resize(percent);
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1)
        return text;
    std::array<unsigned char, 16> v6{};
    if (inet_pton(AF_INET6, text.c_str(), v6.data()) != 1)
        return std::string(address);
    constexpr std::array<unsigned char, 12> kMappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (std::memcmp(v6.data(), kMappedPrefix.data(), kMappedPrefix.size()) == 0)
        return fmt::format("{}.{}.{}.{}", v6[12], v6[13], v6[14], v6[15]);
    // Joins two bytes, high one first, into a 16-bit group: 0x20 and 0x01 give 0x2001. Groups 0 to
    // 3 are the 64 prefix bits.
    const auto group = [&](int i) { return (v6[2 * i] << 8) | v6[2 * i + 1]; };
    return fmt::format("{:x}:{:x}:{:x}:{:x}::/64", group(0), group(1), group(2), group(3));
}

}  // namespace service
