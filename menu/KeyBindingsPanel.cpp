/*
 * Lets the player rebind keys and gamepad buttons. Listen records which action and device are
 * waiting, Update watches for the press, and BindKey or BindButton edits a copy of the bindings
 * and passes it to Store, which saves it and makes it live. Changes to the wait or the bindings
 * call onChanged, so that the owner can read KeyText and ButtonText again. Being enabled or
 * disabled puts the panel on the screen stack or takes it off.
 */
#include "menu/KeyBindingsPanel.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScreenStack.h"
#include "shell/DesktopSettings.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Merges all connected pads: a button counts as held if at least one pad holds it, so any pad can
// be used for binding.
std::array<bool, SDL_CONTROLLER_BUTTON_MAX> BindingPadButtonsHeld(const engine::Input& input) {
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> held{};
    for (const auto& [id, pad] : input.gamepads().Pads()) {
        for (std::size_t i = 0; i < held.size(); ++i)
            held[i] = held[i] || pad.held[i];
    }
    return held;
}

// Gamepad controls as their buttons are printed.
std::string BindingPadName(const char* sdlName) {
    static const std::pair<std::string_view, const char*> kNames[] = {
        {"a", "A"},
        {"b", "B"},
        {"x", "X"},
        {"y", "Y"},
        {"back", "Back"},
        {"guide", "Guide"},
        {"start", "Start"},
        {"leftstick", "L3"},
        {"rightstick", "R3"},
        {"leftshoulder", "LB"},
        {"rightshoulder", "RB"},
        {"dpup", "D-pad Up"},
        {"dpdown", "D-pad Down"},
        {"dpleft", "D-pad Left"},
        {"dpright", "D-pad Right"},
        {"lefttrigger", "LT"},
        {"righttrigger", "RT"},
    };
    for (const auto& [sdl, shown] : kNames) {
        // One side is a string_view, so this compares the characters and not the pointers. A name
        // missing from the table is returned as it is.
        if (sdl == sdlName)
            return shown;
    }
    return sdlName;
}

}  // namespace

const std::vector<engine::GameAction>& KeyBindingsPanel::Actions() {
    using engine::GameAction;
    static const std::vector<GameAction> actions{
        GameAction::SteerUp, GameAction::SteerDown, GameAction::SteerLeft, GameAction::SteerRight,
        GameAction::Throw,   GameAction::Boost,     GameAction::Pause};
    return actions;
}

KeyBindingsPanel::KeyBindingsPanel(engine::Input& input, engine::ScreenStack* screens)
    : input_(&input), screens_(screens) {}

engine::InputBindings KeyBindingsPanel::Shipped() {
    return engine::InputBindings::LoadFile(engine::Resources::Root() / "Scene/Input.json");
}

// Remembers the buttons held at this moment, so the press that started the wait is not itself
// taken as the new binding.
void KeyBindingsPanel::Listen(engine::GameAction action, Device device) {
    waiting_ = std::make_pair(action, device);
    padBefore_ = BindingPadButtonsHeld(*input_);
    if (onChanged)
        onChanged();
}

void KeyBindingsPanel::CancelListen() {
    waiting_.reset();
    if (onChanged)
        onChanged();
}

void KeyBindingsPanel::BindKey(engine::GameAction action, SDL_Scancode key) {
    // Works on a copy, so the live bindings stay unchanged until Store replaces them in one go.
    engine::InputBindings b = input_->Bindings();
    // One key drives one action: it leaves whatever it drove before.
    for (engine::GameAction other : engine::kAllGameActions) {
        std::vector<SDL_Scancode> keys = b.Keys(other);
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        b.SetKeys(other, std::move(keys));
    }
    // Set after the loop, and to this key alone, so the action loses its other keys too. If Space
    // drove Throw and is now given to Boost, Boost has only Space, and Throw, if it had no other
    // key, shows "-".
    b.SetKeys(action, {key});
    Store(std::move(b));
}

// Follows the same rule as BindKey, for buttons only; trigger bindings are left as they are.
void KeyBindingsPanel::BindButton(engine::GameAction action, SDL_GameControllerButton button) {
    engine::InputBindings b = input_->Bindings();
    for (engine::GameAction other : engine::kAllGameActions) {
        std::vector<SDL_GameControllerButton> buttons = b.Buttons(other);
        buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
        b.SetButtons(other, std::move(buttons));
    }
    b.SetButtons(action, {button});
    Store(std::move(b));
}

