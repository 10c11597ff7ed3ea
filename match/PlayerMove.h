#pragma once
// PlayerMove: keeps its character out of wall areas (triggers tagged "wall_area"), pushing it to the
// nearest edge, and inside the arena bounds with a margin. Runs after the frame's movement.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Collider2D;
}

class PlayerMove : public engine::Component {
  public:
    struct WallRect {
        float x, y, width, height;
    };

    /// Margin kept from the arena bounds: the body's box size plus (1.55, 1.65).
    glm::vec2 offsetArea{3.0f, 3.0f};
    std::vector<engine::WeakRef<engine::Collider2D>> walls;  // newest first
    std::vector<WallRect> rects;
    glm::vec3 lastPos{0.0f};
    bool bEnterWalls = false;

    /// Pushes a point inside `rect` (grown by `s`) out through the edge the rules pick; false when the
    /// point is not inside.
    static bool PushOut(const WallRect& rect, float s, glm::vec2& p);

    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
