/*
 * Builds bindings by laying a JSON text over the built-in defaults. The helpers fill a local
 * object and throw on the first problem; InputBindings::Parse() is the one place that catches,
 * logs and returns fresh defaults, so a half-applied file never reaches the caller. Keys, buttons
 * and triggers share ParseActionLists() and differ only in how a name is looked up and where the
 * list is stored. LoadFile() only reads the text and passes it on.
 */
#include "engine/input/InputBindings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

using nlohmann::json;

// Bindings problems are gathered as exceptions inside the parse and reported once at its boundary.
[[noreturn]] void Fail(const std::string& reason) {
    throw std::runtime_error(reason);
}

// Fail() never returns, so the dereference is reached only with a known action.
GameAction ActionFor(const std::string& key) {
    const auto action = ParseGameAction(key);
    if (!action)
        Fail(fmt::format("unknown action \"{}\"", key));
    return *action;
}

// Reads {"Action": ["name", ...], ...}; `lookup` turns a name into its code or fails.
template <typename Code, typename Lookup, typename Store>
void ParseActionLists(const json& object, const char* what, Lookup lookup, Store store) {
    // `what` serves only to name the section in the error message.
    if (!object.is_object())
        Fail(fmt::format("\"{}\" is not an object", what));
    for (const auto& [key, list] : object.items()) {
        const GameAction action = ActionFor(key);
        if (!list.is_array())
            Fail(fmt::format("\"{}\" is not a list of names", key));
        // A fresh list for each action means the file replaces the defaults instead of adding to
        // them: "Throw": ["Return"] drops Space, and "Throw": [] leaves the action without keys.
        std::vector<Code> codes;
        for (const json& name : list) {
            // One bad entry rejects the whole text; it is not skipped.
            if (!name.is_string())
                Fail(fmt::format("\"{}\" holds a value that is not a name", key));
            codes.push_back(lookup(name.get<std::string>()));
        }
        store(action, std::move(codes));
    }
}

// Names are SDL's scancode names, such as "Space" or "Left Shift".
void ParseKeys(const json& keys, InputBindings& out) {
    ParseActionLists<SDL_Scancode>(
        keys, "keys",
        [](const std::string& name) {
            const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
            // SDL returns this code for a name it does not know; stored, it would be a binding
            // that Keyboard never reports as held.
            if (code == SDL_SCANCODE_UNKNOWN)
                Fail(fmt::format("unknown key \"{}\"", name));
            return code;
        },
        [&out](GameAction action, std::vector<SDL_Scancode> codes) {
            out.SetKeys(action, std::move(codes));
        });
}

// Names are SDL's controller mapping strings, such as "dpup" or "start".
void ParseButtons(const json& buttons, InputBindings& out) {
    ParseActionLists<SDL_GameControllerButton>(
        buttons, "buttons",
        [](const std::string& name) {
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
            if (button == SDL_CONTROLLER_BUTTON_INVALID)
                Fail(fmt::format("unknown button \"{}\"", name));
            return button;
        },
        [&out](GameAction action, std::vector<SDL_GameControllerButton> codes) {
            out.SetButtons(action, std::move(codes));
        });
}

void ParseTriggers(const json& triggers, InputBindings& out) {
    ParseActionLists<SDL_GameControllerAxis>(
        triggers, "triggers",
        [](const std::string& name) {
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
            // SDL also resolves stick axes such as "leftx" here. They are refused because sticks
            // are read as vectors in Input, not as presses; "lefttrigger" passes.
            if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
                Fail(fmt::format("\"{}\" is not a trigger", name));
            }
            return axis;
        },
        [&out](GameAction action, std::vector<SDL_GameControllerAxis> codes) {
            out.SetTriggers(action, std::move(codes));
        });
}

// A missing key yields `fallback`, but a present key of the wrong kind or range fails the whole
// parse.
float Fraction(const json& gamepad, const char* key, float fallback) {
    if (!gamepad.contains(key))
        return fallback;
    const json& value = gamepad.at(key);
    if (!value.is_number())
        Fail(fmt::format("\"{}\" is not a number", key));
    const float f = value.get<float>();
    // Accepts 0 and 0.99 but not 1: triggers must exceed their threshold, which full travel could
    // not do at 1. The negated form also rejects NaN.
    if (!(f >= 0.0f && f < 1.0f))
        Fail(fmt::format("\"{}\" is outside 0..1", key));
    return f;
}

