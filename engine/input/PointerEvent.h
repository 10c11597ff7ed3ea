#pragma once
// PointerEvent: one press, drag step or release of the mouse's left button or of a finger. The mouse and
// every finger are pointers with their own id; positions are in window pixels, origin top left.

#include <glm/vec2.hpp>

#include <cstdint>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    /// The mouse's pointer id; fingers use SDL's finger ids.
    static constexpr std::int64_t kMouseId = -1;

    std::int64_t id = kMouseId;
    glm::vec2 position{0.0f, 0.0f};
    PointerPhase phase = PointerPhase::Down;
};

}  // namespace engine
