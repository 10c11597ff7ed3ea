#pragma once
// CameraAdjust: scales the view for screens relatively taller than the design resolution. The
// effective design height (manualHeight) is round(ManualWidth / screen width · screen height) on such
// screens and ManualHeight otherwise; the view is scaled by the whole-number ratio manualHeight /
// ManualHeight, so it only changes once the effective height reaches twice the design height. The
// engine's camera is orthographic, so the scale applies to its size, the counterpart of a field of
// view. Applied whenever the component is enabled, always from the size the camera had when the rule
// first ran, so enabling it again does not compound. A design resolution that is not positive leaves
// the view alone (logged once).

#include "match/CameraFitRule.h"

#include <optional>

class CameraAdjust : public CameraFitRule {
  public:
    /// The design resolution is given here because the rule already runs when it is added to an
    /// active object.
    explicit CameraAdjust(int manualWidth = 1080, int manualHeight = 1920)
        : ManualWidth(manualWidth), ManualHeight(manualHeight) {}

    int ManualWidth = 1080;
    int ManualHeight = 1920;
    /// Effective design height for the screen, set when the rule is applied.
    int manualHeight = 0;

    /// The effective design height for a screen in pixels.
    int EffectiveHeight(glm::vec2 screen) const;
    /// The whole-number view scale for a screen (1 when the design resolution is not positive).
    int Ratio(glm::vec2 screen) const;

    float Fit(float size, glm::vec2 screen) const override;
    void OnEnable() override;

  private:
    bool DesignValid() const { return ManualWidth > 0 && ManualHeight > 0; }

    std::optional<float> designSize_;
    bool warned_ = false;
};
