/*
 * Checks how the camera's view size is fitted to the screen, how a shake moves a node and puts it
 * back, and how both work together in the game scene's rig. The fitting and shake tests build
 * single objects in a bare scene and step it frame by frame, at 60 frames a second. The rig tests
 * build the whole game scene, where the zoom sets the lens, the view takes the lens size fitted to
 * the screen, and the follow and shake move the view. Screen size and time scale are global, so a
 * test that changes them has to have them put back.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera2D.h"
#include "match/CameraAdjust.h"
#include "match/CameraRigFixture.h"
#include "match/CameraSize.h"
#include "match/CameraSize2D.h"
#include "match/FollowCamera.h"
#include "match/ShakeCamera.h"
#include "support/SceneFixture.h"

#include <algorithm>

namespace {

using testsupport::CameraRigFixture;
using testsupport::SceneFixture;

constexpr glm::vec2 kPhoneTall{1080.0f, 2340.0f};  // 9:19.5
constexpr glm::vec2 kPhone{1080.0f, 1920.0f};      // 9:16
constexpr glm::vec2 kLandscape{1920.0f, 1080.0f};  // 16:9
constexpr glm::vec2 kWindow{1280.0f, 720.0f};

class CameraFitTest : public SceneFixture {
  protected:
    // Puts the shared screen size back, so the next test does not inherit the last case's shape.
    void TearDown() override {
        SceneFixture::TearDown();
        engine::Canvas::SetScreenSize(kWindow);
    }
    // The size is set before the caller adds a fitting component, which takes it as the size to
    // start from on the next Step.
    engine::Camera2D& MakeCamera(float size) {
        engine::GameObject& o = scene->CreateObject("Camera");
        auto& camera = o.AddComponent<engine::Camera2D>();
        camera.SetOrthographicSize(size);
        return camera;
    }
};

TEST_F(CameraFitTest, StartUpRulesFitTheSizeToTheScreenShape) {
    // Visible width is 2 x size x width / height. `size2D` grows the view on screens taller than
    // 16:9, so the tall phone goes from 10 to 12.1875. `minWidth` grows it only when it would be
    // under 10.8 units wide: the tall phone shows 9.23 at size 10 and needs 11.7, while a 9:16
    // phone shows 11.25 and stays at 10.
    const struct {
        const char* screen;
        glm::vec2 pixels;
        float size, size2D, minWidth;
    } cases[] = {
        {"9:19.5 phone", kPhoneTall, 10.0f, 10.0f * (19.5f / 9.0f) / (16.0f / 9.0f),
         10.8f / (2.0f * 9.0f / 19.5f)},
        {"9:16 phone", kPhone, 10.0f, 10.0f, 10.0f},
        {"16:9 landscape", kLandscape, 10.0f, 10.0f, 10.0f},
        {"1280x720 window", kWindow, 10.0f, 10.0f, 10.0f},
        // Only a really narrow view is widened, whatever the shape.
        {"9:16 phone, close view", kPhone, 4.0f, 4.0f, 9.6f},
        {"16:9 landscape, close view", kLandscape, 2.0f, 2.0f, 10.8f / (2.0f * 16.0f / 9.0f)},
    };
    for (const auto& c : cases) {
        engine::Canvas::SetScreenSize(c.pixels);
        // Two cameras per case, since both rules write the orthographic size and would disturb
        // each other on one camera.
        engine::Camera2D& tall = MakeCamera(c.size);
        tall.gameObject().AddComponent<CameraSize2D>();
        engine::Camera2D& narrow = MakeCamera(c.size);
        narrow.gameObject().AddComponent<CameraSize>();
        Step(1);
        EXPECT_FLOAT_EQ(tall.orthographicSize(), c.size2D) << c.screen;
        EXPECT_FLOAT_EQ(narrow.orthographicSize(), c.minWidth) << c.screen;
        // The small allowance covers float rounding where the fitted width lands right on 10.8.
        EXPECT_GE(narrow.visibleSize().x + 1e-4f, 10.8f) << c.screen;
    }
    // On the tall phone the enlarged view is exactly as wide as a 9:16 phone's at size 10.
    engine::Camera2D probe;
    // 12.1875 x 2 x 9 / 19.5 = 11.25 units, the same as 20 x 9 / 16.
    probe.SetViewportSize(kPhoneTall);
    probe.SetOrthographicSize(CameraSize2D().Fit(10.0f, kPhoneTall));
    EXPECT_NEAR(probe.visibleSize().x, 20.0f * 9.0f / 16.0f, 1e-4f);
}

TEST_F(CameraFitTest, AdjustScalesOnlyByWholeMultiplesOfTheDesignHeight) {
    // `manualHeight` is the screen height scaled to a 1080 wide design, but at least 1920:
    // 720x2560 becomes 2560 x 1080 / 720 = 3840. The size is multiplied by the whole part of
    // manualHeight / 1920, so 3839 still gives 1 and 3840 gives 2.
    const struct {
        glm::vec2 pixels;
        int manualHeight;
        float size;
    } cases[] = {
        {kPhone, 1920, 10.0f},       {kPhoneTall, 2340, 10.0f},   {kLandscape, 1920, 10.0f},
        {{1080, 3839}, 3839, 10.0f}, {{1080, 3840}, 3840, 20.0f}, {{720, 2560}, 3840, 20.0f},
    };
    for (const auto& c : cases) {
        engine::Canvas::SetScreenSize(c.pixels);
        engine::Camera2D& camera = MakeCamera(10.0f);
        auto& adjust = camera.gameObject().AddComponent<CameraAdjust>();
        Step(1);
        EXPECT_EQ(adjust.manualHeight, c.manualHeight) << c.pixels.x << "x" << c.pixels.y;
        EXPECT_FLOAT_EQ(camera.orthographicSize(), c.size) << c.pixels.x << "x" << c.pixels.y;
        // Switching it off and on again does not compound.
        adjust.SetEnabled(false);
        // The 3840 cases matter here: fitting the already doubled size again would give 40 instead
        // of 20.
        adjust.SetEnabled(true);
        EXPECT_FLOAT_EQ(camera.orthographicSize(), c.size) << c.pixels.x << "x" << c.pixels.y;
    }
}

TEST_F(CameraFitTest, AdjustWithoutADesignResolutionLeavesTheViewAlone) {
    engine::LogCapture log;
    // A valid 1080x1920 design would double the size on this screen, so an unchanged 10 shows that
    // the fit was skipped.
    engine::Canvas::SetScreenSize({1080, 3840});
    engine::Camera2D& camera = MakeCamera(10.0f);
    camera.gameObject().AddComponent<CameraAdjust>(1080, 0);
    Step(1);
    EXPECT_FLOAT_EQ(camera.orthographicSize(), 10.0f);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning,
                     "CameraAdjust: design resolution 1080x0 is not positive; the view is left alone"));
}

// --- Shake ---------------------------------------------------------------------------------------

class ShakeTest : public SceneFixture {
  protected:
    /// A shake on a node at kRest; with `start` it begins on the next frame.
    ShakeCamera& MakeShake(bool start = true) {
        engine::GameObject& o = scene->CreateObject("Shaken");
        o.SetActive(false);  // enabling starts the shake: configure it first
        o.transform().SetLocalPosition(kRest);
        auto& shake = o.AddComponent<ShakeCamera>();
        shake.positionShake = {0.5f, 0.25f, 0.0f};
        // A component disabled here stays idle even after StartAll activates its object, until
        // Restart switches it on.
        shake.SetEnabled(start);
        pending.push_back(&o);
        return shake;
    }
    // Clearing the list lets a test call this again and wake only the shakes made since the last
    // call.
    void StartAll() {
        for (engine::GameObject* o : pending)
            o->SetActive(true);
        pending.clear();
    }
    std::vector<engine::GameObject*> pending;
    static constexpr glm::vec3 kRest{1.0f, 2.0f, -3.0f};
};

TEST_F(ShakeTest, SixCyclesSwingAboutTheRestPoseFadeAndEndExactlyThere) {
    const struct { bool bothDir; } cases[] = {{true}, {false}};
    for (const auto& c : cases) {
        ShakeCamera& shake = MakeShake();
        shake.bothDir = c.bothDir;
        StartAll();
        engine::Transform& t = shake.transform();
        float low = 0.0f, high = 0.0f, firstPeak = 0.0f, lastPeak = 0.0f;
        // Six cycles of 0.2 s take 72 frames; stopping after 71 keeps the loop inside the shake,
        // before the node is put back.
        for (int frame = 0; frame < 60 * 6 / 5 - 1; ++frame) {
            Step(1);
            const float dx = t.localPosition().x - kRest.x;
            // The strengths are 0.5 and 0.25, so y must move half as far as x on each frame.
            EXPECT_NEAR(t.localPosition().y - kRest.y, dx / 2.0f, 1e-5f)
                << "offsets keep the strengths' ratio";
            EXPECT_EQ(t.localPosition().z, kRest.z) << "a zero strength leaves that axis alone";
            low = std::min(low, dx);
            high = std::max(high, dx);
            // The peaks are gathered by cycle, counted from 0, to compare the first swing with the
            // sixth and last one.
            if (shake.curCycle == 0)
                firstPeak = std::max(firstPeak, std::abs(dx));
            if (shake.curCycle == 5)
                lastPeak = std::max(lastPeak, std::abs(dx));
        }
        EXPECT_GT(high, 0.3f) << c.bothDir;
        if (c.bothDir) {
            EXPECT_LT(low, -0.3f);
        } else {
            EXPECT_GE(low, 0.0f) << "a half cycle stays on one side";
        }
        EXPECT_GT(firstPeak, 0.45f);
        EXPECT_GT(lastPeak, 0.07f);
        EXPECT_LE(lastPeak, 0.5f / 6.0f + 1e-5f) << "the last cycle shakes at a sixth of full strength";
        Step(3);  // past 6 x 0.2 s
        // Compared exactly, not nearly: the end must restore the stored pose, or repeated shakes
        // would let the node drift.
        EXPECT_EQ(t.localPosition(), kRest) << c.bothDir;
        EXPECT_EQ(t.localRotation(), glm::quat(1, 0, 0, 0));
        EXPECT_FALSE(shake.enabled()) << "switched off when done";
        Step(10);
        EXPECT_EQ(t.localPosition(), kRest);
    }
}

TEST_F(ShakeTest, RestartBeginsAgainAndSwitchingOffPutsTheNodeBack) {
    ShakeCamera& shake = MakeShake(false);
    StartAll();
    engine::Transform& t = shake.transform();
    Step(5);
    EXPECT_EQ(t.localPosition(), kRest) << "a switched-off shake does nothing";

    shake.Restart();
    EXPECT_TRUE(shake.enabled());
    // 40 frames are 0.67 s, which is three full cycles of 0.2 s and part of the fourth, numbered
    // 3.
    Step(40);
    EXPECT_EQ(shake.curCycle, 3);
    EXPECT_NE(t.localPosition(), kRest);
    // The node is off its rest pose at this moment. Taking the current position as the new rest
    // pose would shift the node for good.
    shake.Restart();  // while running: back to the start, same rest pose
    EXPECT_EQ(shake.curCycle, 0);
    EXPECT_EQ(shake.currentTime, 0.0f);
    EXPECT_EQ(shake.curPositonShake, shake.positionShake);
    EXPECT_EQ(t.localPosition(), kRest);
    Step(8);
    EXPECT_NE(t.localPosition(), kRest);
    // Switching off in mid-swing must also put the node back, not only a shake that runs to its
    // end.
    shake.SetEnabled(false);
    EXPECT_EQ(t.localPosition(), kRest);

    // Restart derives the whole `cycleCount` from this fraction. Two cycles last 24 frames, so the
    // shake is over after 25; a third would still be running.
    shake.fCycleCount = 2.4f;
    shake.Restart();
    EXPECT_EQ(shake.cycleCount, 2);
    Step(25);
    EXPECT_FALSE(shake.enabled());
    EXPECT_EQ(t.localPosition(), kRest);
}

TEST_F(ShakeTest, TimeSourceFixedStrengthAndAZeroCycle) {
    // With the time scale at 0, only a shake on unscaled time can advance. 50 frames are 0.83 s,
    // which puts it in cycle 4.
    engine::Time::SetTimeScale(0.0f);
    ShakeCamera& paused = MakeShake();
    ShakeCamera& realTime = MakeShake();
    realTime.unscaleTime = true;
    realTime.fixShake = true;
    StartAll();
    Step(50);
    EXPECT_EQ(paused.currentTime, 0.0f) << "game time stands still";
    EXPECT_EQ(realTime.curCycle, 4);
    EXPECT_EQ(realTime.curPositonShake, realTime.positionShake) << "a fixed shake keeps full strength";
    // The time scale is global: left at 0, it would freeze the rest of this test and the tests
    // after it.
    engine::Time::SetTimeScale(1.0f);

    engine::LogCapture log;
    ShakeCamera& broken = MakeShake();
    // Set before StartAll, because activating the object starts the shake and a cycle length has
    // to be positive by then.
    broken.cycleTime = 0.0f;
    StartAll();
    Step(1);
    EXPECT_FALSE(broken.enabled());
    EXPECT_EQ(broken.transform().localPosition(), kRest);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "ShakeCamera on \"Shaken\": cycle time 0 is not positive; shake skipped"));
}

// --- Rig in the game scene -------------------------------------------------------------------------

class CameraRigTest : public CameraRigFixture {
  protected:
    // `rig` is null until BuildOn has run, so tests build the scene and check `rig` before using
    // these helpers.
    engine::Camera2D& View() { return *rig->view.Get(); }
    engine::Camera2D& Lens() { return *rig->lens.Get(); }
    glm::vec3 ViewAt() { return View().transform().position(); }
};

TEST_F(CameraRigTest, TheViewIsTheZoomFittedToTheLiveScreen) {
    GameManager& g = BuildOn(kPhoneTall);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(g.virtualCamera.Get(), &Lens());
    EXPECT_EQ(engine::Camera2D::main(), &View()) << "the lens never renders";
    // The tall phone's factor is 1.21875, the same one CameraSize2D applies.
    const float tall = (19.5f / 9.0f) / (16.0f / 9.0f);
    EXPECT_FLOAT_EQ(View().orthographicSize(), Lens().orthographicSize() * tall);

    g.StartGame();
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(Lens().orthographicSize(), g.baseCameraOrthographicSize) << "the zoom owns the lens";
    // The 9:16 width, but never under 10.8 units wide.
    const float narrowest = 10.8f / (2.0f * 9.0f / 19.5f);
    // The 10.8 unit floor works out at size 11.7 on this screen and wins whenever the fitted zoom
    // is smaller.
    EXPECT_FLOAT_EQ(View().orthographicSize(), std::max(g.baseCameraOrthographicSize * tall, narrowest));
    // The argument multiplies the base size and does not replace it. No floor is expected below,
    // which holds while the base size x 1.2 x 1.21875 is at least 11.7, so for a base of 8 or
    // more.
    g.SetCameraOrthographicSize(1.2f);
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(View().orthographicSize(), g.baseCameraOrthographicSize * 1.2f * tall);

    // A desktop window turned landscape shows the zoom as it is, and turned back is refitted.
    engine::Canvas::SetScreenSize(kLandscape);
    // One frame is enough: the fit follows the live screen size, not just the size at start-up.
    Step(1);
    EXPECT_FLOAT_EQ(View().orthographicSize(), Lens().orthographicSize());
    engine::Canvas::SetScreenSize(kPhoneTall);
    Step(1);
    EXPECT_FLOAT_EQ(View().orthographicSize(), Lens().orthographicSize() * tall);
}

TEST_F(CameraRigTest, TheCameraFollowsTheHumanOnlyDuringAMatch) {
    GameManager& g = BuildOn(kLandscape);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->follow->target.Get(), &Human().gameObject());
    const glm::vec3 home = ViewAt();
    // Moved well away first, so a camera that followed in the menu would visibly leave `home`
    // within 30 frames.
    Human().transform().SetPosition({12.0f, 7.0f, 0.0f});
    Step(30);
    EXPECT_EQ(ViewAt(), home) << "the menu keeps the camera still";

    g.StartGame();
    Human().transform().SetPosition({-14.0f, 9.0f, 0.0f});
    const glm::vec2 target{-14.0f, 9.0f};
    const float start = glm::distance(glm::vec2(ViewAt()), target);
    Step(12);
    // Each frame closes 1/60 · followSpeed of the gap.
    const float expected = start * std::pow(1.0f - rig->follow->followSpeed / 60.0f, 12.0f);
    EXPECT_NEAR(glm::distance(glm::vec2(ViewAt()), target), expected, 0.02f * start);
    StepSeconds(2.0);
    // Read again, because the human may have moved from the place set above during these two
    // seconds.
    const glm::vec3 human = Human().transform().position();
    EXPECT_NEAR(ViewAt().x, human.x, 0.05f);
    EXPECT_NEAR(ViewAt().y, human.y, 0.05f);
    EXPECT_EQ(ViewAt().z, home.z) << "the camera keeps its depth";
}

TEST_F(CameraRigTest, AShakeMovesTheViewAboutTheFollowedPoint) {
    GameManager& g = BuildOn(kPhone);
    g.StartGame();
    // Gives the follow time to catch up, so that the final position check measures the shake and
    // not a remaining gap.
    StepSeconds(2.0);
    ShakeCamera& shake = *rig->shake.Get();
    EXPECT_FALSE(shake.enabled()) << "no shake until asked";
    shake.Restart();
    Step(4);
    // The shake shows in the view's local position and the follow in its world position, so a
    // local zero means no shake is left wherever the camera has gone.
    EXPECT_NE(View().transform().localPosition(), glm::vec3(0.0f));
    StepSeconds(1.5);
    EXPECT_EQ(View().transform().localPosition(), glm::vec3(0.0f));
    EXPECT_NEAR(ViewAt().x, Human().transform().position().x, 0.05f);
}

}  // namespace
