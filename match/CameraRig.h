#pragma once
// CameraRig: the arena camera as a rig. The rig node follows the human (FollowCamera) and carries the
// lens: a Camera2D that never renders (it stays disabled) and whose size is the zoom the match
// controller tweens (GameManager::virtualCamera). The main camera is the rig's child, so a shake
// (ShakeCamera) moves it about the followed point. Every frame the rig sets the main camera's size to
// the lens size passed through the main camera's enabled screen-fit rules (CameraFitRule), with the
// live screen size: a tall phone screen keeps the width of a 9:16 view, a landscape window shows the
// lens size as it is (the rules only widen views narrower than 9:16), and a desktop window that
// changes shape is refitted on the next frame.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

#include <glm/glm.hpp>

namespace engine {
class Camera2D;
}

class FollowCamera;
class GameManager;
class MiniMapCtrl;
class ShakeCamera;

class CameraRig : public engine::Component {
  public:
    /// Turns the scene's main camera into a rig with the scene values "Camera", links it to the match
    /// controller (its virtualCamera becomes the lens, its camera the follow) and builds the minimap.
    /// Call once, after the controller and the main camera exist and before the first frame.
    static CameraRig& Build(engine::Scene& scene, GameManager& gm);

    engine::WeakRef<engine::Camera2D> lens;
    engine::WeakRef<engine::Camera2D> view;
    engine::WeakRef<FollowCamera> follow;
    engine::WeakRef<ShakeCamera> shake;
    engine::WeakRef<MiniMapCtrl> miniMap;

    /// The size the view gets for a lens size on a screen (pixels): the view node's enabled rules in
    /// the order they were added.
    float FittedSize(float lensSize, glm::vec2 screen) const;

    void LateUpdate() override;
};
