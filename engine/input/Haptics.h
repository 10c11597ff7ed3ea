#pragma once
// Haptics: rumble for every open game controller. Without a controller (or one without rumble motors)
// a call does nothing; calls log nothing, so the game may rumble as often as it likes.

namespace engine {

class Haptics {
  public:
    /// Rumbles both motors of each open controller at `strength` (clamped to 0..1) for
    /// `durationSeconds`; a later call replaces a rumble still running.
    static void Rumble(float strength, float durationSeconds);
};

}  // namespace engine
