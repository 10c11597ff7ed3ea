#include "app/SessionFixture.h"
#include "common/MatchServices.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "hud/PauseScreen.h"
#include "match/FireAirCtrl.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::Axis;

// The human's controls in the running session: every device steers through one path, Shift boosts,
// throws reach the combat seam, Escape pauses through the screen stack.
class ControlsTest : public testsupport::SessionFixture {
  protected:
    /// Into the match, past the spawn shield, the bots switched off and the human on open ground.
    void StartOnOpenGround() {
        Frames(100);
        for (PlayerController* p : session->gameManager()->Roster()) {
            if (p != &Human())
                p->gameObject().SetActive(false);
        }
        Human().transform().SetPosition({-20.0f, 0.0f, 0.0f});
        Frames(2);
    }
    engine::GameObject& StickCanvas() { return *session->scene().Find("Controls"); }
};

TEST_F(ControlsTest, KeysAndGamepadSteerWithTheOnScreenStickHidden) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> hold, release;
        glm::vec2 expected;
    };
    constexpr SDL_JoystickID kPad = 7;
    const std::vector<Case> cases = {
        {"D key",
         {testsupport::Key(SDL_SCANCODE_D, true)},
         {testsupport::Key(SDL_SCANCODE_D, false)},
         {1, 0}},
        {"Up arrow",
         {testsupport::Key(SDL_SCANCODE_UP, true)},
         {testsupport::Key(SDL_SCANCODE_UP, false)},
         {0, 1}},
        {"left stick",
         {Axis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 32767)},
         {Axis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 0)},
         {1, 0}},
    };
    StartOnOpenGround();
    StickCanvas().SetActive(false);
    for (const Case& c : cases) {
        Human().transform().SetPosition({-20.0f, 0.0f, 0.0f});
        Frames(2);
        const glm::vec3 before = Human().transform().position();
        for (const SDL_Event& e : c.hold)
            session->HandleEvent(e);
        Frames(30);
        for (const SDL_Event& e : c.release)
            session->HandleEvent(e);
        const glm::vec3 moved = Human().transform().position() - before;
        EXPECT_GT(glm::dot(glm::vec2(moved), c.expected), 1.0f) << c.name;
        EXPECT_LT(std::abs(glm::dot(glm::vec2(moved), glm::vec2(-c.expected.y, c.expected.x))), 0.2f)
            << c.name;
        Frames(20);  // come to rest
    }
}

TEST_F(ControlsTest, ShiftBoostsWithItsEffectAndTheCoolDownRefusesAnother) {
    StartOnOpenGround();
    PlayerController& h = Human();
    engine::GameObject* fx = h.gameObject().Find("fxSpeedAdd");
    ASSERT_NE(fx, nullptr);
    const float normal = h.addSpeedFact;
    Tap(SDL_SCANCODE_LSHIFT);
    EXPECT_FLOAT_EQ(h.addSpeedFact, PlayerController::SpeedFact);
    EXPECT_TRUE(h.isSpeedUsing);
    EXPECT_TRUE(fx->activeSelf()) << "the boost shows";

    Frames(190);  // the 3 s boost is over, the 2 s cool-down runs
    EXPECT_FLOAT_EQ(h.addSpeedFact, normal);
    EXPECT_FALSE(fx->activeSelf());
    Tap(SDL_SCANCODE_RSHIFT);
    EXPECT_FLOAT_EQ(h.addSpeedFact, normal) << "refused during the cool-down";

    Frames(125);
    EXPECT_FALSE(h.isSpeedUsing);
    Tap(SDL_SCANCODE_LSHIFT);
    EXPECT_FLOAT_EQ(h.addSpeedFact, PlayerController::SpeedFact) << "boosts again once it has cooled down";
}

struct RecordedThrow : IHumanThrow {
    void Throw(PlayerController&, std::optional<glm::vec3> direction) override {
        throws.push_back(direction);
    }
    std::vector<std::optional<glm::vec3>> throws;
};

