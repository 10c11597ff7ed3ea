/*
 * Draws a text object as a single textured quad. The transform and camera give the wanted em size
 * in pixels, the renderer's text cache supplies a texture rasterized near that size, and the quad
 * is scaled to the exact size and placed so that the anchor point lands on the object's position.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "engine/render/PlanarPose.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TextMesh::Draw(Renderer& renderer, const Camera2D& camera) {
    if (text.empty() || color.a <= 0.0f)
        return;
    const PlanarPose pose = PlanarPose::From(transform().rotation(), transform().lossyScale());
    // With fontSize 0.5, scale 1 and 64 pixels per unit this is 32 pixels.
    const float wanted = fontSize * pose.scale.y * camera.pixelsPerUnit();
    if (wanted < 2.0f)
        return;
    TextStyle style;
    style.pixelSize = std::min(TextRasterizer::kMaxPixelSize, static_cast<int>(std::lround(wanted)));
    style.align = HorizontalAlignment(anchor);
    const TextureView* tex = renderer.texts().Get(text, style);
    if (!tex)
        return;
    // Past the largest raster size the texture is stretched rather than redrawn.
    const float stretch = wanted / static_cast<float>(style.pixelSize);
    // The stretch also makes up for rounding: a wanted size of 32.4 uses the 32 pixel raster drawn
    // 1.0125 times larger, so zooming stays smooth. Width is further scaled by x over y, since the
    // raster size follows the y scale alone.
    const glm::vec2 px =
        glm::vec2(tex->size) * glm::vec2(stretch * pose.scale.x / std::max(pose.scale.y, 1e-6f), stretch);
    const glm::vec2 at = camera.WorldToScreen(transform().RenderPosition());

    QuadDraw q;
    q.flipX = pose.mirrored;
    const float ax = HorizontalAlignment(anchor);
    // Mirroring swaps the text's left and right edges, so the pivot is measured from the other
    // side: a left anchor moves from 0 to the full width, and the text then extends to the left of
    // its position.
    const float pivotX = (q.flipX ? 1.0f - ax : ax) * px.x;
    const float pivotY = VerticalAlignment(anchor) * px.y;
    q.dst = {at.x - pivotX, at.y - pivotY, px.x, px.y};
    q.pivot = {pivotX, pivotY};
    q.angle = pose.angle;
    q.color = color;
    renderer.DrawTexture(*tex, q);
}

}  // namespace engine
