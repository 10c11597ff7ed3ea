#pragma once
// Ads: the ad layer of the desktop game: the remote ad configuration, the weighted ad displayer, the
// directly driven SDK manager, the desktop ad kit with its full-screen overlay and the menu's banner
// strip. The builder answers the game's ad calls (IAds) and the banner's place (IBanner).

namespace engine {
class Scene;
}
class GameManager;

namespace Ads {
void Build(engine::Scene& scene, GameManager& gameManager);
}  // namespace Ads