TEST_F(ControlsTest, SpaceAndAClickOnTheArenaAskForAThrow) {
    StartOnOpenGround();
    RecordedThrow combat;
    engine::Object owner;
    session->context().services.humanThrow.Set(combat, &owner);
    Tap(SDL_SCANCODE_SPACE);
    ASSERT_EQ(combat.throws.size(), 1u);
    EXPECT_FALSE(combat.throws[0].has_value()) << "a key throws the way the human faces";

    // The upper right of the screen is arena, not the stick: the throw aims at the point under it.
    Frames(120);  // the camera has caught up with the human
    session->HandleEvent(testsupport::MouseButton(true, 1000, 250));
    Frames(1);
    session->HandleEvent(testsupport::MouseButton(false, 1000, 250));
    ASSERT_EQ(combat.throws.size(), 2u);
    ASSERT_TRUE(combat.throws[1].has_value());
    EXPECT_GT(combat.throws[1]->x, 0.0f);
    EXPECT_GT(combat.throws[1]->z, 0.0f) << "screen up is arena up";

    // A press on the stick steers and throws nothing.
    session->HandleEvent(testsupport::MouseButton(true, 250, 550));
    Frames(1);
    session->HandleEvent(testsupport::MouseButton(false, 250, 550));
    EXPECT_EQ(combat.throws.size(), 2u);
}

TEST_F(ControlsTest, APressOnTheArenaAimsAndTheReleaseThrowsWhereTheDragEnded) {
    StartOnOpenGround();
    RecordedThrow combat;
    engine::Object owner;
    session->context().services.humanThrow.Set(combat, &owner);
    Frames(120);
    // Pressed upper right, dragged to the upper left: nothing flies until the release.
    session->HandleEvent(testsupport::MouseButton(true, 1000, 250));
    Frames(1);
    session->HandleEvent(testsupport::MouseMotion(300, 250));
    Frames(1);
    EXPECT_TRUE(combat.throws.empty());
    session->HandleEvent(testsupport::MouseButton(false, 300, 250));
    Frames(1);
    ASSERT_EQ(combat.throws.size(), 1u);
    ASSERT_TRUE(combat.throws[0].has_value());
    EXPECT_LT(combat.throws[0]->x, 0.0f) << "the way the drag ended";
    EXPECT_GT(combat.throws[0]->z, 0.0f);

    // A release without a press on the arena throws nothing.
    session->HandleEvent(testsupport::MouseButton(false, 1000, 250));
    Frames(1);
    EXPECT_EQ(combat.throws.size(), 1u);
}

TEST_F(ControlsTest, AFingerOnTheAimPadAimsFromWhereItLandedAndThrowsOnLifting) {
    StartOnOpenGround();
    RecordedThrow combat;
    engine::Object owner;
    session->context().services.humanThrow.Set(combat, &owner);
    Frames(120);
    FireAirCtrl* pad = FireAirCtrl::Intance;
    ASSERT_NE(pad, nullptr);
    engine::GameObject* marker = Human().parts.fireArr.Get()->children().front();
    EXPECT_TRUE(marker->activeSelf()) << "the aim marker shows while the pad is enabled";
    EXPECT_FALSE(pad->bgImg.Get()->gameObject().activeSelf()) << "the ring shows only under a finger";

    // The lower right is the pad (the stick has the lower left): the ring comes under the finger and
    // the drag from there, right and up, is the aim, whatever lies under the finger in the arena.
    session->HandleEvent(testsupport::Finger(SDL_FINGERDOWN, 3, 0.70f, 0.80f));
    Frames(1);
    EXPECT_TRUE(pad->bgImg.Get()->gameObject().activeSelf());
    session->HandleEvent(testsupport::Finger(SDL_FINGERMOTION, 3, 0.74f, 0.72f));
    Frames(1);
    EXPECT_TRUE(pad->isPointDown);
    EXPECT_TRUE(combat.throws.empty()) << "nothing flies before the finger lifts";
    session->HandleEvent(testsupport::Finger(SDL_FINGERUP, 3, 0.74f, 0.72f));
    Frames(1);
    ASSERT_EQ(combat.throws.size(), 1u);
    ASSERT_TRUE(combat.throws[0].has_value());
    EXPECT_GT(combat.throws[0]->x, 0.0f);
    EXPECT_GT(combat.throws[0]->z, 0.0f);
    EXPECT_FALSE(pad->bgImg.Get()->gameObject().activeSelf());
    EXPECT_FALSE(pad->isPointDown);

    // A finger lifted where it landed throws the way the human faces; the mouse on the same spot
    // aims at the arena instead (down and right of the human, who stands left of the screen's middle).
    session->HandleEvent(testsupport::Finger(SDL_FINGERDOWN, 4, 0.70f, 0.80f));
    Frames(1);
    session->HandleEvent(testsupport::Finger(SDL_FINGERUP, 4, 0.70f, 0.80f));
    Frames(1);
    ASSERT_EQ(combat.throws.size(), 2u);
    EXPECT_FALSE(combat.throws[1].has_value());
    session->HandleEvent(testsupport::MouseButton(true, 896, 576));
    Frames(1);
    session->HandleEvent(testsupport::MouseButton(false, 896, 576));
    Frames(1);
    ASSERT_EQ(combat.throws.size(), 3u);
    ASSERT_TRUE(combat.throws[2].has_value());
    EXPECT_LT(combat.throws[2]->z, 0.0f) << "the mouse aims at the point under it";
}

