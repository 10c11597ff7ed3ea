#pragma once
// GifWriter: small GIF files for tests, written through giflib. Frames give their own rectangle,
// palette indices (row by row, in the order written), disposal, transparent index and delay; the
// offsets of the header fields let a test damage a good file in one place.

#include <gif_lib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace testsupport {

struct GifFrameSpec {
    int left = 0, top = 0, width = 1, height = 1;
    std::vector<std::uint8_t> indices;  // width * height
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    int delayCs = 0;
    bool interlace = false;
};

struct WrittenGif {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> frameOffsets;  // where each image descriptor (0x2C) starts
};

inline WrittenGif WriteGif(int width, int height, std::vector<GifColorType> palette,
                           const std::vector<GifFrameSpec>& frames) {
    while (palette.size() < 2 || (palette.size() & (palette.size() - 1)) != 0)
        palette.push_back({0, 0, 0});
    WrittenGif out;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &out.bytes,
        [](GifFileType* g, const GifByteType* data, int length) {
            auto* sink = static_cast<std::vector<std::uint8_t>*>(g->UserData);
            sink->insert(sink->end(), data, data + length);
            return length;
        },
        &error);
    if (!gif)
        throw std::runtime_error("EGifOpen failed");
    EGifSetGifVersion(gif, true);
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(palette.size()), palette.data());
    EGifPutScreenDesc(gif, width, height, 8, 0, map);
    GifFreeMapObject(map);
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, f.delayCs, f.transparent};
        GifByteType block[4];
        EGifGCBToExtension(&gcb, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
        out.frameOffsets.push_back(out.bytes.size());
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        std::vector<GifPixelType> line(static_cast<std::size_t>(f.width));
        for (int y = 0; y < f.height; ++y) {
            for (int x = 0; x < f.width; ++x)
                line[static_cast<std::size_t>(x)] =
                    f.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
                              static_cast<std::size_t>(x)];
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    return out;
}

inline void PutLittle16(std::vector<std::uint8_t>& bytes, std::size_t at, int value) {
    bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

}  // namespace testsupport
