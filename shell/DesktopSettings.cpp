/*
 * Moves the desktop settings between the record and the stored preferences, and the key bindings
 * between their object form and JSON text. Load() replaces values outside their range with
 * defaults, and Bindings() parses the stored text only when it is asked for. Neither Load() nor
 * Save() looks inside the bindings text.
 */
#include "shell/DesktopSettings.h"

#include "engine/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// Load() and Save() share these keys; after renaming one, the value a player stored under the old
// name is no longer read.
constexpr const char* kDesktopVsync = "Desktop_VSync";
constexpr const char* kDesktopFrameCap = "Desktop_FrameCap";
constexpr const char* kDesktopUiScale = "Desktop_UiScale";
constexpr const char* kDesktopPauseOnFocus = "Desktop_PauseOnFocusLoss";
constexpr const char* kDesktopMuteOnFocus = "Desktop_MuteOnFocusLoss";
constexpr const char* kDesktopBindings = "Desktop_Bindings";

}  // namespace

DesktopSettings DesktopSettings::Load() {
    DesktopSettings s;
    s.vsync = engine::PlayerPrefs::GetInt(kDesktopVsync, s.vsync ? 1 : 0) != 0;
    const int cap = engine::PlayerPrefs::GetInt(kDesktopFrameCap, 0);
    // Anything outside 30 to 1000 means no cap: a stored 20 gives 0, while 144 is kept.
    s.frameCap = cap >= kMinFrameCap && cap <= 1000 ? cap : 0;
    const float scale = engine::PlayerPrefs::GetFloat(kDesktopUiScale, 1.0f);
    // A scale outside 0.8 to 1.25 goes back to 1 instead of to the nearest limit, so 3.0 gives
    // 1.0. A NaN fails both comparisons and gives 1.0 too.
    s.uiScale = scale >= kMinUiScale && scale <= kMaxUiScale ? scale : 1.0f;
    s.pauseOnFocusLoss = engine::PlayerPrefs::GetInt(kDesktopPauseOnFocus, 1) != 0;
    s.muteOnFocusLoss = engine::PlayerPrefs::GetInt(kDesktopMuteOnFocus, 0) != 0;
    s.bindings = engine::PlayerPrefs::GetString(kDesktopBindings);
    return s;
}

bool DesktopSettings::Save() const {
    // In the lines below the call stands left of "&& ok", so every value is still written after an
    // earlier one was refused, and one refusal is enough to return false.
    bool ok = engine::PlayerPrefs::SetInt(kDesktopVsync, vsync ? 1 : 0);
    ok = engine::PlayerPrefs::SetInt(kDesktopFrameCap, frameCap) && ok;
    ok = engine::PlayerPrefs::SetFloat(kDesktopUiScale, std::clamp(uiScale, kMinUiScale, kMaxUiScale)) && ok;
    ok = engine::PlayerPrefs::SetInt(kDesktopPauseOnFocus, pauseOnFocusLoss ? 1 : 0) && ok;
    ok = engine::PlayerPrefs::SetInt(kDesktopMuteOnFocus, muteOnFocusLoss ? 1 : 0) && ok;
    ok = engine::PlayerPrefs::SetString(kDesktopBindings, bindings) && ok;
    return ok;
}

engine::InputBindings DesktopSettings::Bindings(const engine::InputBindings& shipped) const {
    if (bindings.empty())
        return shipped;
    // Parse never fails: a damaged text is logged and gives the built-in defaults, which is the
    // shipped file's content too.
    return engine::InputBindings::Parse(bindings, "the stored key bindings");
}

std::string DesktopSettings::ToJson(const engine::InputBindings& b) {
    // The ordered type keeps members in the order they are added, so the text follows
    // kAllGameActions instead of the alphabet.
    nlohmann::ordered_json keys = nlohmann::ordered_json::object();
    nlohmann::ordered_json buttons = nlohmann::ordered_json::object();
    nlohmann::ordered_json triggers = nlohmann::ordered_json::object();
    for (engine::GameAction action : engine::kAllGameActions) {
        const std::string name(engine::GameActionName(action));
        // Adding a member to an ordered object can move the existing ones, so this reference is
        // good only until the next action is added to keys.
        auto& k = keys[name] = nlohmann::ordered_json::array();
        for (SDL_Scancode code : b.Keys(action))
            k.push_back(SDL_GetScancodeName(code));
        // Every action is written, an unbound one as an empty list, so reading it back never
        // brings a default binding the player removed.
        auto& pad = buttons[name] = nlohmann::ordered_json::array();
        for (SDL_GameControllerButton button : b.Buttons(action)) {
            // SDL gives null for a button it has no name for. No JSON string can be built from
            // null, so that entry is left out.
            if (const char* n = SDL_GameControllerGetStringForButton(button))
                pad.push_back(n);
        }
        auto& axes = triggers[name] = nlohmann::ordered_json::array();
        for (SDL_GameControllerAxis axis : b.Triggers(action)) {
            if (const char* n = SDL_GameControllerGetStringForAxis(axis))
                axes.push_back(n);
        }
    }
    nlohmann::ordered_json root;
    root["keys"] = keys;
    // Each inner pair of a string and a value becomes a member, which makes the whole list an
    // object and not an array.
    root["gamepad"] = {{"stickDeadZone", b.stickDeadZone},
                       {"triggerThreshold", b.triggerThreshold},
                       {"buttons", buttons},
                       {"triggers", triggers}};
    return root.dump();
}
