/*
 * Turns pointer positions into a value and the value into anchors. A press or drag becomes a
 * fraction of the track, then SetNormalizedValue, SetValue and SetValueWithoutNotify in turn map,
 * compare and store it, and UpdateVisuals moves the fill and handle.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamp(float v) const {
    // Sorting the ends lets minValue exceed maxValue, an order std::clamp does not allow.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding: with whole numbers at 4, a drag asking for 4.3 raises
    // no event.
    if (value_ != before)
        onValueChanged(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue)
        return 0.0f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin.x = n;
        handle->anchorMax.x = n;
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* track = gameObject().GetComponent<RectTransform>();
    if (RectTransform* fill = fillRect.Get(); fill && fill->gameObject().parent()) {
        // The fill's own width changes with the value, so its parent serves as the scale.
        if (auto* area = fill->gameObject().parent()->GetComponent<RectTransform>())
            track = area;
    }
    if (!track)
        return;
    const RectFrame f = track->frame();
    const UiRect local = f.localRect();
    const float width = local.size().x;
    if (width <= 0.0f)
        return;
    // With local.min.x at -100 and a width of 200, a local x of 50 gives 0.75.
    SetNormalizedValue((track->ScreenToLocal(screen).x - local.min.x) / width);
}

bool Slider::OnPointerDown(const PointerEventData& data) {
    if (!Selectable::OnPointerDown(data))
        return false;
    SetFromPointer(data.position);
    return true;
}

void Slider::OnDrag(const PointerEventData& data) {
    if (pressed_ && IsInteractable())
        SetFromPointer(data.position);
}

}  // namespace engine
