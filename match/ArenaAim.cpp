/*
 * Follows one pointer from press to release and keeps the last direction it gave. PointerDown
 * claims the pointer and goes through Drag, so the arrow is set at once; PointerUp hands the
 * direction back, while Cancel drops it.
 */
#include "match/ArenaAim.h"

#include "match/PlayerController.h"

void ArenaAim::PointerDown(PlayerController& human, std::int64_t pointer,
                           std::optional<glm::vec3> direction) {
    isPointDown_ = true;
    pointer_ = pointer;
    // Cleared first, so a press without a direction reports zero and not the previous aim.
    inputDirection_ = glm::vec3(0.0f);
    Drag(human, pointer, direction);
}

void ArenaAim::Drag(PlayerController& human, std::int64_t pointer, std::optional<glm::vec3> direction) {
    if (!isPointDown_ || pointer != pointer_)
        return;
    // A point right on the human keeps the last direction rather than flipping the arrow.
    if (direction)
        inputDirection_ = *direction;
    human.SetFireArrDir(inputDirection_);
}

std::optional<glm::vec3> ArenaAim::PointerUp(std::int64_t pointer) {
    if (!isPointDown_ || pointer != pointer_)
        return std::nullopt;
    isPointDown_ = false;
    // Copied before the reset below, which would otherwise make every throw zero.
    const glm::vec3 direction = inputDirection_;
    inputDirection_ = glm::vec3(0.0f);
    return direction;
}

void ArenaAim::Cancel() {
    isPointDown_ = false;
    inputDirection_ = glm::vec3(0.0f);
}
