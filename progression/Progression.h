#pragma once
// Progression: the task ladders, the weekly sign-in and the check-in calendar. The builder adds the
// three panels to the menu with their buttons (red dots on the task and sign-in buttons, a pulse on
// the check-in button while a check-in is due) and counts finished free-for-all matches.

namespace engine {
class Scene;
}
class GameManager;

namespace Progression {
void Build(engine::Scene& scene, GameManager& gameManager);
}  // namespace Progression
