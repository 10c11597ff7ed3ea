#pragma once
// MenuLayout: the widgets of the menu's panels (the main screen itself is MenuUIManager::Build).

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MenuUIManager;

namespace MenuLayout {

/// The settings panel with its CommonButtonsCtrl and the key bindings panel it opens.
engine::GameObject& BuildSettingsPanel(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu);

}  // namespace MenuLayout
