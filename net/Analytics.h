#pragma once
// Analytics: the game's two analytics services, started with the run and wired to what reports to
// them: the match's level start, finish and fail, the profile's currency, equip and rank reports. It
// answers the match's platform calls too: scores go to the game services, haptics to the vibration
// switch.

#include "common/MatchServices.h"
#include "engine/core/Component.h"

#include <filesystem>

struct GameContext;

namespace engine {
class Scene;
}

class Analytics : public engine::Component, public IPlatform {
  public:
    /// Starts both services (their files in `dataFolder`) and registers the reports.
    static Analytics& Build(engine::Scene& scene, GameContext& context,
                            const std::filesystem::path& dataFolder);

    void Update() override;
    void OnDestroy() override;

    void LevelStart(const std::string& level) override;
    void LevelFinish(const std::string& level) override;
    void LevelFail(const std::string& level) override;
    void ReportScore(const std::string& leaderboardId, int score) override;
    /// "success", "light", "medium", "heavy" (the match's names for the haptic kinds).
    void Haptic(const std::string& kind) override;
};