void ParseGamepad(const json& gamepad, InputBindings& out) {
    if (!gamepad.is_object())
        Fail("\"gamepad\" is not an object");
    // The current values serve as fallbacks, so an omitted setting keeps its default.
    out.stickDeadZone = Fraction(gamepad, "stickDeadZone", out.stickDeadZone);
    out.triggerThreshold = Fraction(gamepad, "triggerThreshold", out.triggerThreshold);
    if (gamepad.contains("buttons"))
        ParseButtons(gamepad.at("buttons"), out);
    if (gamepad.contains("triggers"))
        ParseTriggers(gamepad.at("triggers"), out);
}

InputBindings ParseOrThrow(std::string_view text) {
    // Malformed text throws here; the exception derives from std::exception, so Parse() handles it
    // like a Fail().
    const json root = json::parse(text);
    if (!root.is_object())
        Fail("the top level is not an object");
    // Each section below overwrites only the actions it names, which is why the defaults must be
    // in place first.
    InputBindings out = InputBindings::Defaults();
    if (root.contains("keys"))
        ParseKeys(root.at("keys"), out);
    if (root.contains("gamepad"))
        ParseGamepad(root.at("gamepad"), out);
    return out;
}

void ReportFallback(std::string_view source, std::string_view reason) {
    Log::Error("Input bindings {} not loaded ({}); using the default bindings", source, reason);
}

}  // namespace

// An action not set here for some device keeps an empty list, which never matches: the two
// toggles, for example, have no button or trigger. Within a list, any one entry is enough.
InputBindings InputBindings::Defaults() {
    InputBindings b;
    b.SetKeys(GameAction::SteerUp, {SDL_SCANCODE_W, SDL_SCANCODE_UP});
    b.SetKeys(GameAction::SteerDown, {SDL_SCANCODE_S, SDL_SCANCODE_DOWN});
    b.SetKeys(GameAction::SteerLeft, {SDL_SCANCODE_A, SDL_SCANCODE_LEFT});
    b.SetKeys(GameAction::SteerRight, {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT});
    b.SetKeys(GameAction::Throw, {SDL_SCANCODE_SPACE});
    b.SetKeys(GameAction::Boost, {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT});
    b.SetKeys(GameAction::Pause, {SDL_SCANCODE_ESCAPE});
    b.SetKeys(GameAction::ToggleFrameStats, {SDL_SCANCODE_F3});
    b.SetKeys(GameAction::ToggleFullscreen, {SDL_SCANCODE_F11});
    b.SetButtons(GameAction::SteerUp, {SDL_CONTROLLER_BUTTON_DPAD_UP});
    b.SetButtons(GameAction::SteerDown, {SDL_CONTROLLER_BUTTON_DPAD_DOWN});
    b.SetButtons(GameAction::SteerLeft, {SDL_CONTROLLER_BUTTON_DPAD_LEFT});
    b.SetButtons(GameAction::SteerRight, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
    b.SetButtons(GameAction::Pause, {SDL_CONTROLLER_BUTTON_START});
    b.SetTriggers(GameAction::Throw, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT});
    b.SetTriggers(GameAction::Boost, {SDL_CONTROLLER_AXIS_TRIGGERLEFT});
    return b;
}

InputBindings InputBindings::Parse(std::string_view jsonText, std::string_view source) {
    try {
        return ParseOrThrow(jsonText);
    } catch (const std::exception& e) {
        ReportFallback(source, e.what());
        // Built anew, since whatever was parsed before the failure is gone with the exception.
        return Defaults();
    }
}

InputBindings InputBindings::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Any failure to open the file ends here, not only a missing one.
    if (!in) {
        ReportFallback(path.string(), "file not found");
        return Defaults();
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives empty text, which is not valid JSON, so it also ends in the defaults.
    return Parse(text.str(), path.string());
}

// False for an action without keys. The search is linear, which suits lists of a few entries.
bool InputBindings::IsKeyBound(GameAction action, SDL_Scancode key) const {
    const auto& keys = Keys(action);
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

bool InputBindings::IsButtonBound(GameAction action, SDL_GameControllerButton button) const {
    const auto& buttons = Buttons(action);
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

}  // namespace engine
