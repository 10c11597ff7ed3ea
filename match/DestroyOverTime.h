#pragma once
// DestroyOverTime: destroys its object lifeTime seconds after the object becomes active (effects that
// play once and go).

#include "engine/core/Component.h"

class DestroyOverTime : public engine::Component {
  public:
    explicit DestroyOverTime(float seconds = 5.0f) : lifeTime(seconds) {}

    float lifeTime = 5.0f;

    void OnEnable() override;
};
