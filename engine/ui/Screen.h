#pragma once
// Screen: one layer of the screen stack (the arena's own controls, a menu, a panel, the pause
// overlay, a dialog). The stack offers each frame's pressed actions and the pointer presses no widget
// took to the top screen first; a screen answers true when it consumed the input, and the next one
// down sees it otherwise. A modal screen also hides every screen below it from input.

#include "engine/input/GameAction.h"
#include "engine/input/PointerEvent.h"

namespace engine {

class Screen {
  public:
    virtual ~Screen() = default;
    /// An action pressed this frame (Pause is Escape, a gamepad's Start...). True: consumed.
    virtual bool OnAction(GameAction /*action*/) { return false; }
    /// A pointer press, move or release that landed on no widget. True: consumed.
    virtual bool OnPointer(const PointerEvent& /*event*/) { return false; }
    /// While this screen is on the stack, the screens below it receive nothing.
    virtual bool IsModal() const { return false; }
};

}  // namespace engine