void KeyBindingsPanel::ResetToDefaults() {
    waiting_.reset();
    input_->SetBindings(Shipped());
    // Loads, changes one field and saves, so the other desktop settings are kept.
    DesktopSettings settings = DesktopSettings::Load();
    settings.bindings.clear();
    settings.Save();
    if (onChanged)
        onChanged();
}

void KeyBindingsPanel::Store(engine::InputBindings bindings) {
    waiting_.reset();
    DesktopSettings settings = DesktopSettings::Load();
    // The JSON must be made before the bindings are moved into the input below, since their
    // content cannot be relied on after the move.
    settings.bindings = DesktopSettings::ToJson(bindings);
    settings.Save();
    input_->SetBindings(std::move(bindings));
    if (onChanged)
        onChanged();
}

std::string KeyBindingsPanel::KeyText(engine::GameAction action) const {
    if (waiting_ && waiting_->first == action && waiting_->second == Device::Key)
        return engine::Localization::Translate("Press a key");
    std::string out;
    for (SDL_Scancode key : input_->Bindings().Keys(action)) {
        if (!out.empty())
            out += " / ";
        out += SDL_GetScancodeName(key);
    }
    return out.empty() ? "-" : out;
}

// Lists buttons first and then triggers, for example "A / RT". A control SDL has no name for is
// left out, separator included.
std::string KeyBindingsPanel::ButtonText(engine::GameAction action) const {
    if (waiting_ && waiting_->first == action && waiting_->second == Device::Pad)
        return engine::Localization::Translate("Press a button");
    std::string out;
    for (SDL_GameControllerButton button : input_->Bindings().Buttons(action)) {
        if (const char* name = SDL_GameControllerGetStringForButton(button)) {
            if (!out.empty())
                out += " / ";
            out += BindingPadName(name);
        }
    }
    for (SDL_GameControllerAxis axis : input_->Bindings().Triggers(action)) {
        if (const char* name = SDL_GameControllerGetStringForAxis(axis)) {
            if (!out.empty())
                out += " / ";
            out += BindingPadName(name);
        }
    }
    return out.empty() ? "-" : out;
}

void KeyBindingsPanel::Show() {
    gameObject().SetActive(true);
}

void KeyBindingsPanel::Hide() {
    // Drops a pending wait, so a key pressed after reopening is not bound by surprise. The labels
    // catch up in OnEnable.
    waiting_.reset();
    gameObject().SetActive(false);
}

void KeyBindingsPanel::OnEnable() {
    if (screens_)
        screens_->Push(*this, *this);
    if (onChanged)
        onChanged();
}

void KeyBindingsPanel::OnDisable() {
    if (screens_)
        screens_->Remove(*this);
}

void KeyBindingsPanel::Update() {
    if (!waiting_)
        return;
    // A copy, not a reference: binding goes through Store, which resets waiting_ while action is
    // still in use.
    const auto [action, device] = *waiting_;
    if (device == Device::Key) {
        // Starts at the first real key, past the unknown code. If several keys go down in one
        // frame, the lowest scancode wins and the rest are ignored.
        for (int code = SDL_SCANCODE_A; code < SDL_NUM_SCANCODES; ++code) {
            const auto key = static_cast<SDL_Scancode>(code);
            // Escape stays the way out of the wait (and the menus).
            if (key == SDL_SCANCODE_ESCAPE || !input_->KeyDown(key))
                continue;
            BindKey(action, key);
            return;
        }
        return;
    }
    const auto held = BindingPadButtonsHeld(*input_);
    for (std::size_t i = 0; i < held.size(); ++i) {
        // Only a change from released to held counts.
        if (held[i] && !padBefore_[i]) {
            BindButton(action, static_cast<SDL_GameControllerButton>(i));
            return;
        }
    }
    // Refreshed every frame of the wait, so a button held when it began can be bound once it is
    // released and pressed again.
    padBefore_ = held;
}

// Pause steps back one level at a time: it ends a wait first, and closes the panel only when
// nothing is waiting.
bool KeyBindingsPanel::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause) {
        if (waiting_)
            CancelListen();
        else
            Hide();
    }
    return true;
}

bool KeyBindingsPanel::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}
