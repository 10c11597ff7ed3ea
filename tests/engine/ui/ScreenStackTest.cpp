/*
 * Checks how a stack of screens passes input down: the screen pushed last is asked first, and the
 * walk ends at one that consumes the input or is modal. The test screens write their calls into
 * one shared log, whose entries and order show who was asked. A screen is pushed together with an
 * owner, and destroying that owner takes it off the stack.
 */
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/ScreenStack.h"
#include "support/SdlEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameAction;

// Both handlers return `consumes`, so a test chooses where the walk stops. The log is held by
// reference and must outlive the screen.
struct RecordingScreen : engine::Screen {
    RecordingScreen(std::string name, std::vector<std::string>& log, bool consumes, bool modal = false)
        : name(std::move(name)), log(log), consumes(consumes), modal(modal) {}
    bool OnAction(GameAction action) override {
        log.push_back(name + ":" + std::string(engine::GameActionName(action)));
        return consumes;
    }
    bool OnPointer(const engine::PointerEvent&) override {
        log.push_back(name + ":pointer");
        return consumes;
    }
    bool IsModal() const override { return modal; }
    std::string name;
    std::vector<std::string>& log;
    bool consumes;
    bool modal;
};

TEST(ScreenStack, EscapeReachesTheTopScreenOnlyWhenItConsumes) {
    std::vector<std::string> log;
    engine::Object owner;
    RecordingScreen arena("arena", log, true);
    RecordingScreen panel("panel", log, true);
    RecordingScreen overlay("overlay", log, false);
    engine::ScreenStack stack;
    stack.Push(arena, owner);
    stack.Push(panel, owner);
    stack.Push(overlay, owner);
    EXPECT_EQ(stack.Top(), &overlay);

    engine::Input input;
    // Goes in as a key event, so the mapping from Escape to the Pause action is covered too.
    input.HandleEvent(testsupport::Key(SDL_SCANCODE_ESCAPE, true));
    stack.DispatchActions(input);
    EXPECT_EQ(log, (std::vector<std::string>{"overlay:Pause", "panel:Pause"}))
        << "the overlay let it through, the panel took it, the arena never saw it";

    log.clear();
    // Removes the middle screen first, so removal must work below the top as well.
    stack.Remove(panel);
    stack.Remove(overlay);
    EXPECT_TRUE(stack.DispatchAction(GameAction::Pause));
    EXPECT_EQ(log, (std::vector<std::string>{"arena:Pause"}));
}

TEST(ScreenStack, AModalScreenHidesTheScreensBelowFromInput) {
    std::vector<std::string> log;
    engine::Object owner;
    RecordingScreen arena("arena", log, true);
    // Modal but not consuming: the dispatch returns false, and still the arena is not asked.
    RecordingScreen pause("pause", log, false, true);
    engine::ScreenStack stack;
    stack.Push(arena, owner);
    stack.Push(pause, owner);
    EXPECT_FALSE(stack.Receives(arena));
    EXPECT_TRUE(stack.Receives(pause));
    EXPECT_FALSE(stack.DispatchPointer(engine::PointerEvent{}));
    EXPECT_EQ(log, (std::vector<std::string>{"pause:pointer"}));
}

TEST(ScreenStack, AScreenLeavesTheStackWithItsOwner) {
    std::vector<std::string> log;
    engine::Object arenaOwner;
    // Held by pointer so that the owner can die while the dialog object itself lives on.
    auto dialogOwner = std::make_unique<engine::Object>();
    RecordingScreen arena("arena", log, true);
    // Had it stayed on the stack, this modal, consuming dialog would keep the action from the
    // arena.
    RecordingScreen dialog("dialog", log, true, true);
    engine::ScreenStack stack;
    stack.Push(arena, arenaOwner);
    stack.Push(dialog, *dialogOwner);
    dialogOwner.reset();
    EXPECT_EQ(stack.Size(), 1u);
    EXPECT_TRUE(stack.Receives(arena));
    stack.DispatchAction(GameAction::Pause);
    EXPECT_EQ(log, (std::vector<std::string>{"arena:Pause"}));
}

}  // namespace
