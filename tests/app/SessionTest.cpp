/*
 * Plays a whole headless session through synthetic key and mouse events, reads back where the
 * human went, then plays one seeded run twice and compares a text digest of the roster. The
 * fixture has already built a session with the "ffa" start option, so a test hands events to the
 * session, steps frames of 1/60 s and reads the result through gameManager().
 */
#include "app/SessionFixture.h"
#include "match/VirtualJoystick.h"

#include <string>
#include <vector>

namespace {

using SessionTest = testsupport::SessionFixture;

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
    // The release has been handed over but no frame has run since, so isMove still shows the last
    // held frame.
    EXPECT_TRUE(Human().isMove);
    Frames(2);
    EXPECT_FALSE(Human().isMove) << "letting go stops steering";
}

TEST_F(SessionTest, DraggingTheStickSteersTheHuman) {
    Frames(102);
    const glm::vec3 before = Human().transform().position();
    // Press in the lower left, where the stick lives, and drag up and to the left.
    session->HandleEvent(testsupport::MouseButton(true, 250, 550));
    // The drag goes 100 pixels left and 100 up. Window y grows downwards, so going from 550 to 450
    // must raise the human's y.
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
        // std::to_string prints six decimals, so positions are compared to a millionth.
        out += p->name + ":" + std::to_string(p->currentScore()) + "@" + std::to_string(at.x) + "," +
               std::to_string(at.y) + ";";
    }
    return out;
}

TEST_F(SessionTest, ASeededRunRepeatsExactly) {
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        // The old session goes first, so that nothing of it runs against the state reset below.
        // The seed must be set before the new session is built, or numbers drawn while building
        // would differ between the runs.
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
    // Two empty rosters would also compare equal.
    EXPECT_FALSE(runs[0].empty());
}

}  // namespace
