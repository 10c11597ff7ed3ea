/*
 * Follows one finger through press, drag and lift and turns it into an arrow direction and then a
 * throw. The press stores the finger's id in pointer_, and drags and lifts with another id are
 * ignored. isPointDown and InputDirection hold the current aim until Release clears them. A
 * cancel, which OnDisable also triggers, ends the aim without a throw. The human is looked up
 * afresh for each event, because the match controller may already be gone.
 */
#include "match/FireAirCtrl.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/input/PointerEvent.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "match/VirtualJoystick.h"

FireAirCtrl* FireAirCtrl::Intance = nullptr;

FireAirCtrl::FireAirCtrl(GameManager& gameManager) : gameManager_(&gameManager) {}

PlayerController* FireAirCtrl::Human() const {
    GameManager* gm = gameManager_.Get();
    return gm ? gm->Human() : nullptr;
}

void FireAirCtrl::Awake() {
    Intance = this;
}

// A newer pad may have taken over Intance, and its pointer must not be cleared.
void FireAirCtrl::OnDestroy() {
    if (Intance == this)
        Intance = nullptr;
}

void FireAirCtrl::Start() {
    if (engine::RectTransform* bg = bgImg.Get()) {
        bgDefaultPos = bg->transform().localPosition();
        bg->gameObject().SetActive(false);
    }
    // Read before ApplySide below moves the anchor.
    if (engine::RectTransform* anchor = ariTransform.Get())
        defaultPos = anchor->transform().localPosition();
    // From here on OnEnable applies the side itself; an enable before Start leaves it to the call
    // below.
    isHadStart = true;
    ApplySide();
}

void FireAirCtrl::OnEnable() {
    // The side may have changed in the settings while the pad was hidden.
    if (isHadStart)
        ApplySide();
    ShowMarker(true);
}

// Being disabled in mid-aim counts as a cancel, so neither the ring nor the locked facing is left
// behind.
void FireAirCtrl::OnDisable() {
    ShowMarker(false);
    OnPointerCancel();
}

void FireAirCtrl::ApplySide() {
    engine::RectTransform* anchor = ariTransform.Get();
    if (!anchor)
        return;
    // With nothing stored the value is 1, which gives x = 540; a stored 0 gives -540.
    const bool right = engine::PlayerPrefs::GetInt(kSideKey, 1) == 1;
    anchor->SetAnchoredPosition({right ? kSideOffset : -kSideOffset, 0.0f});
}

// Relies on CharacterTemplates::BuildCharacter creating the aim marker as the first child of
// fireArr. Another child put before it would be switched instead.
void FireAirCtrl::ShowMarker(bool shown) {
    PlayerController* human = Human();
    if (!human)
        return;
    engine::GameObject* arrow = human->parts.fireArr.Get();
    if (arrow && !arrow->children().empty())
        arrow->children().front()->SetActive(shown);
}

bool FireAirCtrl::OnPointerDown(const engine::PointerEventData& data) {
    // Fingers only: a mouse press goes on to the arena, which aims at the pointed spot.
    if (data.pointerId == engine::PointerEvent::kMouseId || isPointDown)
        return false;
    engine::RectTransform* anchor = ariTransform.Get();
    engine::RectTransform* bg = bgImg.Get();
    PlayerController* human = Human();
    if (!anchor || !bg || !human || human->isDeath)
        return false;
    // Must be set before the OnDrag call below, which ignores other ids.
    pointer_ = data.pointerId;
    const glm::vec2 local = anchor->ScreenToLocal(data.position);
    bg->transform().SetLocalPosition({local.x, local.y, 0.0f});
    bg->gameObject().SetActive(true);
    // The press is handled as a first drag from the ring's new place. That call sets isPointDown,
    // which makes the pad decline further fingers; isFirstPoint is true only while it runs.
    isFirstPoint = true;
    OnDrag(data);
    isFirstPoint = false;
    return true;
}

void FireAirCtrl::OnDrag(const engine::PointerEventData& data) {
    engine::RectTransform* bg = bgImg.Get();
    PlayerController* human = Human();
    if (!bg || !human || data.pointerId != pointer_)
        return;
    InputDirection = VirtualJoystick::DirectionFor(bg->ScreenToLocal(data.position), bg->size());
    human->SetFireArrDir(InputDirection);
    isPointDown = true;
}

void FireAirCtrl::OnPointerUp(const engine::PointerEventData& data) {
    if (data.pointerId != pointer_)
        return;
    // Copied first, because Release resets both.
    const bool throwing = isPointDown;
    const glm::vec3 direction = InputDirection;
    Release();
    PlayerController* human = Human();
    if (!human)
        return;
    GameManager* gm = gameManager_.Get();
    // No throw happens outside the Game state or for a dead human. The facing lock is then lifted
    // here, while the throwing path leaves the flag as it is.
    if (!throwing || !gm || human->isDeath || gm->currentGameState() != GameState::Game) {
        human->isPointDonw = false;
        return;
    }
    // A finger lifted where it landed has no direction: the throw goes the way the character faces.
    const float length = glm::length(direction);
    // A direction no longer than 0.0001 counts as none and is passed as an empty optional.
    gm->context().services.humanThrow->Throw(
        *human, length > 1e-4f ? std::optional<glm::vec3>(direction) : std::nullopt);
}

void FireAirCtrl::OnPointerCancel() {
    // An aim cut short must not keep the human's facing locked to the arrow.
    if (isPointDown) {
        if (PlayerController* human = Human())
            human->isPointDonw = false;
    }
    Release();
}

// Shared by lift and cancel. It resets only the pad, so callers must deal with the human's
// isPointDonw themselves.
void FireAirCtrl::Release() {
    if (engine::RectTransform* bg = bgImg.Get()) {
        bg->transform().SetLocalPosition(bgDefaultPos);
        bg->gameObject().SetActive(false);
    }
    isPointDown = false;
    InputDirection = glm::vec3(0.0f);
}
