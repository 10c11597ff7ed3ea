// ringblade-icon-raster ICON.svg OUT_DIR NAME SIZE...: renders the game's icon into the PNG sizes of
// the icon theme, as OUT_DIR/<size>x<size>/apps/NAME.png, with the same rasteriser the game draws its
// art with.

#include "engine/render/SvgDocument.h"

#include <SDL_image.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool RenderSize(const engine::SvgDocument& icon, const std::filesystem::path& outDir, const std::string& name,
                const std::string& sizeText) {
    int size = 0;
    const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
    // The whole text must be a number: "64px" leaves characters over and is refused, as are 0 and
    // 2048.
    if (ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 || size > 1024) {
        std::fprintf(stderr, "ringblade-icon-raster: bad size %s\n", sizeText.c_str());
        return false;
    }
    const std::filesystem::path folder = outDir / (sizeText + "x" + sizeText) / "apps";
    // The error_code form does not throw on a file system error, so a folder that cannot be made
    // shows up below as a failed save.
    std::error_code fsError;
    std::filesystem::create_directories(folder, fsError);
    const engine::SurfacePtr pixels = icon.Rasterize(size, size);
    const std::string file = (folder / (name + ".png")).string();
    // A null result from Rasterize is tested first, so IMG_SavePNG is not called with it.
    if (!pixels || IMG_SavePNG(pixels.get(), file.c_str()) != 0) {
        std::fprintf(stderr, "ringblade-icon-raster: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: ringblade-icon-raster ICON.svg OUT_DIR NAME SIZE...\n", stderr);
        return 2;
    }
    const auto icon = engine::SvgDocument::Load(argv[1]);
    if (!icon)
        return 1;
    // The icon is loaded once and rasterised again for each size. The first size that fails ends
    // the run with 1, and PNGs already saved stay.
    for (int i = 4; i < argc; ++i) {
        if (!RenderSize(*icon, argv[2], argv[3], argv[i]))
            return 1;
    }
    return 0;
}
