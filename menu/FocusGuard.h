#pragma once
// FocusGuard: what losing the window's focus does, as the player set it: a running match pauses
// (the pause overlay opens), and the sound can go quiet until the focus comes back.

#include "engine/core/Component.h"

struct GameContext;
class GameManager;

class FocusGuard : public engine::Component {
  public:
    explicit FocusGuard(GameManager& gameManager);
    void OnApplicationFocus(bool focused) override;

  private:
    GameManager* gameManager_;
    bool mutedByUs_ = false;
};
