#pragma once
// DarknessOverlay: covers the whole view with a dark colour except a circle of light of `radius`
// world units around its object (plus offset); the rim of the circle fades over the last `softness`
// fraction of the radius. Drawn after the world's sprites and before particles. Radius and colour
// may change every frame (the light widens when darkness lifts).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Tween.h"

#include <glm/glm.hpp>

namespace engine {

class Renderer;
class Camera2D;

class DarknessOverlay : public Component, public IAlphaTarget {
  public:
    ~DarknessOverlay() override;

    Color color{0.0f, 0.0f, 0.02f, 0.92f};
    float radius = 8.0f;
    float softness = 0.35f;
    glm::vec2 offset{0.0f};

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }

    void Draw(Renderer& renderer, const Camera2D& camera);

  protected:
    void Attached() override;
};

}  // namespace engine
