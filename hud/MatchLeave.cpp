/*
 * Ends a character's part in the match by one of two paths: a living one is sent through an
 * ordinary hit, a dead one through a routine on the host that waits until its object is inactive
 * or gone.
 */
#include "hud/MatchLeave.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"

namespace {

engine::Routine FinishDeadLeave(engine::WeakRef<PlayerController> who) {
    co_await engine::WaitUntil([who] {
        const PlayerController* p = who.Get();
        return !p || !p->gameObject().activeSelf();
    });
    PlayerController* p = who.Get();
    if (!p)
        co_return;
    // Cancelled ahead of the checks below, so a bot's pending respawn goes too; only the human
    // gets past them to EndGame.
    p->CancelInvoke("AiSpawnAgain");
    GameManager* gm = GameManager::instance();
    if (p->playerType != PlayerController::PlayerType::Player || !gm ||
        gm->currentGameState() != GameManager::GameState::Game)
        co_return;
    p->Context().events.leaveFinished.Raise();
    gm->EndGame(p->currentScore(), p->killCounter, p->timeAlive, p->murdererName);
}

}  // namespace

void MatchLeave::Leave(PlayerController& character, engine::Component& host) {
    if (!character.isDeath) {
        if (character.gameObject().activeInHierarchy())
            character.TakingDamage(nullptr, 1);
        return;
    }
    host.StartRoutine(FinishDeadLeave(&character));
}
