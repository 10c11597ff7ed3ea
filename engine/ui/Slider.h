#pragma once
// Slider: a value between minValue and maxValue set by pressing or dragging along its track
// (left = min). The track is the fill rect's parent when there is a fill rect, else the slider's own
// rect. The fill rect's right anchor and the handle's anchors follow the value.
// onValueChanged fires for every change made by the pointer or SetValue.

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    bool OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

    void Awake() override { UpdateVisuals(); }
    void UpdateVisuals();

  private:
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screen);
    float value_ = 0.0f;
};

}  // namespace engine
