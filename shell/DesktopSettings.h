#pragma once
// DesktopSettings: what a desktop player sets beyond the game's own settings: vertical sync or a
// frame cap, the interface scale, what happens when the window loses focus, and the key and gamepad
// bindings they changed. Kept in the stored settings, so every write is durable when it returns; the
// window's fullscreen flag is remembered by the window itself (window.json).

#include "engine/input/InputBindings.h"

#include <optional>
#include <string>

struct DesktopSettings {
    static constexpr int kMinFrameCap = 30;
    static constexpr float kMinUiScale = 0.8f;
    static constexpr float kMaxUiScale = 1.25f;

    bool vsync = true;
    /// Frames per second at most when vsync is off (0: as fast as the machine goes).
    int frameCap = 0;
    /// Multiplies the interface's size (1: the layout as designed).
    float uiScale = 1.0f;
    bool pauseOnFocusLoss = true;
    bool muteOnFocusLoss = false;
    /// The player's bindings as bindings JSON; empty: the shipped ones.
    std::string bindings;

    /// The stored values (each missing or out-of-range one reads as its default).
    static DesktopSettings Load();
    /// Stores every value; false when the store refused one.
    bool Save() const;

    /// The bindings to use: the player's when they parse, else `shipped`.
    engine::InputBindings Bindings(const engine::InputBindings& shipped) const;
    /// The bindings as the JSON text the bindings file uses (keys by scancode name).
    static std::string ToJson(const engine::InputBindings& bindings);
};
