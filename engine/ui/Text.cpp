/*
 * Draws the label as one texture, rasterized near its final pixel size, stretched by whatever
 * factor remains and aligned in the rect. Empty text, zero alpha or a size under 2 pixels draws
 * nothing.
 */
#include "engine/ui/Text.h"

#include "engine/render/Renderer.h"
#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::DrawUi(Renderer& renderer, const UiDrawContext& ctx) {
    if (text.empty())
        return;
    QuadDraw box = ctx.NodeQuad();
    const Color c = DrawColor(ctx);
    if (c.a <= 0.0f)
        return;
    const float wanted = fontSize * ctx.scale * std::abs(ctx.frame.scale.y);
    if (wanted < 2.0f)
        return;
    TextStyle style;
    style.pixelSize = std::min(TextRasterizer::kMaxPixelSize, static_cast<int>(std::lround(wanted)));
    // Makes up for rounding and the size cap: 30.4 wanted pixels rasterize at 30 and stretch by
    // about 1.013. The wrap width is divided by it because lines break before stretching.
    const float stretch = wanted / static_cast<float>(style.pixelSize);
    style.wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(box.dst.w / stretch))) : 0;
    style.align = HorizontalAlignment(alignment);
    style.lineSpacing = lineSpacing;
    const TextureView* tex = renderer.texts().Get(text, style);
    if (!tex)
        return;
    const glm::vec2 px = glm::vec2(tex->size) * stretch;
    // The block keeps the rect's pivot as its turning point.
    const float x = box.dst.x + (box.dst.w - px.x) * (box.flipX ? 1.0f - style.align : style.align);
    const float y = box.dst.y + (box.dst.h - px.y) * VerticalAlignment(alignment);
    QuadDraw q = box;
    q.dst = {std::round(x), std::round(y), px.x, px.y};
    // The pivot is relative to dst, so a block moved 20 right loses 20 from pivot.x and turns
    // about the same point.
    q.pivot = {box.pivot.x - (q.dst.x - box.dst.x), box.pivot.y - (q.dst.y - box.dst.y)};
    q.color = c;
    renderer.DrawTexture(*tex, q);
}

}  // namespace engine
