// The renderer's drawing calls: textured and plain quads with fills, radial fills, clipping and the
// generated textures (soft disc, light hole).
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Clamped and rounded to the nearest byte: 0.5 gives 127.5, then 128.
Uint8 DrawChannel(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
SDL_Color ToSdl(const Color& c) {
    return {DrawChannel(c.r), DrawChannel(c.g), DrawChannel(c.b), DrawChannel(c.a)};
}

// The part of the quad a uv range covers, with the rotation centre moved to stay where it was.
struct Placed {
    SDL_FRect dst;
    // Relative to the top-left corner of dst, the form SDL_RenderCopyExF takes.
    SDL_FPoint pivot;
    glm::vec2 uv0;  // shown uv range, clamped
    glm::vec2 uv1;
    // Stays true on the early return in Place, which tells callers to draw nothing.
    bool empty = true;
};

// Cuts the quad down to its visible uv range. Image v runs upwards and screen y downwards, so top
// comes from the upper uv limit unless flipY swaps them. With dst x 100, width 200, pivot x 100
// and u from 0.5 to 1, left is 0.5: dst becomes x 200, width 100, and the pivot becomes 0. The
// centre is at 200 before and after, so a partly filled quad turns about the same point as a full
// one.
Placed Place(const QuadDraw& q) {
    Placed p{};
    p.uv0 = glm::clamp(q.uvMin, glm::vec2(0.0f), glm::vec2(1.0f));
    p.uv1 = glm::clamp(q.uvMax, glm::vec2(0.0f), glm::vec2(1.0f));
    if (p.uv1.x <= p.uv0.x || p.uv1.y <= p.uv0.y || q.dst.w == 0 || q.dst.h == 0)
        return p;
    // A flip mirrors the placement too: u from 0 to 0.25 covers the left quarter of the quad, or
    // 0.75 to 1 when flipped.
    const float left = q.flipX ? 1.0f - p.uv1.x : p.uv0.x;
    const float right = q.flipX ? 1.0f - p.uv0.x : p.uv1.x;
    const float top = q.flipY ? p.uv0.y : 1.0f - p.uv1.y;
    const float bottom = q.flipY ? p.uv1.y : 1.0f - p.uv0.y;
    p.dst = {q.dst.x + left * q.dst.w, q.dst.y + top * q.dst.h, (right - left) * q.dst.w,
             (bottom - top) * q.dst.h};
    p.pivot = {q.pivot.x - left * q.dst.w, q.pivot.y - top * q.dst.h};
    p.empty = false;
    return p;
}

// Rotates a screen point counter-clockwise (as seen) about a centre.
SDL_FPoint Rotate(SDL_FPoint p, SDL_FPoint c, float degrees) {
    if (degrees == 0.0f)
        return p;
    const float rad = glm::radians(degrees);
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    const float dx = p.x - c.x;
    const float dy = p.y - c.y;
    // The signs allow for y growing downwards: at 90 degrees a point 10 to the right of the centre
    // lands 10 above it, at c.y - 10.
    return {c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs};
}

// Screen position of an image-space point (0,0 bottom-left) of the full quad, rotation applied.
SDL_FPoint ImageToScreen(const QuadDraw& q, glm::vec2 uv) {
    const float sx = q.flipX ? 1.0f - uv.x : uv.x;
    const float sy = q.flipY ? uv.y : 1.0f - uv.y;
    const SDL_FPoint p{q.dst.x + sx * q.dst.w, q.dst.y + sy * q.dst.h};
    return Rotate(p, {q.dst.x + q.pivot.x, q.dst.y + q.pivot.y}, q.angle);
}

// Angles are in degrees, counter-clockwise from the right, in image space where y points up.
float StartAngle(RadialOrigin origin) {
    switch (origin) {
        case RadialOrigin::Bottom:
            return -90.0f;
        case RadialOrigin::Right:
            return 0.0f;
        case RadialOrigin::Top:
            return 90.0f;
        case RadialOrigin::Left:
            return 180.0f;
    }
    return 0.0f;
}

// Where a ray from the centre of the unit square at `degrees` leaves it.
glm::vec2 OnSquare(float degrees) {
    const float rad = glm::radians(degrees);
    const glm::vec2 d{std::cos(rad), std::sin(rad)};
    // Scales the ray until its longer component reaches 0.5, half the square's side. At 45 degrees
    // both components are about 0.707, t is about 0.707, and the result is the corner (1, 1). Sine
    // and cosine are never both zero, so the division holds.
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * t;
}

}  // namespace

void Renderer::DrawSprite(const Sprite& sprite, const QuadDraw& quad) {
    if (!renderer_ || quad.color.a <= 0.0f)
        return;
    // The drawn size is part of the request because vector sprites are rasterised for it; signs
    // are dropped as a size has none.
    const TextureView* tex = sprites_->Get(sprite, {std::abs(quad.dst.w), std::abs(quad.dst.h)});
    if (tex)
        DrawTexture(*tex, quad);
}

