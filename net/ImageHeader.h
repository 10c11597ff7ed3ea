#pragma once
// ImageHeader: the pixel size an encoded image declares, read from its header alone, so a download
// can be refused before any decoder allocates for it. Knows PNG, GIF (the first frame too), JPEG and
// BMP; anything else has no size.

#include <cstdint>
#include <optional>
#include <span>

namespace Zanth::Net {

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The declared size, or nothing when the bytes are not one of the known formats or are cut short.
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes);

}  // namespace Zanth::Net
