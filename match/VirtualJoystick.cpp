#include "match/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"

namespace {
constexpr float kStickGain = 1.75f;
}

glm::vec3 VirtualJoystick::DirectionFor(glm::vec2 local, glm::vec2 baseSize) {
    if (baseSize.x <= 0.0f || baseSize.y <= 0.0f)
        return glm::vec3(0.0f);
    glm::vec3 d{kStickGain * local.x / baseSize.x, 0.0f, kStickGain * local.y / baseSize.y};
    const float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

void VirtualJoystick::Start() {
    InputDirection = glm::vec3(0.0f);
    if (engine::RectTransform* bg = bgImg.Get()) {
        defaultPos = bg->transform().localPosition();
        bg->gameObject().SetActive(false);
    }
}

bool VirtualJoystick::OnPointerDown(const engine::PointerEventData& data) {
    engine::RectTransform* area = gameObject().GetComponent<engine::RectTransform>();
    engine::RectTransform* bg = bgImg.Get();
    if (!area || !bg)
        return false;
    isFirstPoint = true;
    // The base appears under the thumb.
    const glm::vec2 local = area->ScreenToLocal(data.position);
    bg->transform().SetLocalPosition({local.x, local.y, 0.0f});
    bg->gameObject().SetActive(true);
    OnDrag(data);
    isFirstPoint = false;
    return true;
}

void VirtualJoystick::OnDrag(const engine::PointerEventData& data) {
    engine::RectTransform* bg = bgImg.Get();
    if (!bg)
        return;
    const glm::vec2 size = bg->size();
    InputDirection = DirectionFor(bg->ScreenToLocal(data.position), size);
    if (engine::RectTransform* knob = jsImg.Get()) {
        const float fact = static_cast<float>(jsDistanceFact > 0 ? jsDistanceFact : 1);
        knob->SetAnchoredPosition({InputDirection.x * size.x / fact, InputDirection.z * size.y / fact});
    }
    isClicked = true;
}

void VirtualJoystick::OnPointerUp(const engine::PointerEventData& /*data*/) {
    Release();
}

void VirtualJoystick::Release() {
    InputDirection = glm::vec3(0.0f);
    if (engine::RectTransform* knob = jsImg.Get())
        knob->SetAnchoredPosition({0.0f, 0.0f});
    if (engine::RectTransform* bg = bgImg.Get()) {
        bg->transform().SetLocalPosition(defaultPos);
        bg->gameObject().SetActive(false);
    }
    isClicked = false;
}

void VirtualJoystick::FixedUpdate() {
    PlayerController* player = playerScript.Get();
    if (!player) {
        if (GameManager* gm = GameManager::instance())
            playerScript = gm->Human();
        return;
    }
    if (isClicked) {
        player->Move(InputDirection);
        return;
    }
    // Keys and gamepad sticks steer through the same path as the stick.
    glm::vec2 steer{0.0f};
    if (const engine::Input* input = engine::Input::Current())
        steer = input->InputDirection();
    player->Move({steer.x, 0.0f, steer.y});
}
