/*
 * Turns stick, button and pointer input into the human's movement, boost, aim and throws, and
 * opens the pause menu. Movement runs in the fixed step and the buttons in the frame update, while
 * pointer events drive an aim pad whose release ends in the same Throw as the trigger. These paths
 * first ask ControlledHuman, which gives no character when play or input is blocked. The object
 * joins the screen stack on start and leaves it on destruction, and the stack decides whether it
 * receives input. Flat directions travel as (x, 0, y), with screen height in the third component.
 */
#include "match/HumanControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera2D.h"
#include "engine/ui/ScreenStack.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"

HumanControls::HumanControls(GameManager& gameManager)
    : gameManager_(&gameManager), context_(&gameManager.context()) {}

void HumanControls::Start() {
    // The same object is passed for both arguments. Without a stack nothing is registered, and
    // ControlledHuman then leaves out its input check.
    if (engine::ScreenStack* screens = context_->screens)
        screens->Push(*this, *this);
}

void HumanControls::OnDestroy() {
    if (engine::ScreenStack* screens = context_->screens)
        screens->Remove(*this);
}

// Gives the human only while a match runs, this object receives input, and the character is active
// and alive. Callers must expect null at any frame, for instance during a respawn wait.
PlayerController* HumanControls::ControlledHuman() const {
    if (gameManager_->currentGameState() != GameState::Game)
        return nullptr;
    if (context_->screens && !context_->screens->Receives(*this))
        return nullptr;
    PlayerController* human = gameManager_->Human();
    return human && human->gameObject().activeInHierarchy() && !human->isDeath ? human : nullptr;
}

void HumanControls::FixedUpdate() {
    PlayerController* human = ControlledHuman();
    const engine::Input* input = context_->input;
    if (!human || !input)
        return;
    // Stick up, (0, 1), becomes (0, 0, 1). A centred stick is passed on as well, so Move is also
    // told when steering stops.
    const glm::vec2 steer = input->InputDirection();
    human->Move({steer.x, 0.0f, steer.y});
}

void HumanControls::Update() {
    PlayerController* human = ControlledHuman();
    const engine::Input* input = context_->input;
    if (!human || !input)
        return;
    const engine::Controls& controls = input->controls();
    if (controls.boostPressed)
        human->AddMoveSpeed(context_->services.speedButton->SpeedFill());
    // The right stick turns the fire arrow; the trigger then throws that way.
    if (controls.aimActive)
        human->SetFireArrDir(glm::vec3(controls.aim.x, 0.0f, controls.aim.y));
    if (controls.throwPressed) {
        // Left empty when the stick is not aiming, which is how a throw without a chosen direction
        // is asked for.
        std::optional<glm::vec3> direction;
        if (controls.aimActive)
            direction = glm::vec3(controls.aim.x, 0.0f, controls.aim.y);
        Throw(direction);
    }
}

void HumanControls::Throw(std::optional<glm::vec3> direction) {
    // The human is looked up again here, so a throw asked for after control is lost does nothing.
    if (PlayerController* human = ControlledHuman())
        context_->services.humanThrow->Throw(*human, direction);
}

bool HumanControls::OnAction(engine::GameAction action) {
    // Checks the match state but not the human, so pausing also works while the human is dead.
    // Other actions are reported as not handled.
    if (action != engine::GameAction::Pause || gameManager_->currentGameState() != GameState::Game)
        return false;
    context_->services.pauseMenu->Pause();
    return true;
}

bool HumanControls::OnPointer(const engine::PointerEvent& event) {
    PlayerController* human = ControlledHuman();
    if (!human) {
        // An aim cut short (the match ended, a panel took the input) must not keep the human's
        // facing locked to the arrow.
        if (aimPad_.isPointDown()) {
            aimPad_.Cancel();
            if (PlayerController* h = gameManager_->Human())
                h->isPointDonw = false;
        }
        return false;
    }
    switch (event.phase) {
        case engine::PointerPhase::Down:
            aimPad_.PointerDown(*human, event.id, DirectionToScreenPoint(event.position));
            return true;
        // Moves and releases without a press on the pad are not claimed, so the result stays false
        // for them.
        case engine::PointerPhase::Move:
            if (!aimPad_.isPointDown())
                return false;
            aimPad_.Drag(*human, event.id, DirectionToScreenPoint(event.position));
            return true;
        case engine::PointerPhase::Up:
            if (!aimPad_.isPointDown())
                return false;
            // The pad may return nothing for this pointer id; then no throw is made and the event
            // is not claimed.
            if (std::optional<glm::vec3> direction = aimPad_.PointerUp(event.id)) {
                // A zero direction throws the way the human faces.
                Throw(*direction == glm::vec3(0.0f) ? std::nullopt : direction);
                return true;
            }
            return false;
    }
    return false;
}

// Gives the offset from the human to the pointed spot, not scaled to length 1. A human at (2, 1)
// and a target at (5, 5) give (3, 0, 4). Empty when the camera, human or input is absent, or when
// both points coincide.
std::optional<glm::vec3> HumanControls::DirectionToScreenPoint(glm::vec2 windowPoint) const {
    const engine::Camera2D* camera = engine::Camera2D::main();
    const PlayerController* human = gameManager_->Human();
    if (!camera || !human || !context_->input)
        return std::nullopt;
    const glm::ivec2 window = context_->input->pointer().WindowSize();
    glm::vec2 pixels = windowPoint;
    // Window and viewport can differ in size: with an 800x600 window and a 1600x1200 viewport,
    // (400, 300) becomes (800, 600). A window with no size skips this, which avoids dividing by
    // zero.
    if (window.x > 0 && window.y > 0)
        pixels *= camera->viewportSize() / glm::vec2(window);
    const glm::vec3 target = camera->ScreenToWorld(pixels);
    const glm::vec3 from = human->transform().position();
    const glm::vec2 d{target.x - from.x, target.y - from.y};
    if (d == glm::vec2(0.0f))
        return std::nullopt;
    return glm::vec3(d.x, 0.0f, d.y);
}
