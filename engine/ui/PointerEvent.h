#pragma once
// Pointer input for the UI. PointerEvent is what the input layer hands to UiSystem::HandlePointer
// (mouse or one touch, position in window coordinates). PointerEventData is what widgets receive:
// positions in render output pixels (origin top-left, y down), converted with the UI's pointer scale.

#include "engine/input/PointerEvent.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class UiSystem;

struct PointerEventData {
    std::int64_t pointerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    /// Movement since the previous event delivered to this handler.
    glm::vec2 delta{0.0f};
    /// The pointer has moved past the drag threshold since the press.
    bool dragging = false;
    /// On release: the pointer is still over the pressed object (or one of its children).
    bool releasedOverTarget = false;
    UiSystem* system = nullptr;
};

}  // namespace engine
