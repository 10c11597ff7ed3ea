/*
 * Picks a parser by the leading magic bytes; the parser then reads the size fields at fixed
 * offsets or walks the blocks until it meets them. Each parser checks the length before it reads,
 * so input that ends before the size fields gives nullopt. A returned size is only what the header
 * claims and can be zero or huge.
 */
#include "net/ImageHeader.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace Zanth::Net {
namespace {

// These readers do no bounds check: the caller must have made sure that the bytes exist.
std::uint32_t Big16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at]} << 8) | b[at + 1];
}
std::uint32_t Big32(std::span<const std::uint8_t> b, std::size_t at) {
    return (Big16(b, at) << 16) | Big16(b, at + 2);
}
std::uint32_t Little16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::uint32_t{b[at + 1]} << 8) | b[at];
}
std::uint32_t Little32(std::span<const std::uint8_t> b, std::size_t at) {
    return (Little16(b, at + 2) << 16) | Little16(b, at);
}

bool HasMagic(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> magic) {
    return b.size() >= magic.size() && std::equal(magic.begin(), magic.end(), b.begin());
}

std::optional<ImageSize> Png(std::span<const std::uint8_t> b) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R')
        return std::nullopt;
    return ImageSize{Big32(b, 16), Big32(b, 20)};
}

std::optional<ImageSize> Gif(std::span<const std::uint8_t> b) {
    if (b.size() < 13)
        return std::nullopt;
    ImageSize size{Little16(b, 6), Little16(b, 8)};
    // The decoder sizes its picture by the first frame, which may claim more than the screen.
    std::size_t at = 13;
    // A global colour table of 3 * 2^(n+1) bytes follows when the top bit is set: flags 0xF7 give
    // n = 7, so 768 bytes, and the blocks start at 781.
    if (b[10] & 0x80)
        at += 3u * (1u << ((b[10] & 0x07) + 1));
    while (at < b.size()) {
        if (b[at] == 0x2C) {  // image descriptor
            if (at + 9 > b.size())
                return std::nullopt;
            size.width = std::max(size.width, Little16(b, at + 5));
            size.height = std::max(size.height, Little16(b, at + 7));
            return size;
        }
        if (b[at] != 0x21 || at + 2 >= b.size())  // only extensions may come before it
            return std::nullopt;
        at += 2;
        // Each sub-block is a length byte and that many bytes; a zero length ends the list, and
        // the increment after the loop steps over it. In cut input the position reaches the end or
        // passes it, which stops both loops.
        while (at < b.size() && b[at] != 0)  // data sub-blocks
            at += std::size_t{b[at]} + 1;
        ++at;
    }
    return std::nullopt;
}

std::optional<ImageSize> Jpeg(std::span<const std::uint8_t> b) {
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF)
            return std::nullopt;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size())
                return std::nullopt;
            return ImageSize{Big16(b, at + 7), Big16(b, at + 5)};
        }
        // These markers stand alone with no length field, so reading one here would jump by
        // unrelated bytes.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            at += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        at += 2 + Big16(b, at + 2);
    }
    return std::nullopt;
}

std::optional<ImageSize> Bmp(std::span<const std::uint8_t> b) {
    if (b.size() < 26)
        return std::nullopt;
    const auto width = static_cast<std::int32_t>(Little32(b, 18));
    const auto height = static_cast<std::int32_t>(Little32(b, 22));  // negative: stored top-down
    // INT32_MIN has no positive counterpart, so std::abs on it would be undefined.
    if (width < 0 || height == INT32_MIN)
        return std::nullopt;
    return ImageSize{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(std::abs(height))};
}

}  // namespace

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes) {
    if (HasMagic(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}))
        return Png(bytes);
    if (HasMagic(bytes, {'G', 'I', 'F', '8'}))
        return Gif(bytes);
    if (HasMagic(bytes, {0xFF, 0xD8}))
        return Jpeg(bytes);
    if (HasMagic(bytes, {'B', 'M'}))
        return Bmp(bytes);
    return std::nullopt;
}

}  // namespace Zanth::Net
