#pragma once
// OutlinedRect2D: a plain rectangle with an outline drawn in the world pass, centred on its object
// and never turned: a fill over the whole rectangle and a band of `outlineWidth` inside its edge,
// `outlineInset` in from it, drawn over the fill. All in world units; the object's scale sizes the
// rectangle, not its band. Drawn as plain fills, it costs no texture however large it is on screen, and
// resizing it costs nothing.

#include "engine/core/Color.h"
#include "engine/render/Renderable2D.h"

#include <glm/glm.hpp>

namespace engine {

class OutlinedRect2D : public Renderable2D {
  public:
    glm::vec2 size{1.0f, 1.0f};
    Color fillColor{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0.0f;
    float outlineInset = 0.0f;

    /// The drawn size in world units, scale included.
    glm::vec2 worldSize() const;

    void Draw(Renderer& renderer, const Camera2D& camera) override;
    /// Draws it centred on `centre` (output pixels) at `pixelsPerUnit`, into a view of `view` pixels.
    void DrawAround(Renderer& renderer, glm::vec2 centre, float pixelsPerUnit, glm::vec2 view) const;
};

}  // namespace engine