TEST_F(ControlsTest, TheAimPadFollowsTheStoredControlSideEachTimeItShows) {
    StartOnOpenGround();
    FireAirCtrl* pad = FireAirCtrl::Intance;
    ASSERT_NE(pad, nullptr);
    EXPECT_FLOAT_EQ(pad->ariTransform.Get()->anchoredPosition().x, 540.0f);
    engine::PlayerPrefs::SetInt("OptPos_Left", 0);
    pad->gameObject().SetActive(false);
    pad->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(pad->ariTransform.Get()->anchoredPosition().x, -540.0f);
    engine::PlayerPrefs::SetInt("OptPos_Left", 1);
}

struct Swallower : engine::Screen {
    bool OnAction(engine::GameAction) override {
        ++heard;
        return true;
    }
    int heard = 0;
};

TEST_F(ControlsTest, EscapePausesAndResumesAndOnlyTheTopScreenHearsIt) {
    StartOnOpenGround();
    PauseScreen* pause = session->scene().Find("PauseScreenHost")->GetComponent<PauseScreen>();
    ASSERT_NE(pause, nullptr);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(session->screens().Top(), pause);
    const glm::vec3 held = Human().transform().position();
    Press(SDL_SCANCODE_D);
    Frames(20);
    Release(SDL_SCANCODE_D);
    EXPECT_EQ(Human().transform().position(), held) << "nothing moves while paused";

    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);

    // A dialog on top takes Escape first: the arena never opens the pause overlay.
    Swallower dialog;
    engine::Object owner;
    session->screens().Push(dialog, owner);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(dialog.heard, 1);
    EXPECT_FALSE(pause->IsPaused());
}

TEST_F(ControlsTest, AWalkingHumanIsDrawnFurtherOnEveryFrame) {
    StartOnOpenGround();
    Press(SDL_SCANCODE_D);
    Frames(10);
    float last = Human().transform().RenderPosition().x;
    int stills = 0;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        const float drawn = Human().transform().RenderPosition().x;
        stills += drawn <= last ? 1 : 0;
        last = drawn;
    }
    Release(SDL_SCANCODE_D);
    EXPECT_EQ(stills, 0) << "frames at 60 Hz over steps at 50 Hz never show the human standing still";
}

}  // namespace

namespace {

TEST_F(ControlsTest, TheStickMovesToTheSideThePlayerChose) {
    engine::PlayerPrefs::SetInt("OptPos_Left", 0);
    GameManager& gm = *session->gameManager();
    gm.SetCurrentGameState(GameState::Menu);
    gm.StartGame();
    StartOnOpenGround();
    RecordedThrow combat;
    engine::Object owner;
    session->context().services.humanThrow.Set(combat, &owner);
    const glm::vec3 before = Human().transform().position();
    // A press in the lower right is now the stick: it steers and throws nothing.
    session->HandleEvent(testsupport::MouseButton(true, 1000, 550));
    session->HandleEvent(testsupport::MouseMotion(1100, 550));
    Frames(30);
    session->HandleEvent(testsupport::MouseButton(false, 1100, 550));
    EXPECT_GT(Human().transform().position().x - before.x, 0.5f);
    EXPECT_TRUE(combat.throws.empty());
}

}  // namespace
