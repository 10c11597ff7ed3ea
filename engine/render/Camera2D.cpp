/*
 * Converts between world units and output pixels around the object's position, and finds a usable
 * camera in a per-scene list that cameras join when attached and leave when destroyed. Both
 * conversions use pixelsPerUnit and flip y, so they undo each other in x and y.
 */
#include "engine/render/Camera2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {
constexpr float kMinSize = 1e-3f;
}

Camera2D* Camera2D::main() {
    Scene* scene = Scene::Current();
    return scene ? FirstOf(*scene) : nullptr;
}

Camera2D* Camera2D::FirstOf(Scene& scene) {
    for (Camera2D* c : scene.Kept<Camera2D>().items()) {
        if (c && c->enabled() && Scene::IsLive(*c))
            return c;
    }
    return nullptr;
}

void Camera2D::Attached() {
    scene().Kept<Camera2D>().Add(*this);
}

Camera2D::~Camera2D() {
    if (attachedToObject())
        scene().Kept<Camera2D>().Remove(*this);
}

void Camera2D::SetOrthographicSize(float size) {
    orthographicSize_ = std::max(kMinSize, size);
}

void Camera2D::SetViewportSize(glm::vec2 pixels) {
    // At least one pixel each way keeps the scale above zero, which visibleSize and ScreenToWorld
    // divide by.
    viewport_ = glm::max(pixels, glm::vec2(1.0f));
}

glm::vec2 Camera2D::visibleSize() const {
    const float h = 2.0f * orthographicSize_;
    return {h * viewport_.x / viewport_.y, h};
}

glm::vec2 Camera2D::WorldToScreen(const glm::vec3& world) const {
    const glm::vec3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    // With size 5 and 720 pixels of height the scale is 72, so a point one unit above the centre
    // lands at y 360 - 72 = 288.
    return {viewport_.x * 0.5f + (world.x - eye.x) * ppu, viewport_.y * 0.5f - (world.y - eye.y) * ppu};
}

glm::vec3 Camera2D::ScreenToWorld(glm::vec2 screen) const {
    const glm::vec3 eye = transform().position();
    const float ppu = pixelsPerUnit();
    return {eye.x + (screen.x - viewport_.x * 0.5f) / ppu, eye.y - (screen.y - viewport_.y * 0.5f) / ppu,
            0.0f};
}

}  // namespace engine
