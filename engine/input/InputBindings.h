#pragma once
// InputBindings: which keys, gamepad buttons and gamepad triggers drive each GameAction, plus the
// gamepad tuning (stick dead zone, trigger threshold). Loading never fails: a missing or malformed
// bindings file logs one error line and yields the built-in defaults, which match assets/Scene/Input.json.
// Actions a valid file leaves out keep their default bindings.

#include "engine/input/GameAction.h"

#include <SDL.h>

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

class InputBindings {
  public:
    /// WASD and arrows steer, Space throws, either Shift boosts, Escape pauses, F3 frame stats,
    /// F11 fullscreen; the d-pad steers, the right trigger throws, the left trigger boosts, Start pauses.
    static InputBindings Defaults();
    /// Parses bindings JSON text; `source` names it in the error line.
    static InputBindings Parse(std::string_view jsonText, std::string_view source);
    static InputBindings LoadFile(const std::filesystem::path& path);

    const std::vector<SDL_Scancode>& Keys(GameAction action) const { return keys_[Index(action)]; }
    const std::vector<SDL_GameControllerButton>& Buttons(GameAction action) const {
        return buttons_[Index(action)];
    }
    /// Trigger axes (SDL_CONTROLLER_AXIS_TRIGGERLEFT / ...RIGHT) that count as pressing the action.
    const std::vector<SDL_GameControllerAxis>& Triggers(GameAction action) const {
        return triggers_[Index(action)];
    }
    void SetKeys(GameAction action, std::vector<SDL_Scancode> keys) {
        keys_[Index(action)] = std::move(keys);
    }
    void SetButtons(GameAction action, std::vector<SDL_GameControllerButton> buttons) {
        buttons_[Index(action)] = std::move(buttons);
    }
    void SetTriggers(GameAction action, std::vector<SDL_GameControllerAxis> triggers) {
        triggers_[Index(action)] = std::move(triggers);
    }

    bool IsKeyBound(GameAction action, SDL_Scancode key) const;
    bool IsButtonBound(GameAction action, SDL_GameControllerButton button) const;

    /// Stick deflection (0..1) below which a stick reads as centred; the rest is rescaled to 0..1.
    float stickDeadZone = 0.2f;
    /// Trigger travel (0..1) at which a trigger counts as pressed.
    float triggerThreshold = 0.5f;

  private:
    static constexpr std::size_t kCount = kAllGameActions.size();
    static std::size_t Index(GameAction action) { return static_cast<std::size_t>(action); }

    std::array<std::vector<SDL_Scancode>, kCount> keys_;
    std::array<std::vector<SDL_GameControllerButton>, kCount> buttons_;
    std::array<std::vector<SDL_GameControllerAxis>, kCount> triggers_;
};

}  // namespace engine
