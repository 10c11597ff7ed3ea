/*
 * Builds ready-made SDL events that a test can hand to input code as if SDL had delivered them.
 * Each builder starts from an empty event, sets the common type and then fills the union member
 * that belongs to that type. Only the fields written here carry meaning, so timestamps, window ids
 * and relative motion are not simulated.
 */
#pragma once
// Builders of synthetic SDL events, so input tests run without a window or devices.

#include <SDL.h>

namespace testsupport {

// Only the scancode identifies the key; keysym.sym and the modifiers stay unset. Auto-repeat of a
// held key is down and repeat both true.
inline SDL_Event Key(SDL_Scancode key, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = key;
    return e;
}

inline SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.type = e.type;
    e.button.which = which;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.type = e.type;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The type is one of SDL's finger event types; x and y are fractions of the window from 0 to 1,
// not pixels.
inline SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

inline SDL_Event Axis(SDL_JoystickID which, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.type = e.type;
    e.caxis.which = which;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID which, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.type = e.type;
    e.cbutton.which = which;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// For a removal SDL puts the instance id in which, not a device index.
inline SDL_Event PadRemoved(SDL_JoystickID which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.type = e.type;
    e.cdevice.which = which;
    return e;
}

inline SDL_Event Window(Uint8 kind, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.type = e.type;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

inline SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

/// Stick deflection as an SDL axis value.
inline Sint16 AxisValue(float fraction) {
    // Keep the fraction within -1 to 1 so the product fits Sint16. The cast truncates: 0.5 gives
    // 16383, and -1 gives -32767.
    return static_cast<Sint16>(fraction * 32767.0f);
}

}  // namespace testsupport
