#pragma once
// TextCache: textures of drawn text for one SDL renderer, keyed by text, pixel size, wrap width and
// alignment. Textures are white; callers tint them with the texture colour, so colour changes and
// fades cost nothing. Texts not drawn for a couple of seconds are released (counters and clocks change
// their text often). Fonts are found through fontconfig on first use.

#include "engine/render/FontChain.h"
#include "engine/render/SdlHandles.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The texture of `text` in `style`; nullptr for empty text or when no font works.
    const TextureView* Get(std::string_view text, const TextStyle& style);
    /// The size Get would give, without making a texture.
    glm::ivec2 Measure(std::string_view text, const TextStyle& style);

    void EndFrame();
    std::size_t textureCount() const { return items_.size(); }

    static constexpr std::uint64_t kIdleFrames = 120;

  private:
    struct Item {
        TexturePtr texture;
        TextureView view;
        std::uint64_t lastUsed = 0;
    };
    TextRasterizer* Rasterizer();

    SDL_Renderer* renderer_;
    std::unique_ptr<FontChain> fonts_;
    std::unique_ptr<TextRasterizer> rasterizer_;
    std::unordered_map<std::string, Item> items_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
