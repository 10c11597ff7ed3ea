// The human's throw in the running program: Space and a click on the arena send the weapon, which
// flies, ends and comes back to the hand. With RINGBLADE_SHOTS_DIR set, every weapon kind is also
// photographed in flight and on impact, to look at.

#include "app/SessionFixture.h"
#include "weapons/BaseWeapon.h"

#include <cstdlib>
#include <string>

namespace {

using testsupport::SessionFixture;

class ThrowSessionTest : public SessionFixture {
  protected:
    int InFlight() {
        int n = 0;
        for (const auto& w : Human().weapons())
            n += w && w->gameObject().parent() == session->gameManager()->knivesParent.Get() ? 1 : 0;
        return n;
    }
    bool AllHeld() {
        for (const auto& w : Human().weapons()) {
            if (!w || w->gameObject().parent() != Human().handTransform())
                return false;
        }
        return true;
    }
};

TEST_F(ThrowSessionTest, SpaceThrowsAndTheWeaponComesBackToTheHand) {
    Frames(2);
    ASSERT_EQ(session->gameManager()->currentGameState(), GameState::Game);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(InFlight(), 1);
    EXPECT_TRUE(Human().isFire);
    Tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(InFlight(), 1) << "no second throw while the first is out";
    Frames(120);
    EXPECT_EQ(InFlight(), 0);
    EXPECT_TRUE(AllHeld());
    EXPECT_FALSE(Human().isFire);
}

TEST_F(ThrowSessionTest, AClickThrowsTowardThePointer) {
    Frames(90);  // the camera has caught up with the human
    // A click to the right of the centre, where the human stands.
    session->HandleEvent(testsupport::MouseButton(true, 1100, 360));
    Frames(1);
    session->HandleEvent(testsupport::MouseButton(false, 1100, 360));
    ASSERT_EQ(InFlight(), 1);
    const glm::vec3 start = Human().transform().position();
    Frames(10);
    for (const auto& w : Human().weapons()) {
        if (w->gameObject().parent() == session->gameManager()->knivesParent.Get()) {
            EXPECT_GT(w->transform().position().x, start.x + 2.0f) << "it flies to the right";
        }
    }
}

TEST_F(ThrowSessionTest, EveryKindOnScreen) {
    const char* dir = std::getenv("RINGBLADE_SHOTS_DIR");
    if (!dir)
        GTEST_SKIP() << "set RINGBLADE_SHOTS_DIR to photograph the kinds";
    options.screenshot = std::string(dir) + "/unused.png";
    session.reset();  // one arena at a time
    session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
    Frames(2);
    // No network here: keep the in-match check from ending the run half-way.
    session->gameManager()->CancelInvoke("CheckInternetConnectionInGame");
    for (int kind : {0, 1, 2, 3, 4}) {
        Human().SetWeaponType(static_cast<WEAPONTYPE>(kind));
        Human().InitKnives();
        Frames(130);
        Tap(SDL_SCANCODE_SPACE);
        Frames(8);
        session->SaveScreenshot(std::string(dir) + "/kind" + std::to_string(kind) + "_fly.png");
        Frames(22);
        session->SaveScreenshot(std::string(dir) + "/kind" + std::to_string(kind) + "_end.png");
    }
}

}  // namespace
