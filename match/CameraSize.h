#pragma once
// CameraSize: keeps the view at least 10.8 world units wide. If 2 · size · aspect (width / height) is
// below that, the size becomes 10.8 / (2 · aspect); otherwise the size is kept. At the arena's sizes
// (about 10 and up) only screens narrower than 9:16 are widened; a landscape window is left alone.
// Applied at start.

#include "match/CameraFitRule.h"

class CameraSize : public CameraFitRule {
  public:
    static constexpr float kMinViewWidth = 10.8f;

    // Design resolution, kept with the scene; the rule does not read it.
    float devHeight = 1920.0f;
    float devWidth = 1080.0f;

    float Fit(float size, glm::vec2 screen) const override;
    void Start() override { ApplyToOwnCamera(); }
};
