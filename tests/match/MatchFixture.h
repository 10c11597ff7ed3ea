#pragma once
// A headless game scene built the way the program builds it: real tables, real physics, real stored
// settings in a temporary folder, a seeded generator and a pinned clock.

#include "app/GameScene.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/AniAttributesManager.h"
#include "match/AttributesManager.h"
#include "match/GameCfg.h"
#include "match/GameManager.h"
#include "match/MatchServices.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

#include <memory>

namespace testsupport {

class MatchFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::Clock::SetUtc(engine::DateTime(2026, 12, 22, 12, 0, 0, engine::DateTimeKind::Utc));
        engine::DataFolder::Set(data.Path());
        engine::PlayerPrefs::Open(data.Path() / "settings.db");
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Physics.json");
        ResetSingletons();
        MatchServices::Get() = MatchServices{};
        world = std::make_unique<engine::PhysicsWorld2D>(*scene, loop.get());
    }
    void TearDown() override {
        world.reset();
        SceneFixture::TearDown();
        ResetSingletons();
        MatchServices::Get() = MatchServices{};
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Clock::Reset();
    }
    static void ResetSingletons() {
        Singleton<GameCfg>::ResetForTests();
        Singleton<AttributesManager>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
        Zanth::UserData::ResetForTests();
        Zanth::UserData::ResetClassStateForTests();
    }
    /// Builds the scene with `seed` and runs the first frame (the controller's start-up).
    GameManager& Build(std::uint64_t seed = 1, bool withFoodField = true) {
        engine::Random::InitState(seed);
        gm = app::BuildGameScene(*scene, app::GameSceneOptions{withFoodField}).gameManager;
        Step(1);
        return *gm;
    }
    PlayerController& Human() { return *gm->Human(); }

    TempFolder data;
    std::unique_ptr<engine::PhysicsWorld2D> world;
    GameManager* gm = nullptr;
};

}  // namespace testsupport
