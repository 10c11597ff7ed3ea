#pragma once
// Leaderboard: the online ranking feature: its panel over the menu, reached from the menu's button.

namespace engine {
class Scene;
}
struct GameContext;

namespace Leaderboard {

void Build(engine::Scene& scene, GameContext& context);

}  // namespace Leaderboard
