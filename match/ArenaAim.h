#pragma once
// ArenaAim: aiming with the mouse on the arena. A press on the arena starts aiming, a drag turns the fire
// arrow toward the pointer, and the release throws the way it points. The gamepad's right stick
// turns the arrow the same way; its trigger throws.

#include "engine/input/PointerEvent.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>

class PlayerController;

class ArenaAim {
  public:
    /// A press at a point whose direction from the human is `direction` (none: the way it faces).
    void PointerDown(PlayerController& human, std::int64_t pointer, std::optional<glm::vec3> direction);
    /// The pointer moved; a pointer other than the one aiming changes nothing.
    void Drag(PlayerController& human, std::int64_t pointer, std::optional<glm::vec3> direction);
    /// The pointer was released: the direction to throw when it was aiming (zero: the way it faces).
    std::optional<glm::vec3> PointerUp(std::int64_t pointer);
    /// The aim ends without a throw (the match stopped, a panel opened).
    void Cancel();

    bool isPointDown() const { return isPointDown_; }
    glm::vec3 InputDirection() const { return inputDirection_; }

  private:
    bool isPointDown_ = false;
    std::int64_t pointer_ = 0;
    glm::vec3 inputDirection_{0.0f};
};