void Renderer::DrawTexture(const TextureView& texture, const QuadDraw& quad) {
    if (!renderer_ || !texture.texture || quad.color.a <= 0.0f)
        return;
    const Placed p = Place(quad);
    if (p.empty)
        return;
    const auto tw = static_cast<float>(texture.size.x);
    const auto th = static_cast<float>(texture.size.y);
    // Texture rows count from the top while v counts from the bottom. For a texture 100 pixels
    // high, v from 0 to 0.25 gives y 75 and height 25. The minimum of 1 keeps a very thin slice
    // from rounding to an empty source.
    const SDL_Rect src{static_cast<int>(std::lround(p.uv0.x * tw)),
                       static_cast<int>(std::lround((1.0f - p.uv1.y) * th)),
                       std::max(1, static_cast<int>(std::lround((p.uv1.x - p.uv0.x) * tw))),
                       std::max(1, static_cast<int>(std::lround((p.uv1.y - p.uv0.y) * th)))};
    const SDL_Color c = ToSdl(quad.color);
    // Tint and alpha are state stored on the texture, which other draws may share, so they are set
    // at every draw.
    SDL_SetTextureColorMod(texture.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture.texture, c.a);
    const int flip = (quad.flipX ? SDL_FLIP_HORIZONTAL : 0) | (quad.flipY ? SDL_FLIP_VERTICAL : 0);
    if (quad.angle == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_.get(), texture.texture, &src, &p.dst);
    } else {
        // SDL turns clockwise for positive angles and quads turn counter-clockwise, hence the
        // minus sign. SDL mirrors the pixels inside dst; Place has already mirrored where dst
        // lies.
        SDL_RenderCopyExF(renderer_.get(), texture.texture, &src, &p.dst, -quad.angle, &p.pivot,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void Renderer::FillQuad(const QuadDraw& quad) {
    if (!renderer_ || quad.color.a <= 0.0f)
        return;
    const Placed p = Place(quad);
    if (p.empty)
        return;
    const SDL_Color c = ToSdl(quad.color);
    if (quad.angle == 0.0f) {
        SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_.get(), c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_.get(), &p.dst);
        return;
    }
    // Back to screen coordinates, since Rotate works on absolute points. SDL's rectangle fill
    // cannot turn, so the rotated quad is drawn as two triangles sharing the diagonal from corner
    // 0 to corner 2.
    const SDL_FPoint centre{p.dst.x + p.pivot.x, p.dst.y + p.pivot.y};
    const SDL_FPoint corners[4] = {{p.dst.x, p.dst.y},
                                   {p.dst.x + p.dst.w, p.dst.y},
                                   {p.dst.x + p.dst.w, p.dst.y + p.dst.h},
                                   {p.dst.x, p.dst.y + p.dst.h}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = SDL_Vertex{Rotate(corners[i], centre, quad.angle), c, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_.get(), nullptr, v, 4, indices, 6);
}

void Renderer::DrawRadial(const Sprite* sprite, const QuadDraw& quad, float fillAmount, RadialOrigin origin,
                          bool clockwise) {
    if (!renderer_ || quad.color.a <= 0.0f || fillAmount <= 0.0f)
        return;
    const TextureView* tex =
        sprite ? sprites_->Get(*sprite, {std::abs(quad.dst.w), std::abs(quad.dst.h)}) : nullptr;
    // A sprite without a texture draws nothing, rather than falling through to the plain-colour
    // fan.
    if (sprite && !tex)
        return;
    if (fillAmount >= 1.0f) {
        tex ? DrawTexture(*tex, quad) : FillQuad(quad);
        return;
    }
    // A fan from the centre through the square's rim, with a vertex at every corner it passes.
    const float start = StartAngle(origin);
    const float sweep = fillAmount * 360.0f * (clockwise ? -1.0f : 1.0f);
    std::vector<std::pair<float, glm::vec2>> corners;
    for (int k = 0; k < 4; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        // How far the corner lies along the sweep, brought into 0 to 360 so that both directions
        // compare alike.
        float rel = clockwise ? start - corner : corner - start;
        while (rel < 0.0f)
            rel += 360.0f;
        while (rel >= 360.0f)
            rel -= 360.0f;
        // Strict limits, because the start and end points are added separately; a sweep ending
        // exactly on a corner would otherwise list it twice.
        if (rel > 0.0f && rel < std::abs(sweep))
            corners.emplace_back(rel, OnSquare(corner));
    }
    std::sort(corners.begin(), corners.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<glm::vec2> rim{OnSquare(start)};
    for (const auto& corner : corners)
        rim.push_back(corner.second);
    rim.push_back(OnSquare(start + sweep));

    const SDL_Color c = ToSdl(quad.color);
    std::vector<SDL_Vertex> verts;
    verts.reserve(rim.size() + 1);
    const auto vertex = [&](glm::vec2 uv) {
        // The vertex position follows the flips and the rotation while the texture coordinate
        // stays with the image, so a flip mirrors the swept shape together with the picture.
        return SDL_Vertex{ImageToScreen(quad, uv), c, {uv.x, 1.0f - uv.y}};
    };
    verts.push_back(vertex({0.5f, 0.5f}));
    for (glm::vec2 uv : rim)
        verts.push_back(vertex(uv));
    std::vector<int> indices;
    // Vertex 0 is the centre. The rim has at least its start and end, so there is at least one
    // triangle.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    if (tex) {
        // The fan takes its tint from its vertices, so what DrawTexture last left on the texture
        // is reset to neutral.
        SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex->texture, 255);
    }
    SDL_RenderGeometry(renderer_.get(), tex ? tex->texture : nullptr, verts.data(),
                       static_cast<int>(verts.size()), indices.data(), static_cast<int>(indices.size()));
}

// SDL holds a single clip rect, so nesting is kept here. Stored entries are already intersected
// with those below, so comparing with the top one is enough: {0,0,100,100} then {50,50,100,100}
// stores {50,50,50,50}. Rects that do not overlap store an empty one, so that the matching PopClip
// still has an entry to remove.
void Renderer::PushClip(const SDL_Rect& rect) {
    SDL_Rect clip = rect;
    if (!clips_.empty() && !SDL_IntersectRect(&clips_.back(), &rect, &clip))
        clip = SDL_Rect{0, 0, 0, 0};
    clips_.push_back(clip);
    ApplyClip();
}

void Renderer::PopClip() {
    // A pop without a push is ignored and leaves drawing unclipped.
    if (!clips_.empty())
        clips_.pop_back();
    ApplyClip();
}

void Renderer::ApplyClip() {
    if (!renderer_)
        return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
    } else if (clips_.back().w <= 0 || clips_.back().h <= 0) {
        // An empty clip must hide everything; SDL treats a zero-size clip rect as "no clipping".
        const SDL_Rect offscreen{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_.get(), &offscreen);
    } else {
        SDL_RenderSetClipRect(renderer_.get(), &clips_.back());
    }
}

