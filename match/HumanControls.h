#pragma once
// HumanControls: the human's own controls, and the arena's screen at the bottom of the screen stack.
// Each physics step it steers the human with the one movement vector that keys, gamepad and the
// on-screen stick all feed; each frame it turns a boost press (Shift, the left trigger) into the
// speed boost, and a throw press (Space, the right trigger) into a throw; a press on the arena aims
// and its release throws (the aim pad). The
// pause action (Escape, Start) opens the pause overlay. While a screen above takes the input (a
// panel, the pause overlay) the human stands still.

#include "engine/core/Component.h"
#include "engine/ui/Screen.h"
#include "match/ArenaAim.h"

#include <glm/vec3.hpp>

#include <optional>

struct GameContext;
class GameManager;
class PlayerController;

class HumanControls : public engine::Component, public engine::Screen {
  public:
    explicit HumanControls(GameManager& gameManager);

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;

    bool OnAction(engine::GameAction action) override;
    bool OnPointer(const engine::PointerEvent& event) override;

    /// The throw direction for a click at a screen point (window coordinates): from the human
    /// toward the point under it in the arena.
    std::optional<glm::vec3> DirectionToScreenPoint(glm::vec2 windowPoint) const;

  private:
    /// The human while a match runs and the controls reach it, else null.
    PlayerController* ControlledHuman() const;
    void Throw(std::optional<glm::vec3> direction);

    GameManager* gameManager_;
    GameContext* context_;
    ArenaAim aimPad_;
};
