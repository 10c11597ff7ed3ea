#pragma once
// CustomSlider_Fill: a slider whose fill is hidden while its value is 0 or less (an empty bar shows
// no sliver of colour at its left end).

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"

class CustomSlider_Fill : public engine::Slider {
  public:
    void LateUpdate() override {
        engine::Slider::LateUpdate();
        if (engine::RectTransform* fill = fillRect.Get())
            fill->gameObject().SetActive(value() > 0.0f);
    }
};
