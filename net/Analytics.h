#pragma once
// Analytics: the game's two analytics services, started with the run and wired to what reports to
// them: the match's level start and finish, the profile's currency, equip and rank reports.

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
    void Haptic(const std::string& kind) override;
};
