#pragma once
// SimAutopilot: steers the human in simulated matches with the bots' own behaviour at a fixed
// difficulty row. A bot controller sits on the human's object and senses as a bot would; each frame
// this component (on the match controller's object) steps its state, turns the human's aim as a bot's aim
// turns, and turns a patrolling human around at the arena's edge (the character only does that for bots). The
// player's own controls are switched off while it drives.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class AiController;
class GameManager;
class PlayerController;

namespace app {

class SimAutopilot : public engine::Component {
  public:
    /// Puts the autopilot on the human of `gameManager`'s roster; null when there is no human.
    static SimAutopilot* Attach(GameManager& gameManager, int difficultyRow);

    SimAutopilot(GameManager& gameManager, int difficultyRow);

    int difficultyRow() const { return row_; }
    AiController* brain() const { return brain_.Get(); }

    void Update() override;

  private:
    PlayerController* DrivenHuman() const;

    GameManager* gameManager_;
    int row_;
    engine::WeakRef<AiController> brain_;
    /// The human was alive and playing at the last frame: a new life starts the brain afresh.
    bool driving_ = false;
};

}  // namespace app
