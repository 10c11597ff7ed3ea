#pragma once
// FPSDisplay: the development frame-time overlay. The frame time is smoothed every frame
// (d += (unscaled frame time - d) * 0.1) and shown top left as "{0:0.0} ms ({1:0.} fps)", coloured
// green at 60 fps or more, yellow at 50, orange at 30 and red below. F3 toggles it in the window.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <string>

class FPSDisplay : public engine::Component {
  public:
    /// Folds one frame's unscaled time into the smoothed value.
    void Tick(float unscaledDeltaTime);
    float SmoothedDelta() const { return deltaTime_; }
    std::string Label() const;
    engine::Color LabelColor() const;

    bool visible = false;
    void Toggle() { visible = !visible; }

    /// Builds the overlay: a canvas above everything with the label in a box across the top.
    static FPSDisplay& Create(engine::Scene& scene);

    void Update() override;

  private:
    float deltaTime_ = 0.0f;
    engine::WeakRef<engine::Text> label_;
};
