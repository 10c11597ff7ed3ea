/*
 * Turns a press and its drags into a steering vector, kept in InputDirection and passed on to the
 * input. OnPointerDown places the base and hands over to OnDrag, which works out the vector, moves
 * the knob and marks the stick as held. OnPointerUp and OnDisable both end in Release, which
 * centres the knob, hides the base and lets go of the steering.
 */
#include "match/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kStickGain = 1.75f;
}

glm::vec3 VirtualJoystick::DirectionFor(glm::vec2 local, glm::vec2 baseSize) {
    if (baseSize.x <= 0.0f || baseSize.y <= 0.0f)
        return glm::vec3(0.0f);
    // On a base 200 wide, x = 50 gives 1.75 * 50 / 200 = 0.4375; full deflection comes at about
    // 114, slightly outside the half width.
    glm::vec3 d{kStickGain * local.x / baseSize.x, 0.0f, kStickGain * local.y / baseSize.y};
    const float length = glm::length(d);
    return length > 1.0f ? d / length : d;
}

void VirtualJoystick::Start() {
    InputDirection = glm::vec3(0.0f);
    if (engine::RectTransform* bg = bgImg.Get()) {
        // Recorded before any press moves the base; Release puts it back here.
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
    // The base must be in place first, because OnDrag measures the pointer in the base's local
    // space.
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
        // At full deflection to the right, a base 200 wide and a factor of 10 put the knob at 20
        // units.
        knob->SetAnchoredPosition({InputDirection.x * size.x / fact, InputDirection.z * size.y / fact});
    }
    isClicked = true;
    if (engine::Input* input = engine::Input::Current())
        input->SetVirtualSteer({InputDirection.x, InputDirection.z});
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
    // Only steering set by this stick is cleared, so disabling an idle one leaves the input's
    // steer alone.
    if (isClicked) {
        if (engine::Input* input = engine::Input::Current())
            input->ClearVirtualSteer();
    }
    isClicked = false;
}

void VirtualJoystick::OnDisable() {
    // Hidden mid-drag (the match ended): the stick lets go.
    Release();
}
