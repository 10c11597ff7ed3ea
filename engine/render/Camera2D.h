#pragma once
// Camera2D: the orthographic view of the world. Its object's position is the centre of the view;
// orthographicSize is half the visible height in world units and may change every frame (zoom
// tweens). Screen points are in render output pixels, origin top-left, y down; world y is up. The
// renderer sets the viewport size each frame; until then it is 1280 x 720.

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

class Camera2D : public Component {
  public:
    ~Camera2D() override;

    /// The first active, enabled camera of the current scene, or null.
    static Camera2D* main();

    float orthographicSize() const { return orthographicSize_; }
    /// Sizes below a tiny positive bound are raised to it, so the view never collapses.
    void SetOrthographicSize(float size);

    Color backgroundColor{0.1f, 0.11f, 0.15f, 1.0f};

    glm::vec2 viewportSize() const { return viewport_; }
    void SetViewportSize(glm::vec2 pixels);

    /// Output pixels per world unit at the current size.
    float pixelsPerUnit() const { return viewport_.y / (2.0f * orthographicSize_); }
    /// The visible width and height in world units.
    glm::vec2 visibleSize() const;

    glm::vec2 WorldToScreen(const glm::vec3& world) const;
    /// The world point under a screen point (z = 0).
    glm::vec3 ScreenToWorld(glm::vec2 screen) const;

    /// The first active, enabled camera of `scene`, or null (a walk over the scene's cameras).
    static Camera2D* FirstOf(Scene& scene);

  protected:
    void Attached() override;

  private:
    float orthographicSize_ = 5.0f;
    glm::vec2 viewport_{1280.0f, 720.0f};
};

}  // namespace engine
