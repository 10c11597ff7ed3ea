/*
 * Moves a node along a sine about a recorded rest pose. OnEnable resets the counters and records
 * the pose, LateUpdate sets pose plus offset, and Fade shrinks the offset after each full cycle.
 * Offsets are added to the recorded pose, never to the current one, so they do not add up over
 * frames. Finish and OnDisable both put the pose back.
 */
#include "match/ShakeCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

bool NonZero(const glm::vec3& v) {
    return v != glm::vec3(0.0f);
}
}  // namespace

void ShakeCamera::ResetRun() {
    currentTime = 0.0f;
    curCycle = 0;
    curPositonShake = positionShake;
    curAngleShake = angleShake;
    if (fCycleCount > 0.0f)
        cycleCount = static_cast<int>(std::lround(fCycleCount));
}

void ShakeCamera::OnEnable() {
    ResetRun();
    startPosition = transform().localPosition();
    startAngles = transform().localEulerAngles();
    startRotation_ = transform().localRotation();
}

void ShakeCamera::OnDisable() {
    ReturnToRest();
}

// Enabling runs OnEnable, which records a new rest pose. A component already enabled keeps the old
// one, since the node may be displaced mid-shake.
void ShakeCamera::Restart() {
    if (!enabled()) {
        SetEnabled(true);
        return;
    }
    ResetRun();
    ReturnToRest();
}

void ShakeCamera::ReturnToRest() {
    transform().SetLocalPosition(startPosition);
    transform().SetLocalRotation(startRotation_);
}

void ShakeCamera::Finish() {
    curCycle = cycleCount;
    ReturnToRest();
    if (autoDisable)
        SetEnabled(false);
}

void ShakeCamera::Fade() {
    if (fixShake)
        return;
    // After 2 of 6 cycles, 4/6 of the full strength is left. The count is above 0 here, because
    // LateUpdate goes on only while shaking.
    const float left = static_cast<float>(cycleCount - curCycle) / static_cast<float>(cycleCount);
    if (NonZero(positionShake))
        curPositonShake = positionShake * left;
    if (NonZero(angleShake))
        curAngleShake = angleShake * left;
}

void ShakeCamera::LateUpdate() {
    if (!shaking()) {
        if (autoDisable)
            SetEnabled(false);
        return;
    }
    if (!(cycleTime > 0.0f)) {
        // A cycle of no length would never let the time run down: end the shake at once.
        engine::Log::Warning("ShakeCamera on \"{}\": cycle time {} is not positive; shake skipped",
                             gameObject().name(), cycleTime);
        Finish();
        return;
    }
    currentTime += unscaleTime ? engine::Time::UnscaledDeltaTime() : engine::Time::DeltaTime();
    // A long frame can end several cycles: 0.5 s at 0.2 s each ends two and leaves 0.1 s.
    while (currentTime >= cycleTime) {
        currentTime -= cycleTime;
        ++curCycle;
        if (curCycle >= cycleCount) {
            Finish();
            return;
        }
        Fade();
    }
    // A full sine period swings both ways; half a period stays on the positive side.
    const float s = std::sin(currentTime * (bothDir ? 2.0f * kPi : kPi) / cycleTime);
    if (NonZero(positionShake))
        transform().SetLocalPosition(startPosition + curPositonShake * s);
    if (NonZero(angleShake))
        transform().SetLocalEulerAngles(startAngles + curAngleShake * s);
}
