/*
 * Checks how controller input becomes steering, aiming, button state and rumble. The first tests
 * hand made-up SDL events straight to Input and read the result back at once, with BeginFrame
 * marking where a new frame starts. The fixture tests attach a virtual joystick, so SDL itself
 * produces the events and receives the rumble. Open controllers are also listed through the static
 * Gamepads::AllOpen, which Haptics has no Input argument to replace, so the tests check that the
 * list is empty again once a controller or its Input is gone.
 */
#include "engine/input/Haptics.h"
#include "engine/input/Input.h"
#include "support/SdlEvents.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <vector>

namespace {

using engine::Gamepads;
using engine::Input;
using testsupport::Axis;
using testsupport::AxisValue;
using testsupport::PadButton;

constexpr SDL_JoystickID kPad = 42;  // never opened: plain events are enough

TEST(GamepadControls, StickDeadZoneIsRadialAndRescaled) {
    struct Case {
        glm::vec2 raw;
        float expectedLength;
    };
    // With a dead zone of 0.2 the length becomes (length - 0.2) / (1 - 0.2), so 0.6 gives 0.5. The
    // pair (0.12, 0.12) has length of about 0.17 and counts as rest, 0.2 itself still gives 0, and
    // the corner's 1.41 is capped at 1.
    const std::vector<Case> cases = {
        {{0.0f, 0.0f}, 0.0f}, {{0.1f, 0.0f}, 0.0f},  {{0.12f, 0.12f}, 0.0f}, {{0.2f, 0.0f}, 0.0f},
        {{0.6f, 0.0f}, 0.5f}, {{0.0f, -1.0f}, 1.0f}, {{1.0f, 1.0f}, 1.0f},  // corners stay at 1
    };
    for (const auto& c : cases) {
        const glm::vec2 v = Gamepads::ApplyDeadZone(c.raw, 0.2f);
        EXPECT_NEAR(glm::length(v), c.expectedLength, 1e-5f) << c.raw.x << "," << c.raw.y;
        // Zero vectors are left out because normalizing them divides by zero. For the rest, a dot
        // product of 1 means the direction is unchanged and only the length was rescaled.
        if (c.expectedLength > 0.0f) {
            EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(c.raw)), 1.0f, 1e-5f);
        }
    }
}

// SDL's y axis grows downwards, so the sign is flipped for steering. The most negative raw value
// has to come out as 1, the full deflection upwards.
TEST(GamepadControls, LeftStickSteersUpIsPositiveAndRestingStickIsStill) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(0.15f)));  // drift inside the dead zone
    EXPECT_EQ(input.InputDirection(), glm::vec2(0, 0));
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 0));
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_LEFTY, -32768));  // SDL: negative y is up
    EXPECT_NEAR(input.InputDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(input.InputDirection().y, 1.0f, 1e-6f);
}

TEST(GamepadControls, KeyboardAndGamepadFeedTheSameControls) {
    Input input;
    input.BeginFrame();

    // A part-deflected stick is weaker than a key, so the key steers; released keys hand back to it.
    input.HandleEvent(testsupport::Key(SDL_SCANCODE_D, true));
    // On its own this stick gives (0.6 - 0.2) / 0.8 = 0.5 downwards. While D is held the direction
    // is exactly (1, 0), so the two sources are not added together.
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(0.6f)));
    EXPECT_EQ(input.InputDirection(), glm::vec2(1, 0));
    input.HandleEvent(testsupport::Key(SDL_SCANCODE_D, false));
    EXPECT_NEAR(input.InputDirection().x, 0.0f, 1e-6f);
    EXPECT_NEAR(input.InputDirection().y, -0.5f, 1e-4f);
    // Centred again so that the stick has no part in the d-pad checks below.
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_LEFTY, 0));

    // Right trigger throws (pressed only in the frame it crosses the threshold), left trigger boosts.
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisValue(0.3f)));
    // A pull of 0.3 is below the trigger's threshold and 0.9 is above it, so the press is
    // registered by the second event.
    EXPECT_FALSE(input.controls().throwHeld);
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisValue(0.9f)));
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_TRUE(input.controls().throwPressed);
    EXPECT_TRUE(input.controls().throwHeld);
    EXPECT_TRUE(input.controls().boostPressed);
    EXPECT_TRUE(input.controls().boostHeld);
    // A new frame clears the pressed flags but not the held ones. The trigger then moves from 0.9
    // to 0.95 without crossing the threshold, so it counts as held, not as a new press.
    input.BeginFrame();
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, AxisValue(0.95f)));
    EXPECT_FALSE(input.controls().throwPressed);
    EXPECT_TRUE(input.controls().throwHeld);
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_FALSE(input.controls().throwHeld);

    // Start pauses like Escape; the d-pad steers like the keys.
    input.HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_START, true));
    EXPECT_TRUE(input.controls().pausePressed);
    input.HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    input.HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    // Up and left together are scaled to length 1, about (-0.71, 0.71), so a diagonal is no faster
    // than a straight direction.
    EXPECT_NEAR(glm::length(input.InputDirection()), 1.0f, 1e-6f);
    EXPECT_LT(input.InputDirection().x, 0.0f);
    EXPECT_GT(input.InputDirection().y, 0.0f);
}

