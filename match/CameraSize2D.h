#pragma once
// CameraSize2D: on screens taller than 9:16 (height / width above 16/9) the size grows by
// (height / width) / (16/9), so the view keeps the width a 9:16 portrait screen shows at the same
// size; screens of 9:16 or wider, landscape windows among them, are left alone. Applied at start.

#include "match/CameraFitRule.h"

class CameraSize2D : public CameraFitRule {
  public:
    static constexpr float kDesignTallness = 16.0f / 9.0f;

    // Design resolution, kept with the scene; the rule does not read it.
    float devHeight = 1920.0f;
    float devWidth = 1080.0f;

    float Fit(float size, glm::vec2 screen) const override;
    void Start() override { ApplyToOwnCamera(); }
};
