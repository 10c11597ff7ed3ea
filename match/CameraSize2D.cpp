/*
 * Scales the size by how far the screen exceeds the design tallness: at 1080x2400, 10 becomes
 * 12.5.
 */
#include "match/CameraSize2D.h"

float CameraSize2D::Fit(float size, glm::vec2 screen) const {
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        return size;
    const float tallness = screen.y / screen.x;
    if (tallness > kDesignTallness)
        return size * tallness / kDesignTallness;
    return size;
}
