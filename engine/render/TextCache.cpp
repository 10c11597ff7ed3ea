/*
 * Turns text into SDL textures once and hands the same texture back on later frames. Get looks up
 * a key made of style and text, rasterizes on a miss and stamps the entry with the current frame
 * number; EndFrame drops entries left unstamped too long, then advances that number. The font
 * chain and rasterizer are created together when first needed.
 */
#include "engine/render/TextCache.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {
namespace {
// The text goes last, so a '|' inside it cannot be mistaken for a separator. Alignment and spacing
// count in hundredths: 0.501 and 0.5 share one texture.
std::string KeyOf(std::string_view text, const TextStyle& s) {
    return fmt::format("{}|{}|{}|{}|{}", s.pixelSize, s.wrapWidth, std::lround(s.align * 100.0f),
                       std::lround(s.lineSpacing * 100.0f), text);
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextCache::~TextCache() {
    items_.clear();
    // The rasterizer holds a reference to the font chain, so it goes first.
    rasterizer_.reset();
    fonts_.reset();
}

TextRasterizer* TextCache::Rasterizer() {
    if (!fonts_) {
        fonts_ = std::make_unique<FontChain>();
        rasterizer_ = std::make_unique<TextRasterizer>(*fonts_);
    }
    return rasterizer_.get();
}

glm::ivec2 TextCache::Measure(std::string_view text, const TextStyle& style) {
    if (text.empty())
        return {0, 0};
    return Rasterizer()->Measure(text, style);
}

const TextureView* TextCache::Get(std::string_view text, const TextStyle& style) {
    if (!renderer_ || text.empty())
        return nullptr;
    auto [it, added] = items_.try_emplace(KeyOf(text, style));
    Item& item = it->second;
    item.lastUsed = frame_;
    // A failed render stays as an entry without a texture, so text requested each frame is not
    // rasterized again each time.
    if (added) {
        SurfacePtr surface = Rasterizer()->Render(text, style);
        if (surface)
            item.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
        if (item.texture) {
            SDL_SetTextureBlendMode(item.texture.get(), SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(item.texture.get(), SDL_ScaleModeLinear);
            item.view = TextureView{item.texture.get(), {surface->w, surface->h}};
        }
    }
    return item.texture ? &item.view : nullptr;
}

void TextCache::EndFrame() {
    for (auto it = items_.begin(); it != items_.end();) {
        // An entry last used in frame 10 survives the end of frame 130 and is erased at the end of
        // frame 131.
        if (frame_ - it->second.lastUsed > kIdleFrames) {
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

}  // namespace engine
