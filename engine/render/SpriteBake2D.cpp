#include "engine/render/SpriteBake2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera2D.h"
#include "engine/render/OutlinedRect2D.h"
#include "engine/render/PlanarPose.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

Uint8 BakeChannel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

struct Baked {
    SpriteRenderer* sprite = nullptr;  // a sprite or
    OutlinedRect2D* rect = nullptr;    // a rectangle
    int order = 0;
    std::size_t index = 0;  // gathering order: creation order among equal sorting orders
};

glm::vec4 Channels(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void SpriteBake2D::AddRoot(GameObject& root) {
    roots_.emplace_back(&root);
}

bool SpriteBake2D::Bake(Renderer& renderer, const Camera2D& camera) {
    std::vector<Baked> sprites;
    glm::vec2 lo{std::numeric_limits<float>::max()};
    glm::vec2 hi{std::numeric_limits<float>::lowest()};
    for (const WeakRef<GameObject>& ref : roots_) {
        GameObject* root = ref.Get();
        if (!root)
            continue;
        for (SpriteRenderer* s : root->GetComponentsInChildren<SpriteRenderer>()) {
            if (!s->enabled() || !s->sprite || s->color.a <= 0.0f)
                continue;
            // The box of the sprite turned by its rotation, about its pivot.
            const PlanarPose pose = PlanarPose::From(s->transform().rotation(), s->transform().lossyScale());
            const glm::vec2 size = s->worldSize();
            const glm::vec2 pivot = s->sprite->pivot();
            const glm::vec3 at = s->transform().position();
            const float rad = glm::radians(pose.angle);
            const float c = std::cos(rad);
            const float sn = std::sin(rad);
            for (const glm::vec2 corner :
                 {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(1, 1)}) {
                const glm::vec2 local = (corner - pivot) * size;
                const glm::vec2 world{at.x + local.x * c - local.y * sn, at.y + local.x * sn + local.y * c};
                lo = glm::min(lo, world);
                hi = glm::max(hi, world);
            }
            sprites.push_back({s, nullptr, s->sortingOrder, sprites.size()});
        }
        for (OutlinedRect2D* r : root->GetComponentsInChildren<OutlinedRect2D>()) {
            if (!r->enabled() || (r->fillColor.a <= 0.0f && r->outlineColor.a <= 0.0f))
                continue;
            const glm::vec2 at(r->transform().position());
            const glm::vec2 half = r->worldSize() * 0.5f;
            lo = glm::min(lo, at - half);
            hi = glm::max(hi, at + half);
            sprites.push_back({nullptr, r, r->sortingOrder, sprites.size()});
        }
    }
    if (sprites.empty() || hi.x <= lo.x || hi.y <= lo.y)
        return false;

    // The camera's own resolution, unless the image would be too large for one texture.
    const glm::vec2 extent = hi - lo;
    float ppu = camera.pixelsPerUnit();
    const float longest = std::max(extent.x, extent.y) * ppu;
    if (longest > static_cast<float>(maxSide))
        ppu *= static_cast<float>(maxSide) / longest;
    const glm::ivec2 size{std::max(1, static_cast<int>(std::ceil(extent.x * ppu))),
                          std::max(1, static_cast<int>(std::ceil(extent.y * ppu)))};
    // Whole pixels: the image spans a little more than the sprites, so it maps onto the world exactly.
    hi = lo + glm::vec2(size) / ppu;
    SDL_Texture* target = renderer.MakeOwnedTarget(*this, size);
    if (!target)
        return false;

    SDL_Renderer* sdl = renderer.sdl();
    SDL_Texture* previous = SDL_GetRenderTarget(sdl);
    if (SDL_SetRenderTarget(sdl, target) != 0) {
        Log::Error("cannot draw into the baked image: {}", SDL_GetError());
        return false;
    }
    // Over the background colour, as the sprites are seen: the image is then opaque throughout.
    const Color bg = camera.backgroundColor;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, BakeChannel(bg.r), BakeChannel(bg.g), BakeChannel(bg.b), 255);
    SDL_RenderClear(sdl);
    std::sort(sprites.begin(), sprites.end(), [](const Baked& a, const Baked& b) {
        return a.order != b.order ? a.order < b.order : a.index < b.index;
    });
    const glm::vec2 view(size);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (const Baked& b : sprites) {
        const Component& item = b.sprite ? static_cast<const Component&>(*b.sprite) : *b.rect;
        const glm::vec3 p = item.transform().position();
        const glm::vec2 at{(p.x - lo.x) * ppu, (hi.y - p.y) * ppu};
        if (b.rect) {
            b.rect->DrawAround(renderer, at, ppu, view);
            continue;
        }
        QuadDraw quad;
        if (b.sprite->MakeQuad(at, ppu, view, quad))
            renderer.DrawSprite(*b.sprite->sprite, quad);
    }
    SDL_SetRenderTarget(sdl, previous);
    // Painted over the background colour, the image is opaque throughout: drawn unblended, nothing
    // under it is read (a software GL is no faster for it, the other renderers are).
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(target, SDL_ScaleModeLinear);
    nearest_ = false;

    held_.clear();
    heldRects_.clear();
    for (const Baked& b : sprites) {
        if (b.rect) {
            heldRects_.push_back({b.rect, StateOf(b.rect)});
            b.rect->SetEnabled(false);
            continue;
        }
        b.sprite->SetEnabled(false);
        held_.emplace_back(b.sprite);
    }
    min_ = lo;
    max_ = hi;
    size_ = size;
    ppu_ = ppu;
    return true;
}

