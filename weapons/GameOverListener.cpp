/*
 * Takes the newest callback on each call, but subscribes only when the holder's context differs
 * from the last one; a null holder subscribes nothing.
 */
#include "weapons/GameOverListener.h"

#include "common/GameContext.h"
#include "common/WeaponHolder.h"
#include "engine/core/Component.h"

void GameOverListener::Follow(engine::Component& owner, WeaponHolder* holder, std::function<void()> act) {
    act_ = std::move(act);
    if (!holder || &holder->Context() == source_)
        return;
    source_ = &holder->Context();
    holder->Context().events.gameOver.Subscribe(owner, [this] {
        if (listening_ && act_)
            act_();
    });
}
