#pragma once
// KeyBindingsPanel: rebinding the controls. Each row names an action with its key and its gamepad
// button; pressing one waits for the next key (by scancode, so the layout of the keyboard does not
// matter) or gamepad button, which then drives that action. Escape cancels a wait; Reset brings the
// shipped bindings back. Every change is stored at once and used by the input straight away.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/GameAction.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Input;
class ScreenStack;
}  // namespace engine

class KeyBindingsPanel : public engine::Component, public engine::Screen {
  public:
    enum class Device { Key, Pad };
    /// The actions a player can rebind, in the order of the rows.
    static const std::vector<engine::GameAction>& Actions();

    KeyBindingsPanel(engine::Input& input, engine::ScreenStack* screens);

    /// Starts waiting for a key or button for `action`.
    void Listen(engine::GameAction action, Device device);
    bool IsListening() const { return waiting_.has_value(); }
    void CancelListen();
    /// Binds `key` as the action's only key (taking it away from any other action).
    void BindKey(engine::GameAction action, SDL_Scancode key);
    void BindButton(engine::GameAction action, SDL_GameControllerButton button);
    void ResetToDefaults();
    /// The shipped bindings (assets/Scene/Input.json).
    static engine::InputBindings Shipped();

    /// The row text of an action's key or button ("-" when none).
    std::string KeyText(engine::GameAction action) const;
    std::string ButtonText(engine::GameAction action) const;
    /// Called after each change (the layout rewrites its rows).
    std::function<void()> onChanged;

    void Show();
    void Hide();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }

  private:
    void Store(engine::InputBindings bindings);
    engine::Input* input_;
    engine::ScreenStack* screens_;
    std::optional<std::pair<engine::GameAction, Device>> waiting_;
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padBefore_{};
};
