/*
 * Connects what the game reports to the services that record it. Build starts the services, puts
 * an Analytics component in the scene, enters it as the context's platform service and installs a
 * ProfileReports for the profile. From then on level calls go to CustomAnalytics, scores to
 * GooglePlayManager and haptics to VibrationController, while the profile's reports bypass the
 * component. Neither class holds data of its own: the targets are looked up at each call.
 */
#include "net/Analytics.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/DataFolder.h"
#include "net/CommonGatherData.h"
#include "net/CustomAnalytics.h"
#include "net/FireAnalytices.h"
#include "net/GooglePlayManager.h"
#include "net/VibrationController.h"
#include "profile/IProfileAnalytics.h"
#include "shell/Singleton.h"

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr const char* kChannel = "Android";

// What the profile reports, to the two services.
class ProfileReports final : public Zanth::IProfileAnalytics {
  public:
    void EarnVirtualCurrency(std::string_view currencyName, int amount) override {
        Singleton<FireAnalytices>::Instance().EarnVituralCurrency(std::string(currencyName), amount);
    }
    void SpendVirtualCurrency(std::string_view currencyName, int amount) override {
        Singleton<FireAnalytices>::Instance().SpendVirtualCurrency(std::string(currencyName), amount);
    }
    // Goes by way of CommonGatherData and not straight to CustomAnalytics, so the event also
    // carries the common "day" attribute; a report whose own key is "day" has its value replaced
    // by that one.
    void CustomSetEvent(std::string_view eventId, std::string_view key, std::string_view value) override {
        CommonGatherData::CustomSetEvent(std::string(eventId), std::string(key), std::string(value));
    }
    void SetUserLevel(int level) override { Singleton<CustomAnalytics>::Instance().SetUserLevel(level); }
};

}  // namespace

Analytics& Analytics::Build(engine::Scene& scene, GameContext& context,
                            const std::filesystem::path& dataFolder) {
    // A data folder that cannot be written has been announced once already: no records this run.
    if (engine::DataFolder::IsWritable(dataFolder)) {
        Singleton<CustomAnalytics>::Instance().Start(dataFolder, kChannel);
        FireAnalytices::CheckIfReady(dataFolder);
    } else {
        engine::Log::Info("analytics: the data folder cannot be written; no analytics records this run");
    }
    // Reached with or without a writable folder, so the match and the profile have a receiver for
    // their reports in either case.
    auto& analytics = scene.CreateObject("Analytics").AddComponent<Analytics>();
    context.services.platform.Set(analytics, &analytics);
    Zanth::IProfileAnalytics::Set(std::make_shared<ProfileReports>());
    return analytics;
}

void Analytics::OnDestroy() {
    // The reporter is held by IProfileAnalytics and not by this component, so it would stay
    // installed after the component is gone unless it is taken out here.
    Zanth::IProfileAnalytics::Set(nullptr);
}

void Analytics::Update() {
    Singleton<FireAnalytices>::Instance().Poll();
}

void Analytics::LevelStart(const std::string& level) {
    Singleton<CustomAnalytics>::Instance().StartLevel(level);
}

void Analytics::LevelFinish(const std::string& level) {
    Singleton<CustomAnalytics>::Instance().FinishLevel(level);
}

void Analytics::LevelFail(const std::string& level) {
    Singleton<CustomAnalytics>::Instance().FailLevel(level);
}

void Analytics::ReportScore(const std::string& leaderboardId, int score) {
    GooglePlayManager::PostScore(score, leaderboardId);
}

// Compares the name exactly, row by row: "medium" gives MediumImpact, "Medium" matches nothing and
// only leaves a debug line. Without a controller the method returns before the name is looked at,
// so an unknown kind is not logged then.
void Analytics::Haptic(const std::string& kind) {
    static const std::pair<const char*, HapticTypes> kKinds[] = {{"success", HapticTypes::Success},
                                                                 {"light", HapticTypes::LightImpact},
                                                                 {"medium", HapticTypes::MediumImpact},
                                                                 {"heavy", HapticTypes::HeavyImpact}};
    VibrationController* vibration = VibrationController::instance();
    if (!vibration)
        return;
    for (const auto& [name, type] : kKinds) {
        if (kind == name) {
            vibration->Impact(type);
            return;
        }
    }
    engine::Log::Debug("haptics: no kind named {}", kind);
}
