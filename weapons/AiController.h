#pragma once
// AiController: the bot side of a character. It holds the bot's difficulty row and starting-heart
// memory and steps the bot's behaviour each frame; the behaviour states themselves (patrol, attack,
// evade) are added by the bot feature, until then a bot stands still.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class PlayerController;

class AiController : public engine::Component {
  public:
    /// Row of the bot behaviour table (0..9).
    int diffIdx = 0;
    /// Hearts the bot started its last reduced spawn with (0: none yet).
    int leftCap = 0;
    engine::WeakRef<PlayerController> player;

    /// Readies the bot for a spawn.
    void Initialize();
    /// One frame of the current behaviour state.
    void UpdateState();
    /// The bot ran into a wall or the arena's edge: a patrolling bot turns its direction around.
    void ChangePositionFirst();
};
