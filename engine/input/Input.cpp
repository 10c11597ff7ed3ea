/*
 * Feeds each SDL event to the device that owns it, then rebuilds one Controls snapshot from all
 * devices. Changes to the devices, the bindings or the virtual sticks are followed by Refresh(),
 * which starts from scratch instead of patching the old snapshot. BeginFrame() has to come before
 * the frame's events, because it wipes the press flags those events set. Living instances are
 * chained through previous_, with the newest one published in gCurrentInput.
 */
#include "engine/input/Input.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {

namespace {

// Shortens only vectors longer than 1: {3, 4} has length 5 and becomes {0.6, 0.8}, while {0.3,
// 0.4} passes unchanged. NaN would slip through the length comparison, so non-finite input becomes
// zero first.
glm::vec2 ClampLength(glm::vec2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y))
        return {0.0f, 0.0f};
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

}  // namespace

namespace {
// Not owning; null while no Input exists.
Input* gCurrentInput = nullptr;
}

Input::Input(InputBindings bindings) : bindings_(std::move(bindings)), previous_(gCurrentInput) {
    // ActionHeld() compares triggers with the threshold held by gamepads_, so it must be handed
    // over whenever the bindings change.
    gamepads_.SetTriggerThreshold(bindings_.triggerThreshold);
    gCurrentInput = this;
}

Input::~Input() {
    // If A and then B were created, destroying B makes A current again.
    if (gCurrentInput == this)
        gCurrentInput = previous_;
}

Input* Input::Current() {
    return gCurrentInput;
}

void Input::SetBindings(InputBindings bindings) {
    bindings_ = std::move(bindings);
    gamepads_.SetTriggerThreshold(bindings_.triggerThreshold);
    // Keys already held are judged by the new bindings at once, without waiting for another event.
    Refresh();
}

void Input::BeginFrame() {
    keyboard_.BeginFrame();
    pointer_.BeginFrame();
    gamepads_.BeginFrame();
    // Runs after the clears, so throwPressed drops to false while throwHeld stays true for a key
    // still down.
    Refresh();
}

void Input::HandleEvent(const SDL_Event& event) {
    // A press flag stays set until the next BeginFrame(), so the toggles are sampled before the
    // event and raised only on a change. With F11 down, a later mouse move in the same frame finds
    // the flag already true and raises nothing.
    const bool fullscreenBefore = ActionPressed(GameAction::ToggleFullscreen);
    const bool statsBefore = ActionPressed(GameAction::ToggleFrameStats);
    switch (event.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            onQuit.Raise();
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            keyboard_.HandleEvent(event.key);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        default:
            // Gamepads see only what the pointer declines; a pointer event it drops still counts
            // as taken.
            if (!pointer_.HandleEvent(event))
                gamepads_.HandleEvent(event);
            break;
    }
    // Comes before the toggle events so that their listeners read up-to-date controls.
    Refresh();
    if (!fullscreenBefore && ActionPressed(GameAction::ToggleFullscreen))
        onToggleFullscreen.Raise();
    if (!statsBefore && ActionPressed(GameAction::ToggleFrameStats))
        onToggleFrameStats.Raise();
}

void Input::HandleWindowEvent(const SDL_WindowEvent& event) {
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        pointer_.SetWindowSize(event.data1, event.data2);
    } else if (event.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus never reach us.
        keyboard_.ReleaseAll();
    }
}

bool Input::ActionHeld(GameAction action) const {
    for (SDL_Scancode key : bindings_.Keys(action)) {
        if (keyboard_.Held(key))
            return true;
    }
    for (const auto& [id, pad] : gamepads_.Pads()) {
        for (SDL_GameControllerButton button : bindings_.Buttons(action)) {
            if (pad.held[static_cast<std::size_t>(button)])
                return true;
        }
        for (SDL_GameControllerAxis axis : bindings_.Triggers(action)) {
            // Strictly greater: at a threshold of 0.5, a trigger at exactly 0.5 is not held.
            if (pad.Trigger(axis) > gamepads_.TriggerThreshold())
                return true;
        }
    }
    return false;
}

