#pragma once
// ScratchDrawable: makes the sprite of its object's SpriteRenderer a surface the player paints on with
// the mouse or a finger. The default pen, white with alpha 0, erases: the sprite is rubbed away where
// it is touched, like a scratch card showing what lies beneath.
// Each frame the first pressed pointer is looked up through the main camera; where a collider on
// Drawing_Layers lies under it, a square pen of (2 x Pen_Width + 1) pixels paints a line from the
// previous point. A drag that starts off the surface paints nothing until the pointer is lifted; a
// drag that leaves the surface and comes back starts a new line where it re-enters.
// The component paints its own raster copy of the sprite (the renderer is given the copy), so other
// users of the same image are untouched; when it is destroyed the copy shows its first pixels again
// and the renderer gets the original back.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Zanth {

class ScratchDrawable : public engine::Component {
  public:
    engine::Color Pen_Colour{1.0f, 1.0f, 1.0f, 0.0f};
    int Pen_Width = 20;
    /// The physics layers that count as the drawable surface.
    std::uint32_t Drawing_Layers = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Paints at a world point, continuing the current line when there is a previous point.
    void PaintAt(glm::vec2 world);
    /// Forgets the previous point: the next paint starts a new line.
    void BreakLine() { hasPrevious_ = false; }
    /// The sprite pixel (x right, y up from the bottom row) under a world point; may lie outside.
    glm::ivec2 WorldToPixel(glm::vec2 world) const;
    /// The painted copy (null until there is a raster sprite to paint).
    const std::shared_ptr<engine::Sprite>& surface() const { return copy_; }
    /// A pixel of the painted copy as ARGB (y up from the bottom row); 0 outside.
    std::uint32_t PixelAt(int x, int y) const;

  private:
    bool Prepare();
    void MarkSquare(glm::ivec2 centre);
    std::optional<glm::vec2> HeldPointerWorld();

    engine::WeakRef<engine::SpriteRenderer> renderer_;
    std::shared_ptr<engine::Sprite> original_;
    std::shared_ptr<engine::Sprite> copy_;
    std::vector<std::uint8_t> clean_colours_array;
    glm::ivec2 size_{0};
    glm::ivec2 previous_drag_position{0};
    bool hasPrevious_ = false;
    bool mouse_was_previously_held_down = false;
    bool no_drawing_on_current_drag = false;
    std::optional<std::int64_t> pointerId_;
    bool preparedFailed_ = false;
};

}  // namespace Zanth
