/*
 * Installs the factory that gives a bot its controller; the settings are loaded once and copied
 * into the lambda.
 */
#include "bots/Bots.h"

#include "bots/AiController.h"
#include "bots/BotSettings.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"

namespace Bots {

void Build(GameManager& gameManager) {
    const BotSettings settings = BotSettings::Load();
    gameManager.botBrain = [settings](engine::GameObject& bot) -> BotBrain& {
        return bot.AddComponent<AiController>(settings);
    };
}

}  // namespace Bots
