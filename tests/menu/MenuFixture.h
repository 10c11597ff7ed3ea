#pragma once
// A headless run of the game as a player starts it (no --start): the session over the shipped assets
// in a fresh data folder, which opens on the main menu. Restart() ends the run and starts another
// on the same data folder, as closing and reopening the game does.

#include "app/Session.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "match/GameManager.h"
#include "menu/AudioController.h"
#include "menu/MenuUIManager.h"
#include "profile/UserData.h"
#include "shell/WholeGameCtrl.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Physics.json");
        engine::DataFolder::Set(data.Path());
        options.headless = true;
        Start();
    }
    void TearDown() override {
        Stop();
        engine::DataFolder::Reset();
        engine::Localization::Reset();
        engine::Canvas::SetUiScale(1.0f);
    }
    void Start(glm::ivec2 size = {1280, 720}) {
        engine::Time::Reset();
        engine::Random::InitState(5);
        WholeGameCtrl::ResetForTests();
        Zanth::AudioController::ResetForTests();
        Zanth::UserData::ResetForTests();
        engine::PlayerPrefs::Open(data.Path() / "settings.db");
        // The check-in calendar opens by itself on a new date; these tests look at the bare menu.
        engine::PlayerPrefs::SetInt("LAST_SHOW_DAY", engine::Clock::DayOfYear());
        session = std::make_unique<app::Session>(options, nullptr, size);
        Frames(2);
    }
    void Stop() {
        session.reset();
        Zanth::UserData::ResetForTests();
        Zanth::AudioController::ResetForTests();
        WholeGameCtrl::ResetForTests();
        engine::PlayerPrefs::Close();
        engine::Time::Reset();
    }
    void Restart(glm::ivec2 size = {1280, 720}) {
        Stop();
        Start(size);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            session->Frame(1.0 / 60.0);
    }
    GameManager& Gm() { return *session->gameManager(); }
    MenuUIManager& Menu() { return *MenuUIManager::instance(); }
    bool MenuShown() { return MenuUIManager::instance() && Menu().gameObject().activeInHierarchy(); }
    /// Lets the Play button's connection step find a network (the test has no probe to answer).
    void Online() {
        Gm().url = "http://127.0.0.1:9/";
        Gm().isNetWork = true;
    }

    testsupport::TempFolder data;
    app::Options options;
    std::unique_ptr<app::Session> session;
};

}  // namespace testsupport
