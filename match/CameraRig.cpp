/*
 * Builds the arena camera from the scene settings, then derives the rendered size from the zoom
 * every frame. Build splits the work between two cameras: a lens on the rig node holding the plain
 * zoom, and the view beneath it receiving the fitted size. LateUpdate reads the first and writes
 * the second, never the reverse, so the fit does not build up from frame to frame.
 */
#include "match/CameraRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"
#include "engine/render/Camera2D.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "match/CameraAdjust.h"
#include "match/CameraSettings.h"
#include "match/CameraSize.h"
#include "match/CameraSize2D.h"
#include "match/FollowCamera.h"
#include "match/GameManager.h"
#include "match/MiniMapCtrl.h"
#include "match/ShakeCamera.h"

namespace {

CameraSettings LoadSettings() {
    CameraSettings settings;
    if (auto data = engine::Resources::SceneData("Camera")) {
        try {
            // If the conversion throws, the assignment never happens and settings keeps its
            // built-in values.
            settings = engine::JsonSerializer::FromTree<CameraSettings>(*data);
        } catch (const std::exception& e) {
            engine::Log::Error("scene data Camera does not fit: {}; using the built-in values", e.what());
        }
    }
    return settings;
}

// Reads virtualCamera while it still points at the scene's camera. Build later points it at the
// lens, so a second Build would take the lens for the view.
engine::Camera2D& MainCamera(engine::Scene& scene, const GameManager& gm) {
    if (engine::Camera2D* camera = gm.virtualCamera.Get())
        return *camera;
    engine::Log::Warning("CameraRig: the scene has no main camera; making one");
    return scene.CreateObject("Main Camera").AddComponent<engine::Camera2D>();
}

void AddFitRules(engine::GameObject& node, const CameraFitSettings& fit) {
    // CameraSize2D first: once the view keeps the 9:16 width, CameraSize's minimum width is met
    // already; the other order would widen a tall screen twice.
    if (fit.cameraSize2D) {
        auto& rule = node.AddComponent<CameraSize2D>();
        rule.devWidth = fit.devWidth;
        rule.devHeight = fit.devHeight;
    }
    if (fit.cameraSize) {
        auto& rule = node.AddComponent<CameraSize>();
        rule.devWidth = fit.devWidth;
        rule.devHeight = fit.devHeight;
    }
    if (fit.cameraAdjust)
        node.AddComponent<CameraAdjust>(fit.ManualWidth, fit.ManualHeight);
}

ShakeCamera& AddShake(engine::GameObject& node, const CameraShakeSettings& s) {
    auto& shake = node.AddComponent<ShakeCamera>();
    shake.positionShake = s.positionShake;
    shake.angleShake = s.angleShake;
    shake.cycleTime = s.cycleTime;
    shake.cycleCount = s.cycleCount;
    shake.fCycleCount = s.fCycleCount;
    shake.fixShake = s.fixShake;
    shake.unscaleTime = s.unscaleTime;
    shake.bothDir = s.bothDir;
    shake.autoDisable = s.autoDisable;
    // Enabling starts a shake (adding it to an active node did): it waits switched off until
    // something calls Restart(), which picks up the values set here.
    shake.SetEnabled(false);
    return shake;
}

}  // namespace

CameraRig& CameraRig::Build(engine::Scene& scene, GameManager& gm) {
    const CameraSettings settings = LoadSettings();
    engine::Camera2D& viewCamera = MainCamera(scene, gm);
    engine::GameObject& rigObject = scene.CreateObject("Camera Rig");
    // The rig starts at the camera's position, so following begins from the view the scene was set
    // up with.
    rigObject.transform().SetPosition(viewCamera.transform().position());
    viewCamera.gameObject().SetParent(&rigObject, true);

    auto& followCamera = rigObject.AddComponent<FollowCamera>();
    followCamera.followSpeed = settings.followSpeed;
    auto& lensCamera = rigObject.AddComponent<engine::Camera2D>();
    // Switched off so that it does not draw; its size can still be read and changed.
    lensCamera.SetEnabled(false);
    // Must come before AddFitRules: CameraAdjust can resize the view as soon as it is added.
    // Copied after that, the lens would already carry the fit and LateUpdate would apply it a
    // second time.
    lensCamera.SetOrthographicSize(viewCamera.orthographicSize());
    lensCamera.backgroundColor = viewCamera.backgroundColor;
    auto& rig = rigObject.AddComponent<CameraRig>();
    rig.lens = &lensCamera;
    rig.view = &viewCamera;
    rig.follow = &followCamera;

    AddFitRules(viewCamera.gameObject(), settings.fit);
    rig.shake = &AddShake(viewCamera.gameObject(), settings.shake);
    rig.miniMap = &MiniMapCtrl::Build(scene, settings.miniMap);

    // From here on the zoom has to go to the lens, because a size set on the view directly is
    // overwritten by the next LateUpdate.
    gm.virtualCamera = &lensCamera;
    gm.camera = &followCamera;
    return rig;
}

float CameraRig::FittedSize(float lensSize, glm::vec2 screen) const {
    const engine::Camera2D* camera = view.Get();
    if (!camera)
        return lensSize;
    float size = lensSize;
    // Each enabled rule takes the result of the one before. With the default rules, a lens of 10
    // on a 1080x2400 screen becomes 12.5 in CameraSize2D; CameraSize then keeps it, since 2 * 12.5
    // * 0.45 = 11.25 is above 10.8.
    camera->gameObject().ForEachComponent<CameraFitRule>([&](const CameraFitRule& rule) {
        if (rule.enabled())
            size = rule.Fit(size, screen);
    });
    return size;
}

// Starts from the lens each time, so it replaces whatever size the rules gave the view in their
// own Start or OnEnable. If either camera is gone, the view is left as it is.
void CameraRig::LateUpdate() {
    const engine::Camera2D* from = lens.Get();
    engine::Camera2D* to = view.Get();
    if (from && to)
        to->SetOrthographicSize(FittedSize(from->orthographicSize(), engine::Canvas::screenSize()));
}
