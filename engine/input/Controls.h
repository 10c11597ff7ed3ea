#pragma once
// Controls: the game's view of its player controls for the current frame, the same whichever device
// produced them (keyboard, gamepad, on-screen joystick and aim pad). Vectors have +x right and +y up
// and are never longer than 1. "Pressed" flags are true only in the frame of the press.

#include <glm/vec2.hpp>

namespace engine {

struct Controls {
    /// The movement direction (the on-screen joystick while active, else the stronger of gamepad
    /// stick and keys).
    glm::vec2 steer{0.0f, 0.0f};
    /// The aim direction; meaningful while `aimActive`.
    glm::vec2 aim{0.0f, 0.0f};
    bool aimActive = false;
    bool throwPressed = false;
    bool throwHeld = false;
    bool boostPressed = false;
    bool boostHeld = false;
    bool pausePressed = false;
};

}  // namespace engine
