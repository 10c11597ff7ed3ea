/*
 * Drives Input with made-up SDL events and checks what the game reads back: steering, action
 * presses and holds, window requests and the on-screen stick. Each test opens a frame with
 * BeginFrame, feeds events through HandleEvent and then queries the same Input. BeginFrame clears
 * the one-frame edges but keeps held keys, so its place among the events decides what a check
 * sees. Input is built without arguments, so the tests rest on the bindings it starts with.
 */
#include "engine/input/Input.h"
#include "support/SdlEvents.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace {

using engine::GameAction;
using engine::Input;
using testsupport::Key;

// Starts no frame of its own, so the presses land in whichever frame the caller has open.
void Press(Input& input, std::initializer_list<SDL_Scancode> keys) {
    for (SDL_Scancode key : keys)
        input.HandleEvent(Key(key, true));
}

struct SteerCase {
    std::string name;
    std::vector<SDL_Scancode> keys;
    glm::vec2 expected;
};

TEST(KeyboardControls, KeysSteerWithDiagonalsAtLengthOne) {
    // Two perpendicular unit directions add up to (1, 1), of length sqrt(2). Brought back to
    // length one, each part is 1 / sqrt(2), about 0.707.
    const float d = 1.0f / std::sqrt(2.0f);
    // W and Up share a direction yet give (0, 1), not (0, 2). A and D cancel out and leave W at
    // full length.
    const std::vector<SteerCase> cases = {
        {"W", {SDL_SCANCODE_W}, {0, 1}},
        {"S", {SDL_SCANCODE_S}, {0, -1}},
        {"Left", {SDL_SCANCODE_LEFT}, {-1, 0}},
        {"W+D", {SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},
        {"Down+Left", {SDL_SCANCODE_DOWN, SDL_SCANCODE_LEFT}, {-d, -d}},
        {"W+Up counts once", {SDL_SCANCODE_W, SDL_SCANCODE_UP}, {0, 1}},
        {"W+S cancel", {SDL_SCANCODE_W, SDL_SCANCODE_S}, {0, 0}},
        {"A+D+W", {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W}, {0, 1}},
        {"unbound key", {SDL_SCANCODE_Q}, {0, 0}},
    };
    for (const auto& c : cases) {
        // A new Input for each case, or keys still held from one case would steer in the next.
        Input input;
        input.BeginFrame();
        for (SDL_Scancode key : c.keys)
            input.HandleEvent(Key(key, true));
        const glm::vec2 steer = input.InputDirection();
        EXPECT_NEAR(steer.x, c.expected.x, 1e-6f) << c.name;
        EXPECT_NEAR(steer.y, c.expected.y, 1e-6f) << c.name;
        // The allowance covers rounding; a length really above one would make diagonals stronger
        // than a single key.
        EXPECT_LE(glm::length(steer), 1.0f + 1e-6f) << c.name;
    }
}

TEST(KeyboardControls, ReleasingKeysStopsSteeringAndEdgesLastOneFrame) {
    Input input;
    input.BeginFrame();
    Press(input, {SDL_SCANCODE_W, SDL_SCANCODE_D});
    EXPECT_TRUE(input.KeyDown(SDL_SCANCODE_W));

    input.BeginFrame();
    // KeyDown is an edge that lasts for the frame of the press, while KeyHeld stays true until the
    // release.
    EXPECT_FALSE(input.KeyDown(SDL_SCANCODE_W));
    EXPECT_TRUE(input.KeyHeld(SDL_SCANCODE_W));
    input.HandleEvent(Key(SDL_SCANCODE_D, false));
    // With D gone, W returns to full length instead of staying at 0.707.
    EXPECT_EQ(input.InputDirection(), glm::vec2(0, 1));
    EXPECT_TRUE(input.KeyUp(SDL_SCANCODE_D));

    input.HandleEvent(Key(SDL_SCANCODE_W, false));
    EXPECT_EQ(input.InputDirection(), glm::vec2(0, 0));
    input.BeginFrame();
    EXPECT_FALSE(input.KeyUp(SDL_SCANCODE_W));
    EXPECT_FALSE(input.KeyHeld(SDL_SCANCODE_W));
}

TEST(KeyboardControls, ActionsPressOnceAndIgnoreAutoRepeat) {
    Input input;
    input.BeginFrame();
    Press(input, {SDL_SCANCODE_SPACE, SDL_SCANCODE_RSHIFT, SDL_SCANCODE_ESCAPE});
    EXPECT_TRUE(input.controls().throwPressed);
    EXPECT_TRUE(input.controls().throwHeld);
    EXPECT_TRUE(input.controls().boostPressed);
    EXPECT_TRUE(input.controls().boostHeld);
    EXPECT_TRUE(input.controls().pausePressed);

    input.BeginFrame();
    // A key kept down sends further key-down events with the repeat flag set. Taking them for
    // presses would throw again and again, so only the held state may be true here.
    input.HandleEvent(Key(SDL_SCANCODE_SPACE, true, /*repeat=*/true));
    EXPECT_FALSE(input.controls().throwPressed);
    EXPECT_TRUE(input.controls().throwHeld);
    EXPECT_FALSE(input.controls().pausePressed);
    EXPECT_TRUE(input.controls().boostHeld);
}

TEST(KeyboardControls, TapWithinOneFrameStillPresses) {
    Input input;
    input.BeginFrame();
    // Both events arrive before the first query. The press edge has to outlive the release within
    // the frame, or a quick tap would be lost, while the held state already reads false.
    input.HandleEvent(Key(SDL_SCANCODE_SPACE, true));
    input.HandleEvent(Key(SDL_SCANCODE_SPACE, false));
    EXPECT_TRUE(input.controls().throwPressed);
    EXPECT_FALSE(input.controls().throwHeld);
}

TEST(KeyboardControls, FocusLossReleasesHeldKeys) {
    Input input;
    input.BeginFrame();
    Press(input, {SDL_SCANCODE_W, SDL_SCANCODE_LSHIFT});
    // No key-up event is sent here: the focus event alone must clear the held state, or keys let
    // go while another window has the focus could stay held.
    input.HandleEvent(testsupport::Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(input.InputDirection(), glm::vec2(0, 0));
    EXPECT_FALSE(input.controls().boostHeld);
}

TEST(KeyboardControls, WindowRequestsAreRaisedOncePerPress) {
    Input input;
    int fullscreen = 0;
    int stats = 0;
    int quit = 0;
    // The counters are read straight after HandleEvent, so subscribers must be called before it
    // returns, not at the next frame.
    input.onToggleFullscreen.Subscribe([&] { ++fullscreen; });
    input.onToggleFrameStats.Subscribe([&] { ++stats; });
    input.onQuit.Subscribe([&] { ++quit; });

    input.BeginFrame();
    input.HandleEvent(Key(SDL_SCANCODE_F11, true));
    // The repeat must not raise a second request, or holding F11 would flip the window back and
    // forth.
    input.HandleEvent(Key(SDL_SCANCODE_F11, true, /*repeat=*/true));
    input.HandleEvent(Key(SDL_SCANCODE_F3, true));
    input.HandleEvent(Key(SDL_SCANCODE_W, true));
    EXPECT_EQ(fullscreen, 1);
    EXPECT_EQ(stats, 1);

    input.BeginFrame();
    input.HandleEvent(Key(SDL_SCANCODE_F11, false));
    // F11 counts as a new press only after its key-up, which brings the total to 2.
    input.HandleEvent(Key(SDL_SCANCODE_F11, true));
    EXPECT_EQ(fullscreen, 2);

    EXPECT_FALSE(input.QuitRequested());
    input.HandleEvent(testsupport::Quit());
    EXPECT_EQ(quit, 1);
    EXPECT_TRUE(input.QuitRequested());
}

TEST(KeyboardControls, OnScreenJoystickSteersWhileActive) {
    Input input;
    input.BeginFrame();
    Press(input, {SDL_SCANCODE_D});
    // While set, the virtual stick replaces the keys: D is still held, yet x is 0. A length below
    // one passes through, so a partial push stays partial.
    input.SetVirtualSteer({0.0f, 0.3f});
    EXPECT_EQ(input.InputDirection(), glm::vec2(0.0f, 0.3f));

    // (3, 4) has length 5 and is scaled down to (0.6, 0.8).
    input.SetVirtualSteer({3.0f, 4.0f});
    EXPECT_NEAR(input.InputDirection().x, 0.6f, 1e-6f);
    EXPECT_NEAR(input.InputDirection().y, 0.8f, 1e-6f);

    input.ClearVirtualSteer();
    // D has been held all along, so it steers again without a new key event.
    EXPECT_EQ(input.InputDirection(), glm::vec2(1, 0));

    input.SetVirtualAim({-1.0f, 0.0f});
    EXPECT_TRUE(input.controls().aimActive);
    EXPECT_EQ(input.controls().aim, glm::vec2(-1, 0));
    input.ClearVirtualAim();
    EXPECT_FALSE(input.controls().aimActive);
}

}  // namespace