// The right stick has a dead zone as well: 0.1 leaves aiming off, and full deflection turns it on
// with x near 1.
TEST(GamepadControls, RightStickAims) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_RIGHTX, AxisValue(0.1f)));
    EXPECT_FALSE(input.controls().aimActive);
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    EXPECT_TRUE(input.controls().aimActive);
    EXPECT_NEAR(input.controls().aim.x, 1.0f, 1e-4f);
    EXPECT_EQ(input.InputDirection(), glm::vec2(0, 0));  // aiming does not steer
}

// No centring or release event follows an unplugged controller, so the removal itself must drop
// its stick and button state; otherwise the last deflection would steer on.
TEST(GamepadControls, RemovedControllerStopsSteering) {
    Input input;
    input.BeginFrame();
    input.HandleEvent(Axis(kPad, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    input.HandleEvent(PadButton(kPad, SDL_CONTROLLER_BUTTON_START, true));
    input.HandleEvent(testsupport::PadRemoved(kPad));
    EXPECT_EQ(input.InputDirection(), glm::vec2(0, 0));
    EXPECT_FALSE(input.ActionHeld(engine::GameAction::Pause));
}

TEST(GamepadControls, RumbleWithoutControllersDoesNothingQuietly) {
    engine::LogCapture log;
    // The test only means something with no controller open, so it stops here if one is.
    ASSERT_TRUE(Gamepads::AllOpen().empty());
    engine::Haptics::Rumble(0.5f, 0.2f);
    // Strength above 1 and a negative duration must pass just as silently.
    engine::Haptics::Rumble(2.0f, -1.0f);
    EXPECT_TRUE(log.Records().empty());
}

// A real controller, through SDL's virtual joystick driver: opened when announced, steering from its
// stick, rumbling, and closed when unplugged.
class VirtualControllerTest : public ::testing::Test {
  protected:
    // Skips the test rather than failing it where SDL has no controller support or no virtual
    // joystick driver.
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << SDL_GetError();
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version field does not match.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        // SDL takes a plain function pointer, so the lambda cannot capture; the fixture comes back
        // through userdata. Returning 0 reports success.
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualControllerTest*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0)
            GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    }
    void TearDown() override {
        // The index is -1 when attaching failed or the test already unplugged the device, and then
        // there is nothing to detach.
        if (device >= 0 && SDL_JoystickIsVirtual(device))
            SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Virtual changes reach Input only through here: the update makes SDL read the device and
    // queue events, and the loop then hands over the whole queue. Call it after attaching, moving
    // an axis or detaching.
    void Pump(Input& input) {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            input.HandleEvent(event);
    }

    // SDL's device index, not the instance id by which open controllers are keyed.
    int device = -1;
    // Low and high motor strengths, in the order SDL passed them to the callback.
    std::vector<std::pair<Uint16, Uint16>> rumbles;
};

TEST_F(VirtualControllerTest, OpensSteersRumblesAndCloses) {
    {
        Input input;
        input.BeginFrame();
        // The queued announcement of the attached device is what makes Input open it.
        Pump(input);
        ASSERT_EQ(input.gamepads().OpenCount(), 1);
        ASSERT_EQ(Gamepads::AllOpen().size(), 1u);

        // The lookup by instance id finds only joysticks that are already open, so it relies on
        // Input having opened this one.
        SDL_Joystick* joystick = SDL_JoystickFromInstanceID(input.gamepads().Pads().begin()->first);
        ASSERT_NE(joystick, nullptr);
        SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
        Pump(input);
        EXPECT_NEAR(input.InputDirection().x, 1.0f, 1e-4f);

        engine::Haptics::Rumble(0.5f, 0.1f);
        ASSERT_EQ(rumbles.size(), 1u);
        // Half strength on SDL's 16-bit scale: 0.5 × 65535 = 32767.5, rounded up to 32768, for
        // both motors.
        EXPECT_EQ(rumbles[0].first, 32768);
        EXPECT_EQ(rumbles[0].second, 32768);

        SDL_JoystickDetachVirtual(device);
        // Marks the device as gone so that TearDown does not detach it a second time.
        device = -1;
        Pump(input);
        EXPECT_EQ(input.gamepads().OpenCount(), 0);
        EXPECT_TRUE(Gamepads::AllOpen().empty());
        EXPECT_EQ(input.InputDirection(), glm::vec2(0, 0));
        engine::Haptics::Rumble(1.0f, 0.1f);
        // Still the one call from before the unplugging: the last rumble reached no device.
        EXPECT_EQ(rumbles.size(), 1u);
    }
    EXPECT_TRUE(Gamepads::AllOpen().empty());
}

// Here the device stays attached and only Input goes away. Its destruction must close the
// controller and take it off the shared list, or the rumble that follows would still reach the
// callback.
TEST_F(VirtualControllerTest, DestroyingInputClosesItsControllers) {
    {
        Input input;
        Pump(input);
        ASSERT_EQ(input.gamepads().OpenCount(), 1);
    }
    EXPECT_TRUE(Gamepads::AllOpen().empty());
    engine::Haptics::Rumble(1.0f, 0.1f);
    EXPECT_TRUE(rumbles.empty());
}

}  // namespace
