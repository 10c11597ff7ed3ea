#pragma once
// A headless game scene built the way the program builds it: a fresh game context, real tables, real
// physics, real stored settings in a temporary folder, a seeded generator and a pinned clock.

#include "app/GameScene.h"
#include "engine/core/Clock.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/BotBrain.h"
#include "match/GameManager.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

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
        ctx = std::make_unique<TestContext>();
        world = std::make_unique<engine::PhysicsWorld2D>(*scene, loop.get());
    }
    void TearDown() override {
        world.reset();
        SceneFixture::TearDown();
        ctx.reset();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Clock::Reset();
    }
    /// Builds the scene with `seed` and runs the first frame (the controller's start-up).
    /// Bots stand still unless `botsAct` is set, so a test places them where it needs them.
    GameManager& Build(std::uint64_t seed = 1, bool withFoodField = true) {
        engine::Random::InitState(seed);
        gm = app::BuildGameScene(*scene, ctx->context, app::GameSceneOptions{withFoodField, false})
                 .gameManager;
        Step(1);
        HoldBots();
        return *gm;
    }
    bool botsAct = false;
    /// Switches the bots' behaviour on or off as `botsAct` says.
    void HoldBots() {
        for (PlayerController* p : gm->Roster()) {
            if (BotBrain* brain = p->aiController.Get())
                brain->SetEnabled(botsAct);
        }
    }
    PlayerController& Human() { return *gm->Human(); }
    /// Empties the scene and starts a fresh context, for a test that builds the scene again.
    void ClearScene() {
        // A fresh physics world too: the old one's broad phase would hand the next run other proxy
        // ids, so contacts that begin in the same step would reach the game in another order.
        world.reset();
        scene->Clear();
        ctx.reset();
        ctx = std::make_unique<TestContext>();
        engine::Time::Reset();  // a fresh run's clock: time values feed the match's timers
        world = std::make_unique<engine::PhysicsWorld2D>(*scene, loop.get());
    }

    /// The run's context; `ctx->sounds` lists the sounds the match asked for.
    GameContext& context() { return ctx->context; }

    TempFolder data;
    std::unique_ptr<TestContext> ctx;
    std::unique_ptr<engine::PhysicsWorld2D> world;
    GameManager* gm = nullptr;
};

}  // namespace testsupport
