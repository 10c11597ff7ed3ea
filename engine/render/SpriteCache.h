#pragma once
// SpriteCache: textures for sprites on one SDL renderer. Vector sprites are rasterised at the size they
// are drawn, rounded up to a ladder of sizes (steps of sqrt 2) so a zooming camera stays crisp
// without a new rasterisation every frame; raster sprites get one texture, refreshed when their pixels
// change. Textures not drawn for a while, or the oldest ones past a memory budget, are released.

#include "engine/render/SdlHandles.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureView.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer);
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    /// A texture showing `sprite` for a draw of about `drawPixels` output pixels; nullptr when the
    /// sprite cannot be turned into a texture (logged once).
    const TextureView* Get(const Sprite& sprite, glm::vec2 drawPixels);

    /// The smallest rung of the size ladder at or above `pixels`, capped at `maxSide`.
    static int Bucket(float pixels, int maxSide = kMaxSide);
    /// The raster size for a vector image of `intrinsic` size whose longer side becomes `bucket`.
    static glm::ivec2 RasterSize(glm::vec2 intrinsic, int bucket);

    /// Ages entries; called once per rendered frame.
    void EndFrame();
    void Clear();
    std::size_t textureCount() const { return items_.size(); }
    std::size_t bytes() const { return bytes_; }

    static constexpr int kMaxSide = 4096;
    static constexpr std::uint64_t kIdleFrames = 600;
    static constexpr std::size_t kBudgetBytes = std::size_t{384} << 20;

  private:
    struct Key {
        std::uint64_t sprite;
        int bucket;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const noexcept {
            return std::hash<std::uint64_t>{}(k.sprite * 31u + static_cast<std::uint64_t>(k.bucket));
        }
    };
    struct Item {
        TexturePtr texture;
        TextureView view;
        std::uint64_t version = 0;
        std::uint64_t lastUsed = 0;
        std::size_t bytes = 0;
    };

    bool Fill(Item& item, const Sprite& sprite, int bucket);
    void Release(std::unordered_map<Key, Item, KeyHash>::iterator it);

    SDL_Renderer* renderer_;
    int maxSide_ = kMaxSide;
    std::unordered_map<Key, Item, KeyHash> items_;
    std::uint64_t frame_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace engine
