#pragma once
// BotBrain: what the match asks of a bot's behaviour. The match keeps the bot's difficulty row and
// starting-heart memory here and steps the brain each frame; the bot feature supplies the brain that
// patrols, attacks and evades. This base does nothing, so a bot without one stands still.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerController;

class BotBrain : public engine::Component {
  public:
    /// Row of the bot behaviour table (0..9).
    int diffIdx = 0;
    /// Hearts the bot started its last reduced spawn with (0: none yet).
    int leftCap = 0;
    engine::WeakRef<PlayerController> player;

    /// Readies the bot for a spawn.
    virtual void Initialize() {}
    /// One frame of the current behaviour state.
    virtual void UpdateState() {}
    /// The bot ran into a wall or the arena's edge: a patrolling bot turns its direction around.
    virtual void ChangePositionFirst() {}
};
