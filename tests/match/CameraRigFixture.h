#pragma once
// The headless game scene with its camera rig and minimap, on a screen of a chosen size. The screen
// size is shared by every canvas, so it is put back after each test.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "match/CameraRig.h"
#include "match/MatchFixture.h"

namespace testsupport {

class CameraRigFixture : public MatchFixture {
  protected:
    void TearDown() override {
        MatchFixture::TearDown();
        engine::Canvas::SetScreenSize(kDefaultScreen);
    }
    /// Builds the scene on a `screen` of pixels and runs the first frame.
    GameManager& BuildOn(glm::vec2 screen, std::uint64_t seed = 1) {
        engine::Canvas::SetScreenSize(screen);
        engine::Random::InitState(seed);
        gm = app::BuildGameScene(*scene, context(), app::GameSceneOptions{true, false}).gameManager;
        // The game scene may already carry the rig; it is built here only when it does not.
        engine::GameObject* existing = scene->Find("Camera Rig");
        rig = existing ? existing->GetComponent<CameraRig>() : &CameraRig::Build(*scene, *gm);
        Step(1);
        HoldBots();
        return *gm;
    }

    static constexpr glm::vec2 kDefaultScreen{1280.0f, 720.0f};
    CameraRig* rig = nullptr;
};

}  // namespace testsupport
