/*
 * Runs the frame on an SDL renderer and passes its pixels to the window or to a caller. The
 * factories pick a backend and build the sprite and text caches on its SDL renderer, or on null
 * when there is none. DrawFrame is the shared path: OnRender runs it and presents the result,
 * Capture runs it and reads the result back. While it runs, camera_, the clip stack and the reused
 * draw lists hold the state of that frame, so drawing code called from it must not start another
 * frame through DrawFrame or Capture.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DarknessOverlay.h"
#include "engine/render/IScreenLayer.h"
#include "engine/render/ParticleSystem2D.h"
#include "engine/render/Renderable2D.h"

#include <SDL_image.h>

#include <algorithm>

namespace engine {
namespace {
constexpr Color kNoCameraBackground{0.05f, 0.05f, 0.07f, 1.0f};

// Clamps before scaling, so colours outside 0 to 1 saturate instead of wrapping in the byte.
// Adding 0.5 rounds to nearest: 0.05 gives 12.75, then 13.25, stored as 13.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Renderer::Renderer(Key, Scene& scene, Backend backend, glm::ivec2 size)
    : scene_(scene), backend_(backend), nullSize_(size) {}

Renderer::~Renderer() {
    // Textures belong to the SDL renderer and go first.
    generated_.clear();
    texts_.reset();
    sprites_.reset();
    renderer_.reset();
}

std::unique_ptr<Renderer> Renderer::CreateNull(Scene& scene, glm::ivec2 size) {
    // Each side is at least one pixel, so cameras never get an empty viewport from this backend.
    // Key has a private constructor: make_unique can reach the public Renderer constructor, but
    // outside callers cannot make the argument it needs.
    auto r = std::make_unique<Renderer>(Key{}, scene, Backend::Null, glm::max(size, glm::ivec2(1)));
    r->sprites_ = std::make_unique<SpriteCache>(nullptr);
    r->texts_ = std::make_unique<TextCache>(nullptr);
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(Scene& scene, SDL_Window* window, bool vsync) {
    // The 1x1 size is only what outputSize() falls back on when SDL cannot report a usable one.
    auto r = std::make_unique<Renderer>(Key{}, scene, Backend::Window, glm::ivec2(1));
    const Uint32 flags =
        SDL_RENDERER_ACCELERATED | (vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    r->renderer_.reset(SDL_CreateRenderer(window, -1, flags));
    if (!r->renderer_) {
        Log::Warning("no hardware renderer ({}); drawing in software", SDL_GetError());
        r->renderer_.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    }
    if (!r->renderer_) {
        Log::Error("cannot create a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r->renderer_.get(), &info) == 0)
        Log::Info("renderer: {}", info.name);
    r->sprites_ = std::make_unique<SpriteCache>(r->renderer_.get());
    r->texts_ = std::make_unique<TextCache>(r->renderer_.get());
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(Scene& scene, glm::ivec2 size) {
    auto r = std::make_unique<Renderer>(Key{}, scene, Backend::Offscreen, size);
    r->offscreen_.reset(SDL_CreateRGBSurfaceWithFormat(0, std::max(1, size.x), std::max(1, size.y), 32,
                                                       SDL_PIXELFORMAT_ARGB8888));
    // Without a surface renderer_ stays null, so the check below covers both failures. The
    // software renderer draws into this surface, which must outlive it: the destructor resets
    // renderer_ while offscreen_ is still held.
    if (r->offscreen_)
        r->renderer_.reset(SDL_CreateSoftwareRenderer(r->offscreen_.get()));
    if (!r->renderer_) {
        Log::Error("cannot create the offscreen renderer: {}", SDL_GetError());
        return nullptr;
    }
    r->sprites_ = std::make_unique<SpriteCache>(r->renderer_.get());
    r->texts_ = std::make_unique<TextCache>(r->renderer_.get());
    return r;
}

glm::ivec2 Renderer::outputSize() const {
    if (!renderer_)
        return nullSize_;
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0)
        return nullSize_;
    return {w, h};
}

// Layers are kept as plain pointers and not owned, so a layer must be removed before it is
// destroyed. Adding one twice leaves it at its first place; layers are drawn in the order they
// were added.
void Renderer::AddScreenLayer(IScreenLayer& layer) {
    if (std::find(layers_.begin(), layers_.end(), &layer) == layers_.end())
        layers_.push_back(&layer);
}

void Renderer::RemoveScreenLayer(IScreenLayer& layer) {
    std::erase(layers_, &layer);
}

Camera2D* Renderer::FindCamera() const {
    return Camera2D::FirstOf(scene_);
}

void Renderer::OnRender() {
    // Offscreen frames are only ever seen through Capture(), which draws them itself.
    if (backend_ != Backend::Window) {
        // DrawFrame, which sets the viewport for a drawn frame, does not run on this path.
        if (Camera2D* cam = FindCamera())
            cam->SetViewportSize(glm::vec2(outputSize()));
        return;
    }
    DrawFrame();
    if (backend_ == Backend::Window)
        SDL_RenderPresent(renderer_.get());
    sprites_->EndFrame();
    texts_->EndFrame();
}

void Renderer::DrawFrame() {
    if (!renderer_)
        return;
    // Clips left over from an unbalanced PushClip must not cut into this frame; the same reset
    // follows the layers below.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    camera_ = FindCamera();
    const Color bg = camera_ ? camera_->backgroundColor : kNoCameraBackground;
    SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
    // The background's own alpha is ignored: the frame starts opaque.
    SDL_SetRenderDrawColor(renderer_.get(), Channel(bg.r), Channel(bg.g), Channel(bg.b), 255);
    SDL_RenderClear(renderer_.get());
    if (camera_) {
        // Set before the world is drawn, so the camera's mapping matches the current output size
        // even just after a resize.
        camera_->SetViewportSize(glm::vec2(outputSize()));
        DrawWorld(*camera_);
    }
    // A layer may add or remove layers while drawing: walk a copy (kept, so no allocation per frame).
    layerScratch_.assign(layers_.begin(), layers_.end());
    // The copy fixes the set for this frame: a layer added meanwhile waits for the next one, and a
    // layer removed meanwhile is still called, so it must stay alive until the loop ends.
    for (IScreenLayer* layer : layerScratch_)
        layer->DrawScreen(*this);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_.get(), nullptr);
    camera_ = nullptr;
    // Textures of owners that are gone go with them.
    std::erase_if(owned_, [](const auto& entry) { return !entry.first; });
}

// Finds the owner's entry by weak reference and swaps the new texture in, or appends an entry.
// Replacing destroys the previous texture, so a pointer from an earlier call must not be used
// afterwards. If creation fails, the old texture stays in place.
SDL_Texture* Renderer::MakeOwnedTarget(const Component& owner, glm::ivec2 size) {
    if (!renderer_ || size.x <= 0 || size.y <= 0)
        return nullptr;
    TexturePtr texture(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         size.x, size.y));
    if (!texture) {
        Log::Error("cannot make a {}x{} render target: {}", size.x, size.y, SDL_GetError());
        return nullptr;
    }
    // Taken before the move below, which empties the handle but leaves the texture itself where it
    // is.
    SDL_Texture* raw = texture.get();
    const WeakRef<Component> ref(const_cast<Component*>(&owner));
    for (auto& entry : owned_) {
        if (entry.first == ref) {
            entry.second = std::move(texture);
            return raw;
        }
    }
    owned_.emplace_back(ref, std::move(texture));
    return raw;
}

SDL_Texture* Renderer::OwnedTarget(const Component& owner) const {
    const WeakRef<Component> ref(const_cast<Component*>(&owner));
    for (const auto& entry : owned_) {
        if (entry.first == ref)
            return entry.second.get();
    }
    return nullptr;
}

template <typename T>
void Renderer::CollectDrawList(const ComponentList<T>& kept) {
    // Sorted by order, then by place in the kept list (creation order): a plain sort gives the order a
    // stable one would, without its scratch allocation.
    drawList_.clear();
    const auto& items = kept.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Entries in the kept list can be null; the index still counts them, which does not
        // disturb the relative order.
        T* item = items[i];
        if (item && item->enabled() && Scene::IsLive(*item))
            drawList_.push_back({item->sortingOrder, static_cast<std::uint32_t>(i), item});
    }
    // No two entries share an index, so the order is total. Sorting orders 5, 0, 5 at places 0, 1,
    // 2 are drawn as places 1, 0, 2.
    std::sort(drawList_.begin(), drawList_.end(), [](const DrawEntry& a, const DrawEntry& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
}

// Runs three passes, each painting over the one before. The sprite and particle passes share
// drawList_, so the first must be finished before the second collects. Entries hold untyped
// pointers, and each loop must cast back to the very type it collected.
void Renderer::DrawWorld(Camera2D& camera) {
    CollectDrawList(scene_.Kept<Renderable2D>());
    for (const DrawEntry& e : drawList_) {
        // One drawn earlier in the pass may switch others off (a bake taking over its sprites).
        auto* item = static_cast<Renderable2D*>(e.item);
        if (item->enabled())
            item->Draw(*this, camera);
    }

    for (DarknessOverlay* d : scene_.Kept<DarknessOverlay>().items()) {
        if (d && d->enabled() && Scene::IsLive(*d))
            d->Draw(*this, camera);
    }

    CollectDrawList(scene_.Kept<ParticleSystem2D>());
    for (const DrawEntry& e : drawList_)
        static_cast<ParticleSystem2D*>(e.item)->Draw(*this, camera);
}

// Draws first because the back buffer need not keep its contents once a frame has been presented.
// The pixels are read before anything else can draw over them.
SurfacePtr Renderer::Capture() {
    if (!renderer_)
        return nullptr;
    DrawFrame();
    const glm::ivec2 size = outputSize();
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out)
        return nullptr;
    if (SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) !=
        0) {
        Log::Error("cannot read the frame back: {}", SDL_GetError());
        return nullptr;
    }
    // The back buffer may carry any alpha; a screenshot is opaque.
    for (int y = 0; y < out->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width
        // times four.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out->pitch);
        for (int x = 0; x < out->w; ++x)
            row[x] |= 0xFF000000u;
    }
    return out;
}

bool Renderer::SaveScreenshot(const std::filesystem::path& file) {
    if (!renderer_) {
        Log::Error("cannot save the screenshot {}: nothing is drawn", file.string());
        return false;
    }
    SurfacePtr pixels = Capture();
    // IMG_SavePNG returns 0 on success. The null test comes first, so a failed capture is reported
    // here without trying to write.
    if (!pixels || IMG_SavePNG(pixels.get(), file.c_str()) != 0) {
        Log::Error("cannot save the screenshot {}: {}", file.string(), SDL_GetError());
        return false;
    }
    Log::Info("saved the screenshot {}", file.string());
    return true;
}

}  // namespace engine
