#include "progression/Leaderboard.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "progression/RankingPanel.h"

namespace Leaderboard {

namespace {
// Above the menu's panels, below its dialogs and tips.
constexpr int kRankingOrder = 12;
}  // namespace

void Build(engine::Scene& scene, GameContext& context) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "Leaderboard", kRankingOrder);
    Zanth::RankingPanel::Build(scene, canvas.gameObject(), context);
}

}  // namespace Leaderboard
