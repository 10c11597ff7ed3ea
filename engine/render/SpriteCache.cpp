/*
 * Makes SDL textures from sprites on demand, keyed by sprite id and size rung. Get picks the rung,
 * finds or adds the entry and stamps it with the current frame; Fill makes or refreshes its
 * texture and keeps the byte total in step. EndFrame drops entries by idle time, then by budget,
 * and advances the counter the stamps are compared with. The view Get returns points into its
 * entry and must not be used once that entry is released.
 */
#include "engine/render/SpriteCache.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

SpriteCache::SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0) {
        maxSide_ = std::min({kMaxSide, info.max_texture_width, info.max_texture_height});
    }
}

int SpriteCache::Bucket(float pixels, int maxSide) {
    int rung = 16;
    for (int k = 1; rung < pixels && rung < maxSide; ++k) {
        // Worked out from k, not from the previous rung, so rounding does not build up: 16, 23,
        // 32, 45, 64. A draw of 40 pixels gets 45.
        rung = static_cast<int>(std::lround(16.0 * std::pow(2.0, k / 2.0)));
    }
    return std::min(rung, maxSide);
}

glm::ivec2 SpriteCache::RasterSize(glm::vec2 intrinsic, int bucket) {
    // The 1 keeps an empty size from dividing by zero. A 200 x 50 image at bucket 64 scales by
    // 0.32 to 64 x 16.
    const float longer = std::max({intrinsic.x, intrinsic.y, 1.0f});
    const float scale = static_cast<float>(bucket) / longer;
    return {std::max(1, static_cast<int>(std::lround(intrinsic.x * scale))),
            std::max(1, static_cast<int>(std::lround(intrinsic.y * scale)))};
}

const TextureView* SpriteCache::Get(const Sprite& sprite, glm::vec2 drawPixels) {
    if (!renderer_)
        return nullptr;
    const int bucket = sprite.isVector() ? Bucket(std::max(drawPixels.x, drawPixels.y), maxSide_) : 0;
    auto [it, added] = items_.try_emplace(Key{sprite.id(), bucket});
    Item& item = it->second;
    item.lastUsed = frame_;
    // An entry whose Fill failed has no texture and so is never stale: it is neither tried nor
    // logged again while it stays in the map.
    const bool stale = !sprite.isVector() && item.texture && item.version != sprite.version();
    if (added || stale) {
        if (!Fill(item, sprite, bucket))
            return nullptr;
    }
    return item.texture ? &item.view : nullptr;
}

bool SpriteCache::Fill(Item& item, const Sprite& sprite, int bucket) {
    // Taken off before anything can fail, so an early return leaves the total matching the
    // textures held.
    bytes_ -= item.bytes;
    item.bytes = 0;
    SurfacePtr rasterised;
    SDL_Surface* pixels = sprite.surface();
    if (sprite.isVector()) {
        const glm::ivec2 size = RasterSize(sprite.pixelSize(), bucket);
        rasterised = sprite.svg()->Rasterize(size.x, size.y);
        pixels = rasterised.get();
    }
    if (!pixels) {
        item.texture.reset();
        return false;
    }
    if (item.texture && item.view.size == glm::ivec2(pixels->w, pixels->h)) {
        SDL_UpdateTexture(item.texture.get(), nullptr, pixels->pixels, pixels->pitch);
    } else {
        item.texture.reset(SDL_CreateTextureFromSurface(renderer_, pixels));
    }
    if (!item.texture) {
        Log::Error("cannot make a texture for the sprite {}: {}", sprite.name(), SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(item.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(item.texture.get(), SDL_ScaleModeLinear);
    item.view = TextureView{item.texture.get(), {pixels->w, pixels->h}};
    item.version = sprite.version();
    // Counted at four bytes a pixel: 64 x 16 adds 4096.
    item.bytes = static_cast<std::size_t>(pixels->w) * static_cast<std::size_t>(pixels->h) * 4;
    bytes_ += item.bytes;
    return true;
}

void SpriteCache::Release(std::unordered_map<Key, Item, KeyHash>::iterator it) {
    bytes_ -= it->second.bytes;
    items_.erase(it);
}

void SpriteCache::EndFrame() {
    for (auto it = items_.begin(); it != items_.end();) {
        // Release erases the entry and with it the iterator, so the next one is fetched first.
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > kIdleFrames)
            Release(it);
        it = next;
    }
    if (bytes_ > kBudgetBytes) {
        std::vector<std::pair<std::uint64_t, Key>> byAge;
        for (const auto& [key, item] : items_) {
            // Entries drawn in this frame are spared even if the total then stays over budget.
            if (item.lastUsed != frame_)
                byAge.emplace_back(item.lastUsed, key);
        }
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : byAge) {
            if (bytes_ <= kBudgetBytes)
                break;
            Release(items_.find(entry.second));
        }
    }
    // Last, since the test above relies on this frame's stamps equalling frame_.
    ++frame_;
}

void SpriteCache::Clear() {
    items_.clear();
    bytes_ = 0;
}

}  // namespace engine
