/*
 * Keeps the vibration switch in one process-wide state and plays haptic kinds as rumbles while it
 * is on. Awake registers the first controller and loads the stored switch; Start announces it
 * again for listeners that subscribed in between. SetVibrate tells listeners of a change, then
 * saves it.
 */
#include "net/VibrationController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Haptics.h"
#include "engine/storage/PlayerPrefs.h"

namespace {

struct State {
    engine::WeakRef<VibrationController> instance;
    bool isVibrate = true;
    std::function<void(float, float)> rumbleForTests;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

VibrationController* VibrationController::instance() {
    return S().instance.Get();
}

VibrationController& VibrationController::Create(engine::Scene& scene) {
    return scene.CreateObject("VibrationController").AddComponent<VibrationController>();
}

engine::Event<bool>& VibrationController::ShakeMute() {
    static engine::Event<bool> event;
    return event;
}

bool VibrationController::vibrate() {
    return S().isVibrate;
}

void VibrationController::SetVibrate(bool value) {
    if (value == S().isVibrate)
        return;
    // Raised before the state changes: a listener must use the event's argument, since vibrate()
    // still returns the old value here.
    ShakeMute().Raise(value);
    S().isVibrate = value;
    engine::PlayerPrefs::SetInt(ISVIBRATE, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void VibrationController::GetShakeState() {
    // Only a stored 1 means on, and a missing entry counts as 1. When the stored switch differs
    // from the current one, listeners are called twice, by SetVibrate and by the Raise below.
    SetVibrate(engine::PlayerPrefs::GetInt(ISVIBRATE, 1) == 1);
    ShakeMute().Raise(S().isVibrate);
}

RumbleSetting VibrationController::Shape(HapticTypes type) {
    const PlatformSettings& s = PlatformSettings::Get();
    switch (type) {
        case HapticTypes::Selection:
            return s.Selection;
        case HapticTypes::Success:
            return s.Success;
        case HapticTypes::Warning:
            return s.Warning;
        case HapticTypes::Failure:
            return s.Failure;
        case HapticTypes::LightImpact:
            return s.LightImpact;
        case HapticTypes::MediumImpact:
            return s.MediumImpact;
        case HapticTypes::HeavyImpact:
            return s.HeavyImpact;
    }
    // Reached only by a value outside the named kinds.
    return {};
}

void VibrationController::Impact(HapticTypes type) {
    if (!S().isVibrate)
        return;
    const RumbleSetting shape = Shape(type);
    if (S().rumbleForTests)
        S().rumbleForTests(shape.strength, shape.seconds);
    else
        engine::Haptics::Rumble(shape.strength, shape.seconds);
}

void VibrationController::SetRumbleForTests(std::function<void(float, float)> rumble) {
    S().rumbleForTests = std::move(rumble);
}

// The rumble replacement and the stored preference are left as they are.
void VibrationController::ResetForTests() {
    S().instance = nullptr;
    S().isVibrate = true;
    ShakeMute().Clear();
}

void VibrationController::Awake() {
    if (VibrationController* live = instance(); live && live != this) {
        // Set before Destroy so that Start and OnDestroy of this extra controller leave the shared
        // state and the listeners alone.
        duplicate_ = true;
        scene().Destroy(gameObject());
        return;
    }
    S().instance = this;
    // The stored switch holds from the start, not only once the settings panel has been opened.
    GetShakeState();
}

void VibrationController::Start() {
    if (!duplicate_)
        ShakeMute().Raise(S().isVibrate);
}

void VibrationController::OnDestroy() {
    if (!duplicate_ && S().instance.Get() == this)
        S().instance = nullptr;
}
