#pragma once
// GameOverListener: lets a character's component hear the match's game-over event while it is
// enabled. A character reaches the match's context only once the match exists, so the subscription
// follows the holder's context: made again when the context changes, never twice to the same one.
// It lasts as long as the owning component.

#include <functional>

struct GameContext;
class WeaponHolder;

namespace engine {
class Component;
}

class GameOverListener {
  public:
    /// Subscribes `owner` to `holder`'s context (once per context); `act` runs at each game over
    /// heard while listening.
    void Follow(engine::Component& owner, WeaponHolder* holder, std::function<void()> act);
    void SetListening(bool listening) { listening_ = listening; }

  private:
    const GameContext* source_ = nullptr;
    bool listening_ = false;
    std::function<void()> act_;
};
