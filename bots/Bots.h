#pragma once
// The bot feature's builder: every bot the roster spawns gets its behaviour controller.

class GameManager;

namespace Bots {

void Build(GameManager& gameManager);

}  // namespace Bots
