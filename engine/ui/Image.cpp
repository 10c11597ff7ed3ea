/*
 * Turns the node's quad into at most one renderer call: colour first, then the aspect fit, then
 * the fill, which either sweeps radially or narrows the UV range.
 */
#include "engine/ui/Image.h"

#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {
namespace {

void FitAspect(QuadDraw& q, glm::vec2 imageSize) {
    if (imageSize.x <= 0 || imageSize.y <= 0 || q.dst.w <= 0 || q.dst.h <= 0)
        return;
    const float want = imageSize.x / imageSize.y;
    const float have = q.dst.w / q.dst.h;
    const SDL_FRect before = q.dst;
    // A 100x50 image in a 200x200 quad has want 2 and have 1, so the height drops to 100 and y
    // moves down by 50.
    if (have > want) {
        q.dst.w = q.dst.h * want;
    } else {
        q.dst.h = q.dst.w / want;
    }
    q.dst.x = before.x + (before.w - q.dst.w) * 0.5f;
    q.dst.y = before.y + (before.h - q.dst.h) * 0.5f;
    // The pivot is measured from the quad's top-left corner, so it gives back what the corner
    // moved and the turning point stays put on screen.
    q.pivot.x -= q.dst.x - before.x;
    q.pivot.y -= q.dst.y - before.y;
}

RadialOrigin ToRadial(int origin) {
    // The second modulo handles negative origins: -1 becomes 3, which is Left.
    switch (((origin % 4) + 4) % 4) {
        case 1:
            return RadialOrigin::Right;
        case 2:
            return RadialOrigin::Top;
        case 3:
            return RadialOrigin::Left;
        default:
            return RadialOrigin::Bottom;
    }
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt)
        return;
    rt->SetSize(sprite->pixelSize());
}

void Image::DrawUi(Renderer& renderer, const UiDrawContext& ctx) {
    QuadDraw q = ctx.NodeQuad();
    q.color = DrawColor(ctx);
    if (q.color.a <= 0.0f)
        return;
    if (preserveAspect && sprite)
        FitAspect(q, sprite->pixelSize());
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == Type::Filled) {
        if (fill <= 0.0f)
            return;
        if (fillMethod == FillMethod::Radial360) {
            renderer.DrawRadial(sprite.get(), q, fill, ToRadial(fillOrigin), fillClockwise);
            return;
        }
        const bool far = fillOrigin == 1;
        glm::vec2& lo = q.uvMin;
        glm::vec2& hi = q.uvMax;
        if (fillMethod == FillMethod::Horizontal) {
            // A fill of 0.25 keeps u from 0.75 to 1 at the far side, or 0 to 0.25 at the near one.
            far ? lo.x = 1.0f - fill : hi.x = fill;
        } else {
            far ? lo.y = 1.0f - fill : hi.y = fill;
        }
    }
    if (sprite) {
        renderer.DrawSprite(*sprite, q);
    } else {
        renderer.FillQuad(q);
    }
}

}  // namespace engine
