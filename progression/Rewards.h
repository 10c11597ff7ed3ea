#pragma once
// Rewards: the rating prompt (answering the settings panel's rate button), the gift-box reward pop-up
// and the free-coin panel with its menu button.

namespace engine {
class Scene;
}
class GameManager;

namespace Rewards {
void Build(engine::Scene& scene, GameManager& gameManager);
}  // namespace Rewards
