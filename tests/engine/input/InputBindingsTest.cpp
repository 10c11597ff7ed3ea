/*
 * Checks how key and gamepad bindings are read from JSON: a good file overrides the defaults
 * action by action, while a bad one gives back the whole default set with a single logged error.
 * The tests load or parse bindings while a LogCapture counts the errors, then compare the result
 * with InputBindings::Defaults(). Two of them also hand the loaded bindings to an Input and send
 * it key events, to show that the bindings take effect.
 */
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "support/SdlEvents.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using engine::GameAction;
using engine::InputBindings;
using engine::LogCapture;
using engine::LogLevel;

// Walks kAllGameActions, so an action added to that list is compared without a change here. The
// action name is streamed into each failure, since the loop would not otherwise tell which action
// differs.
void ExpectSameBindings(const InputBindings& a, const InputBindings& b) {
    for (GameAction action : engine::kAllGameActions) {
        EXPECT_EQ(a.Keys(action), b.Keys(action)) << engine::GameActionName(action);
        EXPECT_EQ(a.Buttons(action), b.Buttons(action)) << engine::GameActionName(action);
        EXPECT_EQ(a.Triggers(action), b.Triggers(action)) << engine::GameActionName(action);
    }
    EXPECT_EQ(a.stickDeadZone, b.stickDeadZone);
    EXPECT_EQ(a.triggerThreshold, b.triggerThreshold);
}

TEST(InputBindings, ShippedFileMatchesTheBuiltInDefaults) {
    LogCapture log;
    // RINGBLADE_TEST_ASSETS must expand to a string literal, as it is joined to the path at
    // compile time.
    const InputBindings loaded = InputBindings::LoadFile(RINGBLADE_TEST_ASSETS "/Scene/Input.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ExpectSameBindings(loaded, InputBindings::Defaults());
}

TEST(InputBindings, MissingFileFallsBackWithOneError) {
    LogCapture log;
    const std::string path = "/nonexistent/ringblade/Input.json";
    const InputBindings loaded = InputBindings::LoadFile(path);
    ExpectSameBindings(loaded, InputBindings::Defaults());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "Input bindings " + path + " not loaded (file not found); using the default bindings"));

    // The fallback must also work in use: Space throws under the default bindings.
    engine::Input input(loaded);
    input.BeginFrame();
    input.HandleEvent(testsupport::Key(SDL_SCANCODE_SPACE, true));
    EXPECT_TRUE(input.controls().throwPressed);
}

TEST(InputBindings, MalformedTextFallsBackWithOneError) {
    const std::vector<std::string> texts = {
        "",
        "{\"keys\": {\"Throw\": [\"Space\"]",                     // cut short
        "[1, 2]",                                                 // not an object
        R"({"keys": {"Throw": ["NoSuchKey"]}})",                  // unknown key name
        R"({"keys": {"Jump": ["Space"]}})",                       // unknown action
        R"({"keys": {"Throw": "Space"}})",                        // not a list
        R"({"keys": {"Throw": [32]}})",                           // not a name
        R"({"gamepad": {"stickDeadZone": 1.5}})",                 // out of range
        R"({"gamepad": {"triggerThreshold": "half"}})",           // not a number
        R"({"gamepad": {"buttons": {"Pause": ["select me"]}}})",  // unknown button
        R"({"gamepad": {"triggers": {"Throw": ["leftx"]}}})",     // a stick is no trigger
    };
    for (const auto& text : texts) {
        // A fresh capture for each text keeps the expected count at one; a shared one would add up
        // over the loop.
        LogCapture log;
        const InputBindings parsed = InputBindings::Parse(text, "test");
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << text;
        ExpectSameBindings(parsed, InputBindings::Defaults());
    }
}

TEST(InputBindings, FileChangesOnlyTheActionsItNames) {
    const auto dir = std::filesystem::temp_directory_path() / "ringblade-input-bindings-test";
    std::filesystem::create_directories(dir);
    const auto path = dir / "Input.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile opens it.
    std::ofstream(path) << R"({"keys": {"Throw": ["J", "Return"]}, "gamepad": {"stickDeadZone": 0.3}})";

    LogCapture log;
    const InputBindings loaded = InputBindings::LoadFile(path);
    // The bindings are in memory by now, and removing the directory before the checks cleans up
    // even when one of them fails.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(loaded.Keys(GameAction::Throw),
              (std::vector<SDL_Scancode>{SDL_SCANCODE_J, SDL_SCANCODE_RETURN}));
    EXPECT_EQ(loaded.Keys(GameAction::Pause), InputBindings::Defaults().Keys(GameAction::Pause));
    EXPECT_FLOAT_EQ(loaded.stickDeadZone, 0.3f);

    engine::Input input(loaded);
    input.BeginFrame();
    // The list in the file replaces the default keys for Throw instead of adding to them, so Space
    // no longer throws.
    input.HandleEvent(testsupport::Key(SDL_SCANCODE_SPACE, true));
    EXPECT_FALSE(input.controls().throwPressed);
    input.HandleEvent(testsupport::Key(SDL_SCANCODE_J, true));
    EXPECT_TRUE(input.controls().throwPressed);
}

}  // namespace
