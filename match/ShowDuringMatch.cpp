/*
 * Compares the match state with the target's own active flag and switches only on a difference; no
 * manager means no match.
 */
#include "match/ShowDuringMatch.h"

#include "engine/core/GameObject.h"
#include "match/GameManager.h"

void ShowDuringMatch::Update() {
    engine::GameObject* shown = target.Get();
    if (!shown)
        return;
    const GameManager* gm = GameManager::instance();
    const bool inMatch = gm && gm->currentGameState() == GameManager::GameState::Game;
    if (shown->activeSelf() != inMatch)
        shown->SetActive(inMatch);
}
