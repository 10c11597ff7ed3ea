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
#include "match/VirtualJoystick.h"
#include "profile/UserData.h"
#include "support/SdlEvents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A headless run of the program's own session: keys, the stick and the match, as a player drives them.
class SessionTest : public ::testing::Test {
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

    testsupport::TempFolder data;
    app::Options options;
    std::unique_ptr<app::Session> session;
};

TEST_F(SessionTest, StartOptionBeginsTheMatchAndKeysWalkTheHuman) {
    Frames(2);
    ASSERT_EQ(session->gameManager()->currentGameState(), GameManager::GameState::Game);
    Frames(100);  // past the spawn shield, standing still
    const glm::vec3 before = Human().transform().position();
    session->HandleEvent(testsupport::Key(SDL_SCANCODE_D, true));
    Frames(30);
    session->HandleEvent(testsupport::Key(SDL_SCANCODE_D, false));
    const glm::vec3 after = Human().transform().position();
    EXPECT_GT(after.x - before.x, 1.0f) << "half a second of D walks right";
    EXPECT_NEAR(after.y, before.y, 0.2f);
    EXPECT_TRUE(Human().isMove);
    Frames(2);
    EXPECT_FALSE(Human().isMove) << "letting go stops steering";
}

TEST_F(SessionTest, DraggingTheStickSteersTheHuman) {
    Frames(102);
    const glm::vec3 before = Human().transform().position();
    // Press in the lower left, where the stick lives, and drag up and to the left.
    session->HandleEvent(testsupport::MouseButton(true, 250, 550));
    session->HandleEvent(testsupport::MouseMotion(150, 450));
    Frames(30);
    const glm::vec3 during = Human().transform().position();
    EXPECT_LT(during.x - before.x, -0.5f);
    EXPECT_GT(during.y - before.y, 0.5f) << "screen up is arena up";
    session->HandleEvent(testsupport::MouseButton(false, 150, 450));
    Frames(2);
    EXPECT_FALSE(Human().isMove);
}

// What a seeded run leaves behind: everyone's place, score and name.
std::string Fingerprint(const GameManager& gm) {
    std::string out;
    for (const PlayerController* p : gm.Roster()) {
        const glm::vec3 at = p->transform().position();
        out += p->name + ":" + std::to_string(p->currentScore()) + "@" + std::to_string(at.x) + "," +
               std::to_string(at.y) + ";";
    }
    return out;
}

TEST_F(SessionTest, ASeededRunRepeatsExactly) {
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        session.reset();
        Zanth::UserData::ResetForTests();
        engine::Time::Reset();
        engine::Random::InitState(42);
        session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
        Frames(30);
        session->HandleEvent(testsupport::Key(SDL_SCANCODE_W, true));
        Frames(200);
        session->HandleEvent(testsupport::Key(SDL_SCANCODE_W, false));
        Frames(60);
        runs.push_back(Fingerprint(*session->gameManager()));
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_FALSE(runs[0].empty());
}

}  // namespace
