/*
 * Raises the size just enough to reach the minimum width: at aspect 0.45, 10 becomes 12.
 */
#include "match/CameraSize.h"

float CameraSize::Fit(float size, glm::vec2 screen) const {
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return size;
    const float aspect = screen.x / screen.y;
    if (2.0f * size * aspect < kMinViewWidth)
        return kMinViewWidth / (2.0f * aspect);
    return size;
}
