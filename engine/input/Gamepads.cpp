/*
 * Turns SDL controller events into per-controller state that can be polled. BeginFrame should run
 * before a frame's events are fed in, as it clears the press flags that HandleEvent then sets.
 * Opened controllers are owned by handles in open_ and also listed in a registry shared by all
 * Gamepads objects; the handle's deleter keeps the two in step.
 */
#include "engine/input/Gamepads.h"

#include "engine/core/Log.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

namespace {

std::vector<SDL_GameController*>& PadRegistry() {
    static std::vector<SDL_GameController*> registry;
    return registry;
}

float AxisValue(Sint16 value) {
    // Sint16 reaches -32768, which divides to slightly below -1, hence the clamp.
    return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

float Gamepads::Pad::Trigger(SDL_GameControllerAxis axis) const {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        return leftTrigger;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return rightTrigger;
    return 0.0f;
}

bool Gamepads::Pad::TriggerDown(SDL_GameControllerAxis axis) const {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT)
        return leftTriggerDown;
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return rightTriggerDown;
    return false;
}

void Gamepads::CloseController::operator()(SDL_GameController* controller) const {
    // One entry per open reference: two Gamepads objects may hold the same controller.
    auto& registry = PadRegistry();
    // Unlisted before closing, so the registry does not hold a closed controller. Only one entry
    // goes, leaving those of other owners.
    if (auto it = std::find(registry.begin(), registry.end(), controller); it != registry.end())
        registry.erase(it);
    SDL_GameControllerClose(controller);
}

Gamepads::~Gamepads() = default;

void Gamepads::BeginFrame() {
    // Clears just the press flags; held buttons, sticks and trigger travel last until an event
    // changes them.
    for (auto& [id, pad] : pads_) {
        pad.down.fill(false);
        pad.leftTriggerDown = false;
        pad.rightTriggerDown = false;
    }
}

bool Gamepads::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device SDL passes a device index; for a removed one, and for axis and
            // button events, it passes the instance id.
            Open(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            HandleAxis(event.caxis);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleButton(event.cbutton);
            return true;
        default:
            return false;
    }
}

void Gamepads::Open(int deviceIndex) {
    SDL_GameController* raw = SDL_GameControllerOpen(deviceIndex);
    if (raw == nullptr) {
        Log::Warning("Game controller {} not opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(raw));
    if (open_.contains(id)) {
        // Announced twice: SDL handed out another reference to the same controller.
        SDL_GameControllerClose(raw);
        return;
    }
    PadRegistry().push_back(raw);
    open_.emplace(id, ControllerHandle(raw));
    // Creates a resting state so the pad is listed before its first input; state already created
    // by earlier events is kept.
    pads_[id];
    const char* name = SDL_GameControllerName(raw);
    Log::Info("Game controller connected: {}", name != nullptr ? name : "unnamed");
}

void Gamepads::Close(SDL_JoystickID id) {
    pads_.erase(id);
    // Erasing the handle closes the controller. Nothing is logged for an id that only had state
    // from plain events.
    if (open_.erase(id) > 0)
        Log::Info("Game controller disconnected");
}

void Gamepads::HandleAxis(const SDL_ControllerAxisEvent& event) {
    Pad& pad = pads_[event.which];
    const float v = AxisValue(event.value);
    switch (event.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            pad.leftStick.x = v;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            pad.leftStick.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            pad.rightStick.x = v;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            pad.rightStick.y = -v;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
            const float t = std::max(v, 0.0f);
            // Compares with the previous travel, so it must run before that is overwritten. At a
            // threshold of 0.5, going from 0.4 to 0.6 is a press and 0.6 to 0.8 is not. The or
            // keeps a press that is released within the same frame.
            pad.leftTriggerDown |= pad.leftTrigger <= triggerThreshold_ && t > triggerThreshold_;
            pad.leftTrigger = t;
            break;
        }
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
            const float t = std::max(v, 0.0f);
            pad.rightTriggerDown |= pad.rightTrigger <= triggerThreshold_ && t > triggerThreshold_;
            pad.rightTrigger = t;
            break;
        }
        default:
            break;
    }
}

void Gamepads::HandleButton(const SDL_ControllerButtonEvent& event) {
    // The button number indexes fixed arrays, so larger values are dropped.
    if (event.button >= SDL_CONTROLLER_BUTTON_MAX)
        return;
    Pad& pad = pads_[event.which];
    const bool pressed = event.type == SDL_CONTROLLERBUTTONDOWN;
    // A repeated down event without a release between is not a new press.
    if (pressed && !pad.held[event.button])
        pad.down[event.button] = true;
    pad.held[event.button] = pressed;
}

glm::vec2 Gamepads::ApplyDeadZone(glm::vec2 raw, float deadZone) {
    const float length = glm::length(raw);
    // The second test prevents a division by zero length below when the dead zone is negative.
    if (length <= deadZone || length <= 0.0f)
        return {0.0f, 0.0f};
    // With a dead zone of 0.2, a stick at (0.6, 0) gives 0.4 / 0.8, so (0.5, 0). The cap matters
    // on diagonals, where the raw length can exceed 1.
    const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return raw * (scaled / length);
}

std::span<SDL_GameController* const> Gamepads::AllOpen() {
    // The span views the live registry, so opening or closing a controller may invalidate it; use
    // it at once.
    return PadRegistry();
}

}  // namespace engine
