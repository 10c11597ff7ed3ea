#pragma once
// SpriteRenderer: draws a sprite at its object's transform in the world pass. The tint multiplies the
// image; fillAmount shows the left part of the image only (a bar that empties to the left).
// The sprite is mirrored when the transform is turned half about its vertical axis (yaw 180) or has
// a negative x scale, or when flipX is set; z rotation turns it. `size` overrides the sprite's own
// world size. Alpha tweens act on the tint's alpha.

#include "engine/core/Color.h"
#include "engine/core/Tween.h"
#include "engine/render/QuadDraw.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace engine {

class SpriteRenderer : public Renderable2D, public IAlphaTarget {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    /// 0..1: the shown part of the image, from its left edge.
    float fillAmount = 1.0f;
    bool flipX = false;
    bool flipY = false;
    /// World size of the drawn image at scale 1; the sprite's own size when empty.
    std::optional<glm::vec2> size;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    /// The drawn size in world units, scale included.
    glm::vec2 worldSize() const;

    void Draw(Renderer& renderer, const Camera2D& camera) override;
    /// The quad of this sprite drawn with its pivot at output point `at`, `pixelsPerUnit` output pixels
    /// to a world unit, into an output of size `view`; false when nothing of it would show.
    bool MakeQuad(glm::vec2 at, float pixelsPerUnit, glm::vec2 view, QuadDraw& quad) const;
};

}  // namespace engine