SpriteBake2D::RectState SpriteBake2D::StateOf(const OutlinedRect2D* rect) {
    RectState state;
    if (!rect || !rect->gameObject().activeInHierarchy())
        return state;
    state.shown = true;
    state.position = rect->transform().position();
    state.size = rect->worldSize();
    state.fill = Channels(rect->fillColor);
    state.outline = Channels(rect->outlineColor);
    state.width = rect->outlineWidth;
    state.inset = rect->outlineInset;
    return state;
}

void SpriteBake2D::HoldersDraw(bool themselves) {
    for (const WeakRef<SpriteRenderer>& ref : held_) {
        if (SpriteRenderer* s = ref.Get())
            s->SetEnabled(themselves);
    }
    for (const HeldRect& h : heldRects_) {
        if (OutlinedRect2D* r = h.rect.Get())
            r->SetEnabled(themselves);
    }
}

void SpriteBake2D::DrawSpritesInstead(bool instead) {
    if (!baked_ || instead == instead_)
        return;
    instead_ = instead;
    if (!stale_)
        HoldersDraw(instead);
}

bool SpriteBake2D::Settled() {
    bool changed = false;
    for (HeldRect& h : heldRects_) {
        const RectState now = StateOf(h.rect.Get());
        if (now != h.state) {
            h.state = now;
            changed = true;
        }
    }
    if (changed) {
        settled_ = 0;
        if (!stale_) {
            stale_ = true;
            HoldersDraw(true);
        }
        return false;
    }
    return !stale_ || ++settled_ >= settleFrames;
}

void SpriteBake2D::Draw(Renderer& renderer, const Camera2D& camera) {
    if (!renderer.drawsPixels() || failed_ || instead_)
        return;
    if (!baked_) {
        baked_ = Bake(renderer, camera);
        failed_ = !baked_;
        if (!baked_)
            return;
    } else if (!heldRects_.empty()) {
        const bool wasStale = stale_;
        const bool settled = Settled();
        if (stale_ && settled) {
            // Made anew from what is shown now: the held draw themselves, so the bake finds them
            // again (and switches them off before their turn in this pass).
            stale_ = false;
            baked_ = Bake(renderer, camera);
            failed_ = !baked_;
            if (!baked_)
                return;
        } else if (wasStale) {
            return;  // the held draw themselves
        }
        // Changed just now: the held were switched on too late for this pass; the old image once more.
    }
    SDL_Texture* texture = renderer.OwnedTarget(*this);
    if (!texture)
        return;
    const glm::vec2 a = camera.WorldToScreen(glm::vec3(min_.x, max_.y, 0.0f));
    const glm::vec2 b = camera.WorldToScreen(glm::vec3(max_.x, min_.y, 0.0f));
    QuadDraw quad;
    quad.dst = {a.x, a.y, b.x - a.x, b.y - a.y};
    // Near its own resolution the nearest texel is as good as a filtered one and cheaper to fetch.
    const float scale = camera.pixelsPerUnit() / ppu_;
    const bool nearest = std::abs(scale - 1.0f) <= nearestWithin;
    // Changed only when it changes: a renderer may apply it at once, to draws still queued.
    if (nearest != nearest_) {
        SDL_SetTextureScaleMode(texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        nearest_ = nearest;
    }
    renderer.DrawTexture(TextureView{texture, size_}, quad);
}

}  // namespace engine
