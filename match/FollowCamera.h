#pragma once
// FollowCamera: moves its node towards the followed node every frame while a match is being played,
// keeping its own depth: position = lerp(position, (target x, target y, own z), frame time ·
// followSpeed), the blend clamped to 1 so a long frame lands on the target instead of overshooting.
// In the menu, or without a target, the node stays where it is.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class FollowCamera : public engine::Component {
  public:
    /// The followed node; the match controller sets it to the human's character.
    engine::WeakRef<engine::GameObject> target;
    /// Catch-up rate per second.
    float followSpeed = 5.0f;

    void LateUpdate() override;
};
