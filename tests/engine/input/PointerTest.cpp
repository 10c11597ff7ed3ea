/*
 * Checks how mouse and finger events become one stream of pointer events. The fixture gives Input
 * an 800 by 600 window and records each published event in seen, so tests can compare that
 * sequence with the state queries. SDL can report one touch as both finger and mouse events, and
 * one click likewise, so two tests settle which copy is dropped. The pointer's frame state starts
 * afresh at each BeginFrame, while seen keeps growing through the whole test.
 */
#include "engine/input/Input.h"
#include "support/SdlEvents.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using testsupport::Finger;
using testsupport::MouseButton;
using testsupport::MouseMotion;

class PointerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Finger positions arrive as fractions of the window, so the size must be set before a
        // test sends one.
        input.SetWindowSize(800, 600);
        input.pointer().onPointer.Subscribe([this](const PointerEvent& e) { seen.push_back(e); });
        input.BeginFrame();
    }
    engine::Input input;
    std::vector<PointerEvent> seen;
};

TEST_F(PointerTest, TapThroughTouchCountsOnceDespiteSynthesisedMouseEvents) {
    // SDL sends a finger event and then its own mouse copy for the same tap.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    // The id SDL_TOUCH_MOUSEID is what tells the copy from a real mouse. Taken for real, these
    // events would publish six entries instead of three.
    input.HandleEvent(MouseMotion(400, 150, SDL_TOUCH_MOUSEID));
    input.HandleEvent(MouseButton(true, 400, 150, SDL_TOUCH_MOUSEID));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f));
    input.HandleEvent(MouseMotion(600, 300, SDL_TOUCH_MOUSEID));
    input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.75f, 0.5f));
    input.HandleEvent(MouseButton(false, 600, 300, SDL_TOUCH_MOUSEID));

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].phase, PointerPhase::Down);
    EXPECT_EQ(seen[1].phase, PointerPhase::Move);
    EXPECT_EQ(seen[2].phase, PointerPhase::Up);
    for (const auto& e : seen)
        EXPECT_EQ(e.id, 7);
    // 0.5 of 800 is 400 and 0.25 of 600 is 150; at the release 0.75 and 0.5 give 600 and 300.
    EXPECT_EQ(seen[0].position, glm::vec2(400, 150));
    EXPECT_EQ(seen[2].position, glm::vec2(600, 300));
    EXPECT_EQ(input.pointer().FrameEvents().size(), 3u);
}

TEST_F(PointerTest, MouseCopiedAsTouchIsDropped) {
    input.HandleEvent(MouseButton(true, 10, 20));
    // SDL_MOUSE_TOUCHID marks a finger event made from the mouse. Its position would be (80, 60),
    // so the check for (10, 20) shows that the real mouse event is the one kept.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, PointerEvent::kMouseId);
    EXPECT_EQ(seen[0].position, glm::vec2(10, 20));
}

TEST_F(PointerTest, TouchCoordinatesScaleWithTheWindowSize) {
    struct Case {
        int width, height;
        float x, y;
        glm::vec2 expected;
    };
    const std::vector<Case> cases = {
        {800, 600, 0.0f, 0.0f, {0, 0}},       {800, 600, 1.0f, 1.0f, {800, 600}},
        {1080, 1920, 0.5f, 0.5f, {540, 960}}, {1280, 720, 0.25f, 0.75f, {320, 540}},
        {800, 600, 1.5f, -0.5f, {800, 0}},  // out-of-range coordinates stay on the window
    };
    SDL_FingerID finger = 1;
    for (const auto& c : cases) {
        input.SetWindowSize(c.width, c.height);
        input.HandleEvent(Finger(SDL_FINGERDOWN, finger, c.x, c.y));
        // Stops the test here if nothing was published, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(seen.empty());
        // In the last case 1.5 is limited to the full width and -0.5 to zero, which gives (800,
        // 0).
        EXPECT_EQ(seen.back().position, c.expected) << c.width << "x" << c.height << " " << c.x << "," << c.y;
        // Lifting the finger and moving on to a new id keeps one case's press out of the next.
        input.HandleEvent(Finger(SDL_FINGERUP, finger, c.x, c.y));
        ++finger;
    }
    // A resized window updates the scale by itself.
    input.HandleEvent(testsupport::Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 500));
    // Half of 1000 by 500, with no SetWindowSize call since the resize.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
    EXPECT_EQ(seen.back().position, glm::vec2(500, 250));
}

TEST_F(PointerTest, DownHeldUpQueriesFollowTheFrames) {
    input.HandleEvent(MouseMotion(5, 5));  // hovering moves the position but is no event
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(input.pointer().Position(), glm::vec2(5, 5));

    input.HandleEvent(MouseButton(true, 10, 10, 0, SDL_BUTTON_RIGHT));  // only the left button points
    EXPECT_FALSE(input.pointer().Down());

    input.HandleEvent(MouseButton(true, 10, 10));
    EXPECT_TRUE(input.pointer().Down());
    EXPECT_TRUE(input.pointer().Held());

    input.BeginFrame();
    // Down lasts for the frame of the press; Held goes on until the release.
    EXPECT_FALSE(input.pointer().Down());
    EXPECT_TRUE(input.pointer().Held());
    input.HandleEvent(MouseMotion(30, 40));
    EXPECT_EQ(input.pointer().Position(), glm::vec2(30, 40));
    input.HandleEvent(MouseButton(false, 30, 40));
    EXPECT_TRUE(input.pointer().Up());
    EXPECT_FALSE(input.pointer().Held());

    input.BeginFrame();
    EXPECT_FALSE(input.pointer().Up());
    EXPECT_TRUE(input.pointer().FrameEvents().empty());
    input.HandleEvent(MouseButton(false, 30, 40));  // a release without a press (pressed elsewhere)
    EXPECT_FALSE(input.pointer().Up());
    // Press, drag and release make three; the hover, the right button and the stray release add
    // nothing.
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(PointerTest, FingersArePointersOfTheirOwn) {
    input.HandleEvent(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    input.HandleEvent(Finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
    // Finger 2 still rests on the window, so lifting finger 1 leaves Held true and one entry in
    // Pressed, keyed by the pointer id.
    EXPECT_TRUE(input.pointer().Held());
    ASSERT_EQ(input.pointer().Pressed().size(), 1u);
    EXPECT_EQ(input.pointer().Pressed().begin()->first, 2);
    input.HandleEvent(Finger(SDL_FINGERMOTION, 1, 0.5f, 0.5f));  // finger 1 is up: no drag
    // Two presses and one release; the move of the lifted finger is not published.
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
