/*
 * Builds sprites from files, encoded bytes or surfaces. An SVG file yields a sprite with a
 * document and no pixels, while the raster routes end in FromSurface, which gives the constructor
 * an ARGB8888 surface. A failed load returns null, so callers must check the result.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Log.h"

#include <SDL_image.h>

#include <atomic>
#include <cctype>
#include <limits>

namespace engine {
namespace {
// Atomic, so sprites built on different threads still get distinct ids.
std::atomic<std::uint64_t> gNextSpriteId{1};

bool IsSvg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}
}  // namespace

Sprite::Sprite(Key, std::string name, std::shared_ptr<const SvgDocument> svg, SurfacePtr pixels,
               glm::vec2 pixelSize, float pixelsPerUnit, glm::vec2 pivot)
    : id_(gNextSpriteId++),
      name_(std::move(name)),
      svg_(std::move(svg)),
      pixels_(std::move(pixels)),
      pixelSize_(pixelSize),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit),
      pivot_(pivot) {}

void Sprite::SetPixelsPerUnit(float ppu) {
    // Zero and negative values are ignored because worldSize() divides by this; the constructor
    // falls back to the default instead.
    if (ppu > 0)
        pixelsPerUnit_ = ppu;
}

std::shared_ptr<Sprite> Sprite::Load(const std::filesystem::path& file, float pixelsPerUnit,
                                     glm::vec2 pivot) {
    if (IsSvg(file)) {
        std::shared_ptr<const SvgDocument> svg = SvgDocument::Load(file);
        if (!svg)
            return nullptr;
        // Read before svg is moved into the sprite, which leaves it null.
        const glm::vec2 size = svg->intrinsicSize();
        return std::make_shared<Sprite>(Key{}, file.stem().string(), std::move(svg), nullptr, size,
                                        pixelsPerUnit, pivot);
    }
    SurfacePtr loaded(IMG_Load(file.c_str()));
    if (!loaded) {
        Log::Error("cannot read the image {}: {}", file.string(), IMG_GetError());
        return nullptr;
    }
    return FromSurface(std::move(loaded), file.stem().string(), pixelsPerUnit, pivot);
}

std::shared_ptr<Sprite> Sprite::FromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                          float pixelsPerUnit) {
    // SDL takes the length as an int, so a larger span would not survive the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::Error("cannot read the image {}: no usable bytes", name);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the source, even when decoding fails. Decoding ends here, so the
    // bytes need only live through this call.
    SurfacePtr loaded(source ? IMG_Load_RW(source, 1) : nullptr);
    if (!loaded) {
        Log::Error("cannot read the image {}: {}", name, IMG_GetError());
        return nullptr;
    }
    return FromSurface(std::move(loaded), std::move(name), pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::FromSurface(SurfacePtr surface, std::string name, float pixelsPerUnit,
                                            glm::vec2 pivot) {
    if (!surface)
        return nullptr;
    // Other formats are converted once, so code reading surface() can rely on 32-bit ARGB pixels.
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        surface.reset(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface) {
            Log::Error("cannot convert the pixels of {}: {}", name, SDL_GetError());
            return nullptr;
        }
    }
    const glm::vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    return std::make_shared<Sprite>(Key{}, std::move(name), nullptr, std::move(surface), size, pixelsPerUnit,
                                    pivot);
}

}  // namespace engine
