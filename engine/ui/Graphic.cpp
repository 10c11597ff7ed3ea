#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"

namespace engine {

QuadDraw UiDrawContext::NodeQuad() const {
    const UiRect r = frame.canvasRect();
    const SDL_FPoint topLeft = ToScreen({r.min.x, r.max.y});
    const SDL_FPoint at = ToScreen(frame.origin);
    QuadDraw q;
    q.dst = {topLeft.x, topLeft.y, r.size().x * scale, r.size().y * scale};
    q.pivot = {at.x - topLeft.x, at.y - topLeft.y};
    q.angle = pose.angle;
    if (pose.mirrored) {
        // A turned node mirrors about its pivot.
        q.pivot.x = q.dst.w - q.pivot.x;
        q.dst.x = at.x - q.pivot.x;
    }
    // A negative scale has already mirrored the rect; only the image flips.
    q.flipX = pose.mirrored != (frame.scale.x < 0.0f);
    q.flipY = frame.scale.y < 0.0f;
    return q;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            color.a * stateTint.a * ctx.alpha};
}

}  // namespace engine