// Reads the down flags, so a key tapped within one frame is pressed here although ActionHeld() is
// already false.
bool Input::ActionPressed(GameAction action) const {
    for (SDL_Scancode key : bindings_.Keys(action)) {
        if (keyboard_.Down(key))
            return true;
    }
    for (const auto& [id, pad] : gamepads_.Pads()) {
        for (SDL_GameControllerButton button : bindings_.Buttons(action)) {
            if (pad.down[static_cast<std::size_t>(button)])
                return true;
        }
        for (SDL_GameControllerAxis axis : bindings_.Triggers(action)) {
            if (pad.TriggerDown(axis))
                return true;
        }
    }
    return false;
}

void Input::SetVirtualSteer(glm::vec2 direction) {
    virtualSteer_ = ClampLength(direction);
    // A zero direction also takes over: keys and sticks stay ignored until ClearVirtualSteer().
    virtualSteerActive_ = true;
    Refresh();
}

void Input::ClearVirtualSteer() {
    virtualSteer_ = {0.0f, 0.0f};
    virtualSteerActive_ = false;
    Refresh();
}

void Input::SetVirtualAim(glm::vec2 direction) {
    virtualAim_ = ClampLength(direction);
    virtualAimActive_ = true;
    Refresh();
}

void Input::ClearVirtualAim() {
    virtualAim_ = {0.0f, 0.0f};
    virtualAimActive_ = false;
    Refresh();
}

// Opposite directions cancel to 0. Up and right together give {1, 1}, scaled to about {0.71, 0.71}
// so diagonals are no faster; the length check avoids dividing by zero when nothing is held.
glm::vec2 Input::DigitalSteer() const {
    const auto axis = [this](GameAction negative, GameAction positive) {
        return (ActionHeld(positive) ? 1.0f : 0.0f) - (ActionHeld(negative) ? 1.0f : 0.0f);
    };
    const glm::vec2 v{axis(GameAction::SteerLeft, GameAction::SteerRight),
                      axis(GameAction::SteerDown, GameAction::SteerUp)};
    const float length = glm::length(v);
    return length > 0.0f ? v / length : v;
}

// The dead zone is applied before comparing, so a slightly drifting stick cannot win. Without pads
// the result is zero, and on a tie the earlier pad stays.
glm::vec2 Input::StrongestStick(bool left) const {
    glm::vec2 best{0.0f, 0.0f};
    for (const auto& [id, pad] : gamepads_.Pads()) {
        const glm::vec2 v =
            Gamepads::ApplyDeadZone(left ? pad.leftStick : pad.rightStick, bindings_.stickDeadZone);
        if (glm::length(v) > glm::length(best))
            best = v;
    }
    return best;
}

void Input::Refresh() {
    Controls c;
    if (virtualSteerActive_) {
        c.steer = virtualSteer_;
    } else {
        const glm::vec2 stick = StrongestStick(true);
        const glm::vec2 keys = DigitalSteer();
        // Keys win ties: a stick at 0.9 loses to a held key of length 1.
        c.steer = glm::length(stick) > glm::length(keys) ? stick : keys;
    }
    if (virtualAimActive_) {
        c.aim = virtualAim_;
        // Active even at zero length, unlike the stick aim below, which must leave its dead zone.
        c.aimActive = true;
    } else {
        c.aim = StrongestStick(false);
        c.aimActive = glm::length(c.aim) > 0.0f;
    }
    c.throwPressed = ActionPressed(GameAction::Throw);
    c.throwHeld = ActionHeld(GameAction::Throw);
    c.boostPressed = ActionPressed(GameAction::Boost);
    c.boostHeld = ActionHeld(GameAction::Boost);
    c.pausePressed = ActionPressed(GameAction::Pause);
    controls_ = c;
}

}  // namespace engine
