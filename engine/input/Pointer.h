#pragma once
// Pointer: mouse and touch as one pointer model. The left mouse button and each finger are pointers;
// a press, each move while pressed and the release become PointerEvents, raised on `onPointer` as they
// arrive (the UI routes them to the topmost target) and kept for the frame in FrameEvents().
// Mouse events SDL synthesises from touches, and touch events it synthesises from the mouse, are
// dropped, so one tap is one press. Touch positions arrive normalised (0..1) and are scaled by the
// window size, which the window owner keeps current (SetWindowSize or size-change window events).

#include "engine/core/Event.h"
#include "engine/input/PointerEvent.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

namespace engine {

class Pointer {
  public:
    void SetWindowSize(int width, int height);
    glm::ivec2 WindowSize() const { return windowSize_; }

    /// Clears this frame's presses, releases and events.
    void BeginFrame();
    /// Takes mouse and finger events; true when the event was a pointer event (used or dropped).
    bool HandleEvent(const SDL_Event& event);

    /// A pointer went down since the last BeginFrame.
    bool Down() const { return down_; }
    /// At least one pointer is pressed.
    bool Held() const { return !pressed_.empty(); }
    /// A pointer was released since the last BeginFrame.
    bool Up() const { return up_; }
    /// Where the most recently moved, pressed or released pointer is (the mouse also updates it while
    /// hovering).
    glm::vec2 Position() const { return position_; }
    /// Pressed pointers by id with their positions.
    const std::map<std::int64_t, glm::vec2>& Pressed() const { return pressed_; }
    const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }
    /// The mouse wheel's turn this frame in notches: positive away from the user (or to the right).
    glm::vec2 Wheel() const { return wheel_; }

    Event<const PointerEvent&> onPointer;

  private:
    void HandleMouseButton(const SDL_MouseButtonEvent& event);
    void HandleMouseMotion(const SDL_MouseMotionEvent& event);
    void HandleFinger(const SDL_TouchFingerEvent& event);
    glm::vec2 FingerPosition(const SDL_TouchFingerEvent& event) const;
    void Emit(std::int64_t id, glm::vec2 position, PointerPhase phase);

    glm::ivec2 windowSize_{1080, 1920};
    std::map<std::int64_t, glm::vec2> pressed_;
    std::vector<PointerEvent> frameEvents_;
    glm::vec2 position_{0.0f, 0.0f};
    glm::vec2 wheel_{0.0f, 0.0f};
    bool down_ = false;
    bool up_ = false;
};

}  // namespace engine
