#pragma once
// PauseScreen: the pause overlay. Escape (or a gamepad's Start) during a match opens it: the game's
// clock stops, the arena dims under a "Paused" title, and the screens below get no input. Escape
// again or its resume button closes it and the clock runs on at the speed it had.

#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

struct GameContext;

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

class PauseScreen : public engine::Component, public engine::Screen, public IPauseMenu {
  public:
    /// Builds the overlay (hidden) and registers it as the match's pause menu.
    static PauseScreen& Build(engine::Scene& scene, GameContext& context);

    void Pause() override;
    void Resume();
    bool IsPaused() const { return paused_; }

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnDestroy() override;

    engine::WeakRef<engine::GameObject> overlay;

  private:
    GameContext* context_ = nullptr;
    bool paused_ = false;
    float timeScaleBefore_ = 1.0f;
};