// Returns the texture cached under key, or builds it by calling alphaAt with the distance from the
// centre. A cached key skips alphaAt, so a key must stand for one function only. Failures are not
// cached, and the next call tries again.
const TextureView* Renderer::MakeGenerated(int key, const std::function<float(float)>& alphaAt) {
    if (!renderer_)
        return nullptr;
    if (auto it = generated_.find(key); it != generated_.end())
        return &it->second.second;
    constexpr int kSide = 256;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return nullptr;
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < kSide; ++x) {
            // Measured at pixel centres: x 0 gives about -0.996 and x 255 about 0.996. Distance 1
            // is the circle touching the edges; the corners reach about 1.41.
            const float dx = (static_cast<float>(x) + 0.5f) / (kSide / 2.0f) - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / (kSide / 2.0f) - 1.0f;
            const auto a =
                static_cast<Uint32>(std::clamp(alphaAt(std::hypot(dx, dy)), 0.0f, 1.0f) * 255.0f + 0.5f);
            // Transparent pixels stay white as well, so linear filtering brings no dark fringe
            // into the fade.
            row[x] = (a << 24) | 0x00FFFFFFu;
        }
    }
    TexturePtr texture(SDL_CreateTextureFromSurface(renderer_.get(), surface.get()));
    if (!texture) {
        Log::Error("cannot make a generated texture: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
    TextureView view{texture.get(), {kSide, kSide}};
    // Map nodes do not move when other keys are added, so the returned pointer stays valid while
    // the entry exists.
    auto& slot = generated_[key];
    slot = {std::move(texture), view};
    return &slot.second;
}

const TextureView* Renderer::SoftDisc() {
    // Key -1 lies outside the 0 to 100 that LightHole uses, so the two cannot share an entry.
    return MakeGenerated(-1, [](float d) {
        const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
}

const TextureView* Renderer::LightHole(float softness) {
    // Rounded to hundredths, which limits the cache to 101 holes. The inner radius comes from the
    // key, so softness values sharing a key share one picture. Softness 0.25 gives key 25 and
    // inner 0.75; at distance 0.875, t is 0.5 and so is the alpha.
    const int key = static_cast<int>(std::lround(std::clamp(softness, 0.0f, 1.0f) * 100.0f));
    const float inner = 1.0f - static_cast<float>(key) / 100.0f;
    return MakeGenerated(key, [inner](float d) {
        if (d >= 1.0f)
            return 1.0f;
        if (d <= inner)
            return 0.0f;
        // Not reached at softness 0: inner is then 1, and the two tests above cover every
        // distance, so there is no division by zero.
        const float t = (d - inner) / (1.0f - inner);
        return t * t * (3.0f - 2.0f * t);
    });
}

}  // namespace engine
