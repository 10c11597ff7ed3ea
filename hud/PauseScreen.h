#pragma once
// PauseScreen: the pause panel with its leave confirmation. Escape (a gamepad's Start) or the
// interface's pause button during a match opens it: the game's clock stops, a backdrop dims the
// arena and the panel slides down asking whether to leave the match. "Keep playing" (or Escape
// again) slides it away and the clock runs on at the speed it had; "Leave" ends the human's match as
// a leave (its score counts toward its best) and sends the level-fail event. Until that leave has
// run its course the panel does not open again. While the panel is up the screens below get no
// input.

#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"

#include <glm/vec2.hpp>

struct GameContext;

namespace engine {
class Scene;
class GameObject;
}  // namespace engine

class PauseScreen : public engine::Component, public engine::Screen, public IPauseMenu {
  public:
    /// Builds the panel (hidden) and registers it as the match's pause menu.
    static PauseScreen& Build(engine::Scene& scene, GameContext& context);

    void Pause() override;
    void Resume();
    /// The leave question's answer: true leaves the match, false keeps playing.
    void ClickExitPanelAnswer(bool answer);
    bool IsPaused() const { return paused_; }
    /// A leave was confirmed and has not finished yet.
    bool IsLeaving() const { return leaving_; }

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;
    bool IsModal() const override { return true; }
    void OnDestroy() override;

    /// The whole overlay (backdrop and panel), active while shown or sliding.
    engine::WeakRef<engine::GameObject> overlay;
    engine::WeakRef<engine::GameObject> exitPanel, blackPanel, ignoreRaycastPanel;
    float hiddenY = 1080.0f;

  private:
    void PanelAnimationIn();
    void PanelAnimationOut();
    engine::Routine Slide(glm::vec2 target, bool hideAtEnd);

    GameContext* context_ = nullptr;
    bool paused_ = false;
    bool leaving_ = false;
    float timeScaleBefore_ = 1.0f;
    engine::RoutineHandle slide_;
};
