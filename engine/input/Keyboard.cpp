/*
 * Folds key events into bitsets: held_ lasts across frames, while down_ and up_ collect changes
 * until BeginFrame() clears them.
 */
#include "engine/input/Keyboard.h"

namespace engine {

void Keyboard::BeginFrame() {
    down_.reset();
    up_.reset();
}

void Keyboard::HandleEvent(const SDL_KeyboardEvent& event) {
    const SDL_Scancode key = event.keysym.scancode;
    if (!Valid(key))
        return;
    const std::size_t i = Index(key);
    if (event.type == SDL_KEYDOWN) {
        if (event.repeat != 0 || held_.test(i))
            return;
        held_.set(i);
        down_.set(i);
    } else if (event.type == SDL_KEYUP) {
        // Drops the late key-up of a key that ReleaseAll() already released.
        if (!held_.test(i))
            return;
        held_.reset(i);
        up_.set(i);
    }
}

void Keyboard::ReleaseAll() {
    // Must precede the reset, or these releases would go unreported.
    up_ |= held_;
    held_.reset();
}

}  // namespace engine
