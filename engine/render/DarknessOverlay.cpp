/*
 * Darkens the view with up to four plain rectangles around a square that holds the soft-edged hole
 * texture. Draw turns the world radius into pixels through the camera, fills the bands above,
 * below, left and right, then lays the hole into the gap. When the light is under half a pixel in
 * radius, or the renderer gives no hole texture, the whole screen is filled instead. Overlays join
 * their scene's list when attached and leave it on destruction.
 */
#include "engine/render/DarknessOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Keeps integer maths safe for absurd radii; a hole this big is off every screen anyway.
constexpr float kMaxRadiusPixels = 1.0e6f;
}  // namespace

void DarknessOverlay::Attached() {
    scene().Kept<DarknessOverlay>().Add(*this);
}

DarknessOverlay::~DarknessOverlay() {
    if (attachedToObject())
        scene().Kept<DarknessOverlay>().Remove(*this);
}

void DarknessOverlay::Draw(Renderer& renderer, const Camera2D& camera) {
    if (color.a <= 0.0f)
        return;
    const glm::ivec2 screen = renderer.outputSize();
    const glm::vec2 centre = camera.WorldToScreen(transform().RenderPosition() + glm::vec3(offset, 0.0f));
    const float r = std::clamp(radius * camera.pixelsPerUnit(), 0.0f, kMaxRadiusPixels);
    const auto fill = [&](int x, int y, int w, int h) {
        if (w <= 0 || h <= 0)
            return;
        QuadDraw q;
        q.dst = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
        q.color = color;
        renderer.FillQuad(q);
    };
    const TextureView* hole = r >= 0.5f ? renderer.LightHole(softness) : nullptr;
    if (!hole) {
        fill(0, 0, screen.x, screen.y);
        return;
    }
    // Whole pixels everywhere, so the hole and the four bands meet without seams or overlaps.
    const int x0 =
        static_cast<int>(std::floor(std::clamp(centre.x - r, -kMaxRadiusPixels, kMaxRadiusPixels)));
    const int y0 =
        static_cast<int>(std::floor(std::clamp(centre.y - r, -kMaxRadiusPixels, kMaxRadiusPixels)));
    // A centre at x 400 with r 100 gives x0 300, side 200 and x1 500, so on an 800-pixel screen
    // the side bands cover 0 to 300 and 500 to 800.
    const int side = static_cast<int>(std::ceil(2.0f * r));
    const int x1 = x0 + side;
    const int y1 = y0 + side;
    // A hole reaching past the top edge makes this height negative, and fill drops it.
    fill(0, 0, screen.x, std::min(y0, screen.y));
    fill(0, std::max(y1, 0), screen.x, screen.y - std::max(y1, 0));
    // The side bands take only the rows the square shares with the screen; overlapping the other
    // bands would blend the translucent colour twice.
    const int bandTop = std::max(y0, 0);
    const int bandBottom = std::min(y1, screen.y);
    fill(0, bandTop, std::min(x0, screen.x), bandBottom - bandTop);
    fill(std::max(x1, 0), bandTop, screen.x - std::max(x1, 0), bandBottom - bandTop);
    // A view wholly inside the clear core needs no hole drawn (and huge stretches are avoided).
    const float farX = std::max(std::abs(centre.x), std::abs(centre.x - static_cast<float>(screen.x)));
    const float farY = std::max(std::abs(centre.y), std::abs(centre.y - static_cast<float>(screen.y)));
    // The farthest screen corner must lie inside the clear core less one pixel: r 1000 and
    // softness 0.35 give a limit of 649.
    const bool allClear = std::hypot(farX, farY) < r * (1.0f - std::clamp(softness, 0.0f, 1.0f)) - 1.0f;
    if (!allClear && x1 > 0 && y1 > 0 && x0 < screen.x && y0 < screen.y) {
        QuadDraw q;
        q.dst = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(side),
                 static_cast<float>(side)};
        q.color = color;
        renderer.DrawTexture(*hole, q);
    }
}

}  // namespace engine
