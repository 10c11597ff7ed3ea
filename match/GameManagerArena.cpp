// GameManager: arena bounds, walls and the camera zoom.

#include "engine/core/GameObject.h"
#include "engine/render/Camera2D.h"
#include "match/GameManager.h"

#include <glm/gtx/compatibility.hpp>

namespace {
constexpr float kZoomSeconds = 0.3f;
constexpr float kShrinkSeconds = 5.0f;
constexpr float kShrinkStep = 5.0f;
}  // namespace

// Each wall moves to the middle of its own bound, so Walls must be filled in the order left,
// right, bottom, top. Only positions change, not sizes; entries past the fourth and walls that are
// gone are skipped.
void GameManager::PlaceWalls() {
    const glm::vec3 spots[4] = {
        {areaRangeX.x, 0, 0}, {areaRangeX.y, 0, 0}, {0, areaRangeY.x, 0}, {0, areaRangeY.y, 0}};
    for (std::size_t i = 0; i < Walls.size() && i < 4; ++i) {
        if (engine::GameObject* wall = Walls[i].Get())
            wall->transform().SetPosition(spots[i]);
    }
}

void GameManager::SetDefaultMapSize() {
    areaRangeX = defX;
    areaRangeY = defY;
    // The bounds are restored before the event goes out, so a listener that reads them gets the
    // full arena. The walls move after it.
    context_->events.arenaChanged.Raise();
    PlaceWalls();
}

// Pulls all four bounds in by 5 over 5 seconds. If each tween ends before the next call, a top
// bound of 30 goes to 25, 20, 15, 10 and 5; the next call finds 5 below 10 and cancels the repeat.
void GameManager::ShrinkMap() {
    if (areaRangeY.y < 10.0f) {
        CancelInvoke("ShrinkMap");
        return;
    }
    // Start and end are fixed here because the tween overwrites the fields; mixing from the live
    // values would compound on every update.
    const glm::vec2 startX = areaRangeX, startY = areaRangeY;
    const glm::vec2 endX{startX.x + kShrinkStep, startX.y - kShrinkStep};
    const glm::vec2 endY{startY.x + kShrinkStep, startY.y - kShrinkStep};
    scene()
        .tweens()
        .Value(&gameObject(), 0.0f, 1.0f, kShrinkSeconds)
        .OnUpdate([this, startX, startY, endX, endY](float f) {
            areaRangeX = glm::mix(startX, endX, f);
            areaRangeY = glm::mix(startY, endY, f);
            PlaceWalls();
        });
}

// Without a camera the base size is returned, so a return to default finds nothing to do.
float GameManager::LensSize() const {
    const engine::Camera2D* cam = virtualCamera.Get();
    return cam ? cam->orthographicSize() : baseCameraOrthographicSize;
}

void GameManager::SetLensSize(float size) {
    if (engine::Camera2D* cam = virtualCamera.Get())
        cam->SetOrthographicSize(size);
}

// Scales a constant 10, so calls do not compound: 1.5 gives 15, then 1.2 gives 12. While the zoom
// flag is set only the base is stored, and the return zoom applies it when it completes.
void GameManager::SetCameraBaseOrthographicSize(float MultplTo) {
    baseCameraOrthographicSize = 10.0f * MultplTo;
    if (!isSettingOrthographicSizeNow)
        SetDefaultCameraOrthographicSize();
}

void GameManager::SetDefaultCameraOrthographicSize() {
    if (LensSize() == baseCameraOrthographicSize)
        return;
    isSettingOrthographicSizeNow = true;
    // Both zooms write the same lens, so whichever is running must stop before a new one starts.
    scene().tweens().Cancel(SetCameraOrthographicSizeLtid);
    scene().tweens().Cancel(SetDefaultCameraOrthographicSizeLtid);
    SetDefaultCameraOrthographicSizeLtid =
        scene()
            .tweens()
            .Value(&gameObject(), LensSize(), baseCameraOrthographicSize, kZoomSeconds)
            .OnUpdate([this](float v) { SetLensSize(v); })
            .OnComplete([this] {
                isSettingOrthographicSizeNow = false;
                // A base change during the zoom is picked up here.
                SetLensSize(baseCameraOrthographicSize);
            })
            .id();
}

// Multiplies the current lens size, so calls do compound: 10 by 1.5 gives 15, and again gives
// 22.5. The flag stays set when this zoom ends; completing the return to default clears it.
void GameManager::SetCameraOrthographicSize(float multiple) {
    isSettingOrthographicSizeNow = true;
    scene().tweens().Cancel(SetCameraOrthographicSizeLtid);
    scene().tweens().Cancel(SetDefaultCameraOrthographicSizeLtid);
    const float from = LensSize();
    SetCameraOrthographicSizeLtid = scene()
                                        .tweens()
                                        .Value(&gameObject(), from, from * multiple, kZoomSeconds)
                                        .OnUpdate([this](float v) { SetLensSize(v); })
                                        .id();
}
