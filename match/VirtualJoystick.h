#pragma once
// VirtualJoystick: the on-screen stick. Its base appears where the pointer presses inside the stick
// area, the knob follows the drag, and the release hides it again. While held it sets the input's
// virtual steer, which the human's controls read like keys and gamepad sticks.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"

#include <glm/glm.hpp>

namespace engine {
class RectTransform;
}

class VirtualJoystick : public engine::Component, public engine::IPointerHandler {
  public:
    bool isClicked = false;
    bool isFirstPoint = true;
    engine::WeakRef<engine::RectTransform> bgImg;
    engine::WeakRef<engine::RectTransform> jsImg;
    glm::vec3 InputDirection{0.0f};
    glm::vec3 defaultPos{0.0f};
    int jsDistanceFact = 10;

    /// The stick input for a point in the base's local units and the base's size: (1.75 x / w, 0,
    /// 1.75 y / h), shortened to length 1 when longer.
    static glm::vec3 DirectionFor(glm::vec2 local, glm::vec2 baseSize);

    void Start() override;
    void OnDisable() override;
    bool OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

  private:
    void Release();
};
