#pragma once
// Shop: the skin and weapon shop. The builder adds the skins and weapons panels to the main menu
// (the menu opens them as its skinsPanel and knifesPanel), their two buttons on the menu's right
// edge, and routes the profile's short-purchase tips to the menu's floating tip.

namespace engine {
class Scene;
}
class GameManager;

namespace Shop {
void Build(engine::Scene& scene, GameManager& gameManager);
}  // namespace Shop
