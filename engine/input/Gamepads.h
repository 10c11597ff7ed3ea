#pragma once
// Gamepads: the game controllers SDL reports. A controller is opened when SDL announces it
// (SDL_CONTROLLERDEVICEADDED) and closed when it goes away (SDL_CONTROLLERDEVICEREMOVED) or when this
// object is destroyed. Each controller's sticks, triggers and buttons are kept by its instance id;
// axis and button events for an id that was never opened still create its state, which lets tests and
// replays feed plain events. Stick y is flipped so that +y points up, like the game's steering.
// The open controllers are also listed process-wide for Haptics.

#include <SDL.h>

#include <glm/vec2.hpp>

#include <array>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace engine {

class Gamepads {
  public:
    struct Pad {
        glm::vec2 leftStick{0.0f, 0.0f};   // raw, -1..1 per axis, +y up
        glm::vec2 rightStick{0.0f, 0.0f};  // raw, -1..1 per axis, +y up
        float leftTrigger = 0.0f;          // 0..1
        float rightTrigger = 0.0f;         // 0..1
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> down{};
        bool leftTriggerDown = false;  // crossed the threshold since the last BeginFrame
        bool rightTriggerDown = false;

        float Trigger(SDL_GameControllerAxis axis) const;
        bool TriggerDown(SDL_GameControllerAxis axis) const;
    };

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Trigger travel above which a trigger reads as pressed.
    void SetTriggerThreshold(float threshold) { triggerThreshold_ = threshold; }
    float TriggerThreshold() const { return triggerThreshold_; }

    void BeginFrame();
    /// Takes controller events; true when the event was one.
    bool HandleEvent(const SDL_Event& event);

    const std::map<SDL_JoystickID, Pad>& Pads() const { return pads_; }
    /// Controllers actually opened by this object.
    int OpenCount() const { return static_cast<int>(open_.size()); }

    /// `raw` with a radial dead zone: inside `deadZone` it is zero; beyond, the length is rescaled
    /// so the edge of the dead zone reads 0 and full deflection 1 (never more than 1).
    static glm::vec2 ApplyDeadZone(glm::vec2 raw, float deadZone);
    /// Every controller any Gamepads object has open, for haptics.
    static std::span<SDL_GameController* const> AllOpen();

  private:
    struct CloseController {
        void operator()(SDL_GameController* controller) const;
    };
    using ControllerHandle = std::unique_ptr<SDL_GameController, CloseController>;

    void Open(int deviceIndex);
    void Close(SDL_JoystickID id);
    void HandleAxis(const SDL_ControllerAxisEvent& event);
    void HandleButton(const SDL_ControllerButtonEvent& event);

    std::map<SDL_JoystickID, ControllerHandle> open_;
    std::map<SDL_JoystickID, Pad> pads_;
    float triggerThreshold_ = 0.5f;
};

}  // namespace engine
