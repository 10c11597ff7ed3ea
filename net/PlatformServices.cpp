/*
 * Build installs the achievement hook and adds the component; Start makes the first sign-in
 * attempt and sets the retry deadline. From then on Update acts once per interval: it resends
 * waiting reports when signed in and tries the sign-in again when not. Time is unscaled, so a
 * change of the game's time scale does not stretch the interval.
 */
#include "net/PlatformServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "net/GooglePlayManager.h"
#include "net/PlatformSettings.h"
#include "net/VibrationController.h"
#include "profile/IProfileAchievements.h"

#include <memory>

namespace {

class ProfileAchievements final : public Zanth::IProfileAchievements {
  public:
    void Unlock(Zanth::ProfileAchievement achievement) override {
        // Every value other than Collector is reported as the first-change achievement, so a new
        // enum value needs its own case here.
        GooglePlayManager::UnlockingAchievement(achievement == Zanth::ProfileAchievement::Collector
                                                    ? GameServicesIds::achievement_collector
                                                    : GameServicesIds::achievement_first_change);
    }
};

void SilentSignIn() {
    GooglePlayManager::Authenticating([](bool ok, const std::string& name) {
        if (ok)
            engine::Log::Info("game services: signed in as {}", name);
    });
}

}  // namespace

PlatformServices& PlatformServices::Build(engine::Scene& scene, GameContext& /*context*/) {
    if (!VibrationController::instance())
        VibrationController::Create(scene);
    Zanth::IProfileAchievements::Set(std::make_shared<ProfileAchievements>());
    return scene.CreateObject("PlatformServices").AddComponent<PlatformServices>();
}

void PlatformServices::Start() {
    GooglePlayManager::Init();
    if (!GooglePlayManager::Authenticated())
        SilentSignIn();
    nextTry_ = engine::Time::UnscaledTime() + PlatformSettings::Get().retrySeconds;
}

void PlatformServices::Update() {
    const double now = engine::Time::UnscaledTime();
    if (now < nextTry_)
        return;
    // The deadline moves before the busy check, so a busy moment costs a whole interval: with 60
    // seconds, a try skipped at 120 comes again at 180.
    nextTry_ = now + PlatformSettings::Get().retrySeconds;
    if (GooglePlayManager::Busy())
        return;
    if (GooglePlayManager::Authenticated())
        GooglePlayManager::Retry();
    else
        SilentSignIn();
}

void PlatformServices::OnDestroy() {
    Zanth::IProfileAchievements::Set(nullptr);
}
