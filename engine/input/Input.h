#pragma once
// Input: the one place SDL input events enter the game. The window owner calls, every frame:
//     input.BeginFrame();
//     while (SDL_PollEvent(&event)) input.HandleEvent(event);
// before the game's updates run. Headless runs and tests feed synthetic SDL_Events the same way.
//
// It keeps the keyboard, the pointer (mouse and touch as one model) and the game controllers, and
// folds keys, gamepad and the on-screen controls into one Controls state through the bindings. The
// on-screen joystick and aim pad write through SetVirtualSteer / SetVirtualAim, so the game reads one
// movement vector, InputDirection(), whatever the device. Window-level requests (quit, fullscreen,
// frame stats) are raised as events for the window owner; Input never touches the window itself.

#include "engine/core/Event.h"
#include "engine/input/Controls.h"
#include "engine/input/Gamepads.h"
#include "engine/input/InputBindings.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Pointer.h"

#include <SDL.h>

namespace engine {

class Input {
  public:
    explicit Input(InputBindings bindings = InputBindings::Defaults());
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    /// The input system the running game reads (the most recently created one still alive), or null.
    static Input* Current();

    void SetBindings(InputBindings bindings);
    const InputBindings& Bindings() const { return bindings_; }

    /// Clears the presses, releases and pointer events of the previous frame.
    void BeginFrame();
    void HandleEvent(const SDL_Event& event);

    // Keyboard by scancode.
    bool KeyHeld(SDL_Scancode key) const { return keyboard_.Held(key); }
    bool KeyDown(SDL_Scancode key) const { return keyboard_.Down(key); }
    bool KeyUp(SDL_Scancode key) const { return keyboard_.Up(key); }

    /// An action is held while any bound key, button or trigger is; pressed in the frame one went down.
    bool ActionHeld(GameAction action) const;
    bool ActionPressed(GameAction action) const;

    const Controls& controls() const { return controls_; }
    /// The movement vector every input path feeds (length <= 1, +y up).
    glm::vec2 InputDirection() const { return controls_.steer; }

    /// The on-screen joystick: while set, it alone steers. Longer vectors are shortened to length 1.
    void SetVirtualSteer(glm::vec2 direction);
    void ClearVirtualSteer();
    /// The on-screen aim pad: while set, it is the aim.
    void SetVirtualAim(glm::vec2 direction);
    void ClearVirtualAim();

    Pointer& pointer() { return pointer_; }
    const Pointer& pointer() const { return pointer_; }
    const Gamepads& gamepads() const { return gamepads_; }
    /// Forwarded to the pointer: touch coordinates are scaled by this size.
    void SetWindowSize(int width, int height) { pointer_.SetWindowSize(width, height); }

    /// SDL_QUIT arrived (stays set).
    bool QuitRequested() const { return quitRequested_; }

    Event<> onQuit;
    Event<> onToggleFullscreen;
    Event<> onToggleFrameStats;

  private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void Refresh();
    glm::vec2 DigitalSteer() const;
    glm::vec2 StrongestStick(bool left) const;

    InputBindings bindings_;
    Keyboard keyboard_;
    Pointer pointer_;
    Gamepads gamepads_;
    Controls controls_;
    glm::vec2 virtualSteer_{0.0f, 0.0f};
    glm::vec2 virtualAim_{0.0f, 0.0f};
    bool virtualSteerActive_ = false;
    bool virtualAimActive_ = false;
    bool quitRequested_ = false;
    Input* previous_ = nullptr;
};

}  // namespace engine
