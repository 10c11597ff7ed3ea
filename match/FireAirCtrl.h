#pragma once
// FireAirCtrl: the touch aim-and-throw pad on the side opposite the stick. A finger pressed on it
// brings the pad's ring under the finger; dragging turns the human's fire arrow the way the finger
// moved from that point, and lifting it throws that way (a finger lifted where it landed throws the
// way the character faces). The mouse is left to the arena, where a press aims at the pointed spot.
// While the pad is enabled the aim marker on the human's fire arrow shows.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/IPointerHandler.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {
class RectTransform;
}
class GameManager;
class PlayerController;

class FireAirCtrl : public engine::Component, public engine::IPointerHandler {
  public:
    explicit FireAirCtrl(GameManager& gameManager);

    /// The pad of the running scene (the last one started).
    static FireAirCtrl* Intance;
    /// The stored control side: 1 puts the pad at +540 (the right), anything else at -540.
    static constexpr const char* kSideKey = "OptPos_Left";
    static constexpr float kSideOffset = 540.0f;

    glm::vec3 bgDefaultPos{0.0f};
    bool isHadStart = false;
    bool isFirstPoint = true;
    bool isPointDown = false;
    glm::vec3 InputDirection{0.0f};
    glm::vec3 defaultPos{0.0f};
    engine::WeakRef<engine::RectTransform> bgImg;
    engine::WeakRef<engine::RectTransform> ariTransform;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnPointerCancel() override;
    bool LetsDeclinedPressesThrough() const override { return true; }

  private:
    void ApplySide();
    void ShowMarker(bool shown);
    void Release();
    /// The human while the match controller is there (it may go first when the scene ends).
    PlayerController* Human() const;

    engine::WeakRef<GameManager> gameManager_;
    std::int64_t pointer_ = 0;
};
