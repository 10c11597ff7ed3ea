#pragma once
// Menu: the menu feature's builder. It makes the main menu with its panels, registers the dialog and
// tip templates with the application controller, attaches the audio controller to the run's audio
// (applying the remembered volumes) and sets up what losing the window's focus does.

namespace engine {
class Scene;
}
class GameManager;
class MenuUIManager;

namespace Menu {

MenuUIManager& Build(engine::Scene& scene, GameManager& gameManager);

}  // namespace Menu
