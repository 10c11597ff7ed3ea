#pragma once
// ShakeCamera: shakes its node about the pose it had when the shake began. Enabling the component
// starts a shake of cycleCount sine cycles of cycleTime seconds each; the offsets of local position
// and Euler angles peak at positionShake and angleShake (a zero vector leaves that part untouched)
// and fade linearly cycle by cycle unless fixShake. bothDir swings to both sides of the rest pose,
// otherwise only to the positive side. When the last cycle ends the node is put back exactly at its
// rest pose and, with autoDisable, the component switches itself off; switching it off mid-shake
// also puts the node back. Restart() begins again from the rest pose.

#include "engine/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class ShakeCamera : public engine::Component {
  public:
    // Scene values.
    glm::vec3 positionShake{0.0f};
    glm::vec3 angleShake{0.0f};
    float cycleTime = 0.2f;
    int cycleCount = 6;
    /// When above 0, cycleCount = round(fCycleCount) at each start.
    float fCycleCount = 0.0f;
    bool fixShake = false;
    bool unscaleTime = false;
    bool bothDir = true;
    bool autoDisable = true;

    // Run-time state.
    float currentTime = 0.0f;
    int curCycle = 0;
    glm::vec3 curPositonShake{0.0f};
    glm::vec3 curAngleShake{0.0f};
    glm::vec3 startPosition{0.0f};
    glm::vec3 startAngles{0.0f};

    void Restart();
    /// Whether the shake still has cycles to run.
    bool shaking() const { return curCycle < cycleCount; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void ResetRun();
    void ReturnToRest();
    void Finish();
    void Fade();

    // The exact rest rotation: Euler angles do not always round-trip through a quaternion.
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};
