#pragma once
// CameraFitRule: a rule that adjusts an orthographic camera's size to the shape of the screen. Each
// rule is a pure function of a size and the screen size in pixels (Fit). On a camera of its own a rule
// adjusts the Camera2D on its node once (the subclass says when); on the camera a CameraRig drives,
// the rig applies the node's enabled rules to the zoom's lens size every frame instead, so the fit
// holds while the zoom changes and when a desktop window changes shape.

#include "engine/core/Component.h"

#include <glm/glm.hpp>

class CameraFitRule : public engine::Component {
  public:
    virtual float Fit(float size, glm::vec2 screen) const = 0;

  protected:
    /// Applies the rule to the Camera2D on this node at the current screen size, if there is one.
    void ApplyToOwnCamera();
};
