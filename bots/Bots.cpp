#include "bots/Bots.h"

#include "bots/AiController.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"

namespace Bots {

void Build(GameManager& gameManager) {
    gameManager.botBrain = [](engine::GameObject& bot) -> BotBrain& {
        return bot.AddComponent<AiController>();
    };
}

}  // namespace Bots
