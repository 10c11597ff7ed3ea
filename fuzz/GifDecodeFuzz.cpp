// The GIF decoder on any bytes a download can hold: it never crashes, and what it accepts keeps to the
// limits it was given: the screen within its side and area caps, every frame a full screen of pixels,
// no more frames or decoded bytes than allowed.

#include "engine/render/GifDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

void Check(std::span<const std::uint8_t> bytes, const engine::GifLimits& limits) {
    const engine::GifDecodeResult result = engine::GifDecoder::Decode(bytes, limits);
    if (!result.animation) {
        if (result.error.empty())
            std::abort();  // a refusal always says why
        return;
    }
    const engine::GifAnimation& a = *result.animation;
    if (a.width <= 0 || a.height <= 0 || a.width > limits.maxSide || a.height > limits.maxSide ||
        std::int64_t{a.width} * a.height > limits.maxScreenPixels)
        std::abort();
    if (a.frames.empty() || static_cast<int>(a.frames.size()) > limits.maxFrames ||
        a.DecodedBytes() > limits.maxDecodedBytes)
        std::abort();
    for (const engine::GifFrame& frame : a.frames)
        if (frame.pixels.size() != static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height))
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(bytes, {});
    engine::GifLimits tight;
    tight.maxSide = 64;
    tight.maxScreenPixels = 64 * 32;
    tight.maxFrames = 4;
    tight.maxDecodedBytes = 64 * 32 * 4 * 3;
    Check(bytes, tight);
    return 0;
}
