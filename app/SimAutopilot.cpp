#include "app/SimAutopilot.h"

#include "bots/AiController.h"
#include "bots/BotSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "match/GameManager.h"
#include "match/HumanControls.h"
#include "match/PlayerController.h"

#include <algorithm>

namespace app {
namespace {
// How close to the arena's bounds a patrolling human turns around, about where a bot meets the
// edge's wall strip.
constexpr float kEdgeMargin = 3.0f;
}  // namespace

SimAutopilot* SimAutopilot::Attach(GameManager& gameManager, int difficultyRow) {
    if (auto* existing = gameManager.gameObject().GetComponent<SimAutopilot>())
        return existing;
    PlayerController* human = gameManager.Human();
    if (!human)
        return nullptr;
    // Keys and the stick would stop the human every physics step: the autopilot alone steers it.
    for (HumanControls* controls : gameManager.gameObject().scene().FindObjectsOfType<HumanControls>(true))
        controls->SetEnabled(false);
    auto& brain = human->gameObject().AddComponent<AiController>(BotSettings::Load());
    brain.player = human;
    brain.diffIdx = difficultyRow;
    // The pilot itself stays on the always-active controller: it must see the human die and respawn.
    auto& pilot = gameManager.gameObject().AddComponent<SimAutopilot>(gameManager, difficultyRow);
    pilot.brain_ = &brain;
    return &pilot;
}

SimAutopilot::SimAutopilot(GameManager& gameManager, int difficultyRow)
    : gameManager_(&gameManager), row_(difficultyRow) {}

PlayerController* SimAutopilot::DrivenHuman() const {
    if (gameManager_->currentGameState() != GameManager::GameState::Game)
        return nullptr;
    PlayerController* human = gameManager_->Human();
    return human && human->gameObject().activeInHierarchy() && !human->isDeath ? human : nullptr;
}

void SimAutopilot::Update() {
    AiController* brain = brain_.Get();
    PlayerController* human = DrivenHuman();
    if (!brain || !human) {
        if (brain && driving_)
            brain->OnDeath();
        driving_ = false;
        return;
    }
    if (!driving_) {
        // A new life: fresh state and timers, as a bot's spawn gives it.
        brain->Initialize();
        driving_ = true;
    }
    brain->UpdateState();

    // A bot's aim follows its heading; the human's aim only follows a pointer, so turn it here.
    if (engine::GameObject* aim = human->parts.fireDir.Get()) {
        const float t = std::clamp(engine::Time::DeltaTime() * human->settings().rotation_Speed, 0.0f, 1.0f);
        aim->transform().SetRotation(glm::slerp(aim->transform().rotation(), human->newRotation, t));
    }

    const glm::vec3 p = human->transform().position();
    const bool atEdge =
        p.x < gameManager_->areaRangeX.x + kEdgeMargin || p.x > gameManager_->areaRangeX.y - kEdgeMargin ||
        p.y < gameManager_->areaRangeY.x + kEdgeMargin || p.y > gameManager_->areaRangeY.y - kEdgeMargin;
    if (atEdge)
        brain->ChangePositionFirst();
}

}  // namespace app
