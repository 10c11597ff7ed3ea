/*
 * Sends one rumble to every open controller, driving both motors at the same level.
 */
#include "engine/input/Haptics.h"

#include "engine/input/Gamepads.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Haptics::Rumble(float strength, float durationSeconds) {
    const auto controllers = Gamepads::AllOpen();
    if (controllers.empty())
        return;
    // The finite check comes first because a clamp lets NaN through; infinity also becomes 0, not
    // full strength.
    const float s = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
    const float seconds = std::isfinite(durationSeconds) ? std::clamp(durationSeconds, 0.0f, 60.0f) : 0.0f;
    // Scales to the 16-bit range: 0.5 gives 32767.5, rounded to 32768.
    const auto level = static_cast<Uint16>(std::lround(s * 65535.0f));
    const auto ms = static_cast<Uint32>(std::lround(seconds * 1000.0f));
    for (SDL_GameController* controller : controllers) {
        // Controllers without motors report failure; there is nothing to do about it.
        SDL_GameControllerRumble(controller, level, level, ms);
    }
}

}  // namespace engine
