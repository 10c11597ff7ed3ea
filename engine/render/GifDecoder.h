#pragma once
// GifDecoder: turns the bytes of a GIF file into its frames, fully composited on the logical screen
// (disposal methods and transparency applied), as straight-alpha ARGB8888 pixels. It is pure and
// thread-safe, so it runs on workers; turning frames into textures is the caller's business.
// Callers may rely on: bytes from anywhere (downloads included) are safe to hand in. A file is refused,
// with the reason in `error`, when it is not a GIF, is cut short, has no frame, draws a frame outside
// its logical screen, or is beyond the limits (input size, screen side and area, frame count, decoded
// size); nothing is allocated for a refused file beyond what the limits allow.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct GifFrame {
    /// width * height pixels, row by row from the top, 0xAARRGGBB.
    std::vector<std::uint32_t> pixels;
    /// The file's own delay for this frame, in milliseconds (0 when it names none).
    int delayMs = 0;
};

struct GifAnimation {
    int width = 0;
    int height = 0;
    std::vector<GifFrame> frames;

    std::size_t FrameCount() const { return frames.size(); }
    std::size_t DecodedBytes() const {
        return frames.size() * static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

struct GifLimits {
    std::size_t maxInputBytes = std::size_t{8} << 20;
    int maxSide = 2048;
    std::int64_t maxScreenPixels = std::int64_t{2048} * 1024;
    int maxFrames = 600;
    std::size_t maxDecodedBytes = std::size_t{64} << 20;
};

struct GifDecodeResult {
    std::shared_ptr<const GifAnimation> animation;  // null when refused
    std::string error;                              // why it was refused
};

class GifDecoder {
  public:
    static GifDecodeResult Decode(std::span<const std::uint8_t> bytes, const GifLimits& limits = {});
};

}  // namespace engine
