#pragma once
// Sprite: an image and how it maps onto the world: its pixel size, pixels per world unit and pivot.
// Vector sprites (SVG) are rasterised by the renderer's SpriteCache at the size they are drawn;
// raster sprites (PNG files, pixels in memory) keep one surface whose edits reach the screen after
// MarkPixelsChanged(). Sprites are shared (shared_ptr) and never depend on a renderer, so headless
// runs can load them.

#include "engine/render/SdlHandles.h"
#include "engine/render/SvgDocument.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace engine {

class Sprite {
  public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    /// An .svg file (vector) or a raster image file (.png and what SDL_image reads). Nothing, with an
    /// error log, when the file is missing or broken.
    static std::shared_ptr<Sprite> Load(const std::filesystem::path& file,
                                        float pixelsPerUnit = kDefaultPixelsPerUnit,
                                        glm::vec2 pivot = {0.5f, 0.5f});
    /// An encoded raster image in memory (a downloaded PNG, JPEG...). Nothing, with an error log,
    /// when the bytes are not an image SDL_image reads.
    static std::shared_ptr<Sprite> FromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                             float pixelsPerUnit = kDefaultPixelsPerUnit);
    /// Pixels in memory (downloads, decoded animation frames, paintable surfaces). The surface is
    /// converted to ARGB8888 with straight alpha.
    static std::shared_ptr<Sprite> FromSurface(SurfacePtr surface, std::string name,
                                               float pixelsPerUnit = kDefaultPixelsPerUnit,
                                               glm::vec2 pivot = {0.5f, 0.5f});

    struct Key {
      private:
        friend class Sprite;
        Key() = default;
    };
    Sprite(Key, std::string name, std::shared_ptr<const SvgDocument> svg, SurfacePtr pixels,
           glm::vec2 pixelSize, float pixelsPerUnit, glm::vec2 pivot);

    /// Unique for the process; the texture caches key on it.
    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    glm::vec2 pixelSize() const { return pixelSize_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    void SetPixelsPerUnit(float ppu);
    /// Size in world units at scale 1.
    glm::vec2 worldSize() const { return pixelSize_ / pixelsPerUnit_; }
    /// Pivot in the image: (0, 0) bottom-left, (1, 1) top-right.
    glm::vec2 pivot() const { return pivot_; }
    void SetPivot(glm::vec2 pivot) { pivot_ = pivot; }

    bool isVector() const { return svg_ != nullptr; }
    const SvgDocument* svg() const { return svg_.get(); }
    /// The raster pixels (ARGB8888), null for vector sprites.
    SDL_Surface* surface() const { return pixels_.get(); }
    /// Call after editing surface(): textures made from it are refreshed at their next draw.
    void MarkPixelsChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

  private:
    std::uint64_t id_;
    std::string name_;
    std::shared_ptr<const SvgDocument> svg_;
    SurfacePtr pixels_;
    glm::vec2 pixelSize_;
    float pixelsPerUnit_;
    glm::vec2 pivot_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
