#include "engine/render/OutlinedRect2D.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 OutlinedRect2D::worldSize() const {
    return glm::abs(size * glm::vec2(transform().lossyScale()));
}

void OutlinedRect2D::Draw(Renderer& renderer, const Camera2D& camera) {
    DrawAround(renderer, camera.WorldToScreen(transform().RenderPosition()), camera.pixelsPerUnit(),
               camera.viewportSize());
}

void OutlinedRect2D::DrawAround(Renderer& renderer, glm::vec2 centre, float pixelsPerUnit,
                                glm::vec2 view) const {
    const float ppu = pixelsPerUnit;
    const glm::vec2 half = worldSize() * ppu * 0.5f;
    const glm::vec2 lo = centre - half;
    const glm::vec2 hi = centre + half;
    if (hi.x <= lo.x || hi.y <= lo.y || hi.x < 0 || hi.y < 0 || lo.x > view.x || lo.y > view.y)
        return;
    // Cut to the view (one pixel beyond it), so a rectangle much larger than the screen stays a
    // screen's worth of pixels for any renderer.
    const auto fill = [&](glm::vec2 a, glm::vec2 b, const Color& colour) {
        a = glm::max(a, glm::vec2(-1.0f));
        b = glm::min(b, view + glm::vec2(1.0f));
        if (b.x <= a.x || b.y <= a.y || colour.a <= 0.0f)
            return;
        QuadDraw q;
        q.dst = {a.x, a.y, b.x - a.x, b.y - a.y};
        q.color = colour;
        renderer.FillQuad(q);
    };
    fill(glm::round(lo), glm::round(hi), fillColor);
    const float inset = std::max(0.0f, outlineInset) * ppu;
    const float width = std::min(std::max(0.0f, outlineWidth) * ppu, std::min(half.x, half.y) - inset);
    if (width <= 0.0f || outlineColor.a <= 0.0f)
        return;
    // Edges on whole pixels, so the strips meet without gaps or overlaps on renderers that cut
    // rectangles to whole pixels.
    const glm::vec2 o0 = glm::round(lo + inset);  // outer edge of the band
    const glm::vec2 o1 = glm::round(hi - inset);
    const glm::vec2 i0 = glm::round(lo + inset + width);  // inner edge
    const glm::vec2 i1 = glm::round(hi - inset - width);
    // Top and bottom across the whole width, the sides between them: no pixel drawn twice.
    fill(o0, {o1.x, i0.y}, outlineColor);
    fill({o0.x, i1.y}, o1, outlineColor);
    fill({o0.x, i0.y}, {i0.x, i1.y}, outlineColor);
    fill({i1.x, i0.y}, {o1.x, i1.y}, outlineColor);
}

}  // namespace engine
