#pragma once
// A headless run of the program's own session over the shipped assets, driven frame by frame with
// synthetic SDL events as a player would drive it.

#include "app/Session.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/GameManager.h"
#include "menu/AudioController.h"
#include "profile/UserData.h"
#include "support/SdlEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class SessionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Random::InitState(5);
        engine::DataFolder::Set(data.Path());
        engine::PlayerPrefs::Open(data.Path() / "settings.db");
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Physics.json");
        Zanth::UserData::ResetForTests();
        options.headless = true;
        options.start = "ffa";
        session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
    }
    void TearDown() override {
        session.reset();
        // The session's menu attached its audio system, which went with it.
        Zanth::AudioController::ResetForTests();
        Zanth::UserData::ResetForTests();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Time::Reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Frame(1.0 / 60.0);
    }
    PlayerController& Human() { return *session->gameManager()->Human(); }
    void Press(SDL_Scancode key) { session->HandleEvent(Key(key, true)); }
    void Release(SDL_Scancode key) { session->HandleEvent(Key(key, false)); }
    /// A key pressed and let go within one frame, as a tap.
    void Tap(SDL_Scancode key) {
        Press(key);
        Frames(1);
        Release(key);
    }

    testsupport::TempFolder data;
    app::Options options;
    std::unique_ptr<app::Session> session;
};

}  // namespace testsupport
