/*
 * Turns a sprite, its tint and its object's pose into one output quad. Draw finds the screen
 * position and leaves the rest to MakeQuad, which also reports when nothing would show. MakeQuad
 * takes no camera, so SpriteBake2D can use it to paint into its image.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/render/PlanarPose.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec2 SpriteRenderer::worldSize() const {
    if (!sprite)
        return {0.0f, 0.0f};
    const PlanarPose pose = PlanarPose::From(transform().rotation(), transform().lossyScale());
    return size.value_or(sprite->worldSize()) * pose.scale;
}

void SpriteRenderer::Draw(Renderer& renderer, const Camera2D& camera) {
    QuadDraw q;
    if (MakeQuad(camera.WorldToScreen(transform().RenderPosition()), camera.pixelsPerUnit(),
                 camera.viewportSize(), q)) {
        renderer.DrawSprite(*sprite, q);
    }
}

bool SpriteRenderer::MakeQuad(glm::vec2 at, float pixelsPerUnit, glm::vec2 view, QuadDraw& q) const {
    if (!sprite || color.a <= 0.0f || fillAmount <= 0.0f)
        return false;
    const PlanarPose pose = PlanarPose::From(transform().rotation(), transform().lossyScale());
    const glm::vec2 px = size.value_or(sprite->worldSize()) * pose.scale * pixelsPerUnit;
    if (px.x < 0.25f || px.y < 0.25f)
        return false;
    // With the pivot inside the image, no corner is farther from it than the diagonal at any
    // rotation: 30 x 40 pixels reach 50.
    const float reach = std::hypot(px.x, px.y);
    if (at.x + reach < 0 || at.y + reach < 0 || at.x - reach > view.x || at.y - reach > view.y)
        return false;

    q = QuadDraw{};
    // A mirrored transform and flipX cancel each other out.
    q.flipX = pose.mirrored != flipX;
    q.flipY = flipY;
    const glm::vec2 pivot = sprite->pivot();
    const float pivotX = (q.flipX ? 1.0f - pivot.x : pivot.x) * px.x;
    // The pivot counts up from the bottom, output y runs down: 0.25 of 40 pixels lies 30 below the
    // top, or 10 when flipped.
    const float pivotY = (q.flipY ? pivot.y : 1.0f - pivot.y) * px.y;
    q.dst = {at.x - pivotX, at.y - pivotY, px.x, px.y};
    q.pivot = {pivotX, pivotY};
    q.angle = pose.angle;
    q.color = color;
    q.uvMax.x = std::clamp(fillAmount, 0.0f, 1.0f);
    return true;
}

}  // namespace engine
