/*
 * Reduces raw mouse and finger events to ordered press, move and release steps for each pointer
 * id. pressed_ is the gate: a press needs its id to be absent, a move or release needs it present.
 * Accepted steps go through Emit(), which updates the state and then tells listeners; hovering and
 * the wheel bypass it and raise nothing.
 */
#include "engine/input/Pointer.h"

#include <algorithm>

namespace engine {

void Pointer::SetWindowSize(int width, int height) {
    // A size of 0 x 0 becomes 1 x 1, so neither side is ever zero or negative.
    windowSize_ = {std::max(width, 1), std::max(height, 1)};
}

// pressed_ and position_ are kept, so a drag continues across frames.
void Pointer::BeginFrame() {
    down_ = false;
    up_ = false;
    frameEvents_.clear();
    wheel_ = {0.0f, 0.0f};
}

bool Pointer::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(event.button);
            return true;
        case SDL_MOUSEMOTION:
            HandleMouseMotion(event.motion);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(event.tfinger);
            return true;
        case SDL_MOUSEWHEEL: {
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            // Adds up, as several wheel events can arrive in one frame: two of y = 1 give 2.
            // Flipped scrolling reports the opposite sign, so -1 becomes 1.
            wheel_ += glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
            return true;
        }
        default:
            return false;
    }
}

void Pointer::HandleMouseButton(const SDL_MouseButtonEvent& event) {
    // The touch already arrived as a finger event; its mouse copy would press twice.
    if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT)
        return;
    const glm::vec2 at{static_cast<float>(event.x), static_cast<float>(event.y)};
    // A second press without a release, or a release whose press was never seen, is ignored.
    const bool pressed = pressed_.contains(PointerEvent::kMouseId);
    if (event.type == SDL_MOUSEBUTTONDOWN && !pressed) {
        Emit(PointerEvent::kMouseId, at, PointerPhase::Down);
    } else if (event.type == SDL_MOUSEBUTTONUP && pressed) {
        Emit(PointerEvent::kMouseId, at, PointerPhase::Up);
    }
}

void Pointer::HandleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (event.which == SDL_TOUCH_MOUSEID)
        return;
    const glm::vec2 at{static_cast<float>(event.x), static_cast<float>(event.y)};
    if (pressed_.contains(PointerEvent::kMouseId)) {
        Emit(PointerEvent::kMouseId, at, PointerPhase::Move);
    } else {
        position_ = at;
    }
}

void Pointer::HandleFinger(const SDL_TouchFingerEvent& event) {
    // Desktop SDL can mirror the mouse as a touch device; the mouse path already has it.
    if (event.touchId == SDL_MOUSE_TOUCHID)
        return;
    const std::int64_t id = event.fingerId;
    const glm::vec2 at = FingerPosition(event);
    const bool pressed = pressed_.contains(id);
    if (event.type == SDL_FINGERDOWN && !pressed) {
        Emit(id, at, PointerPhase::Down);
    } else if (event.type == SDL_FINGERMOTION && pressed) {
        Emit(id, at, PointerPhase::Move);
    } else if (event.type == SDL_FINGERUP && pressed) {
        Emit(id, at, PointerPhase::Up);
    }
}

// In a 1080 x 1920 window, (0.5, 0.25) becomes (540, 480). Clamping keeps touches reported
// slightly outside the range within the window.
glm::vec2 Pointer::FingerPosition(const SDL_TouchFingerEvent& event) const {
    const float x = std::clamp(event.x, 0.0f, 1.0f);
    const float y = std::clamp(event.y, 0.0f, 1.0f);
    return {x * static_cast<float>(windowSize_.x), y * static_cast<float>(windowSize_.y)};
}

// State changes come before the raise, so a listener handling the last pointer's Up already finds
// Held() false.
void Pointer::Emit(std::int64_t id, glm::vec2 position, PointerPhase phase) {
    position_ = position;
    switch (phase) {
        case PointerPhase::Down:
            pressed_[id] = position;
            down_ = true;
            break;
        case PointerPhase::Move:
            pressed_[id] = position;
            break;
        case PointerPhase::Up:
            pressed_.erase(id);
            up_ = true;
            break;
    }
    const PointerEvent event{id, position, phase};
    // Stored before raising, so listeners also find the event in FrameEvents().
    frameEvents_.push_back(event);
    onPointer.Raise(event);
}

}  // namespace engine
