#pragma once
// VibrationController: the haptics switch and the haptic impacts. The switch is remembered under
// "ISVIBRATE" (1 on, 0 off, default on) and read when the controller is created, so a stored "off"
// holds from the first frame. On the desktop an impact rumbles every open gamepad; its strength and
// length per kind are scene data ("Platform"). Without a pad an impact does nothing.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "net/PlatformSettings.h"

#include <functional>

namespace engine {
class Scene;
}

/// The haptic kinds, numbered as the platforms number them.
enum class HapticTypes {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6
};

class VibrationController : public engine::Component {
  public:
    static constexpr const char* ISVIBRATE = "ISVIBRATE";

    /// The first controller (later ones remove themselves), or null.
    static VibrationController* instance();
    /// Makes the controller on an object of its own.
    static VibrationController& Create(engine::Scene& scene);

    static bool vibrate();
    /// A change raises ShakeMute, stores the switch and flushes the stored settings; the same value
    /// again does nothing.
    static void SetVibrate(bool value);
    /// Takes the stored switch, then raises ShakeMute with it (listeners always hear it once).
    static void GetShakeState();
    /// Listeners hear the new switch state.
    static engine::Event<bool>& ShakeMute();

    /// Plays `type` when the switch is on.
    void Impact(HapticTypes type);
    /// The rumble of `type` (scene data).
    static RumbleSetting Shape(HapticTypes type);

    /// Replaces the gamepads' rumble (tests record strength and length); empty restores it.
    static void SetRumbleForTests(std::function<void(float strength, float seconds)> rumble);
    /// Back to the start of a run: no instance, the switch on, no listeners.
    static void ResetForTests();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool duplicate_ = false;
};
