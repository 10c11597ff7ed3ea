#pragma once
// ItemOnDisable: when its pick-up is switched off (taken, or removed by an obstacle), leaves a copy of
// the effect template where it was, at 0.8 scale, removed 2 s later. Nothing is left when the pick-up
// goes inactive only because a parent did or because it is being destroyed (the scene unloading).

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

class ItemOnDisable : public engine::Component {
  public:
    explicit ItemOnDisable(engine::Template fx = {}) : fxPlayOnDisabel(std::move(fx)) {}

    engine::Template fxPlayOnDisabel;
    static constexpr float kFxScale = 0.8f;
    static constexpr float kFxSeconds = 2.0f;

    void OnDisable() override;
};
