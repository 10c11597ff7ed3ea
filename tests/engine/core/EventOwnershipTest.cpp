/*
 * Ties callbacks and services to the lifetime of an owner object. Listeners subscribe to an Event
 * together with an owner, and a ServiceSlot may be given one too; once the owner is gone, the
 * event no longer calls the listener and the slot returns to its default. The tests destroy owners
 * between raises, in the middle of a raise and while a service is set.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/ServiceSlot.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::SceneFixture;

class EventOwnershipTest : public SceneFixture {};

TEST_F(EventOwnershipTest, ASecondListenerJoinsTheFirstAndEachEndsWithItsOwner) {
    engine::Event<int> kill;
    engine::GameObject& hud = scene->CreateObject("hud");
    engine::GameObject& tasks = scene->CreateObject("tasks");
    std::vector<std::string> heard;
    kill.Subscribe(hud, [&](int v) { heard.push_back("hud " + std::to_string(v)); });
    kill.Subscribe(tasks, [&](int v) { heard.push_back("tasks " + std::to_string(v)); });
    kill.Raise(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"hud 1", "tasks 1"}));

    scene->Destroy(hud);
    Step(1);  // destroys take effect at the end of the frame
    heard.clear();
    kill.Raise(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"tasks 2"}));
    // The dead subscription is no longer counted either, not merely skipped.
    EXPECT_EQ(kill.Count(), 1u);
}

TEST_F(EventOwnershipTest, AnOwnerDestroyedDuringARaiseIsNotCalledAfterwards) {
    engine::Event<> match;
    auto first = std::make_unique<engine::Object>();
    auto second = std::make_unique<engine::Object>();
    int secondCalls = 0;
    // The first listener destroys the owner of the next one while Raise is still running, so
    // ownership must be checked right before each call and not once at the start.
    match.Subscribe(*first, [&] { second.reset(); });
    match.Subscribe(*second, [&] { ++secondCalls; });
    match.Raise();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(match.Count(), 1u);
}

struct Answer {
    virtual ~Answer() = default;
    virtual int Value() { return 0; }
};

struct Seven : Answer {
    int Value() override { return 7; }
};

TEST_F(EventOwnershipTest, AServiceSlotAnswersWithTheDefaultUntilSetAndAfterItsOwnerGoes) {
    Answer fallback;
    engine::ServiceSlot<Answer> slot(fallback);
    EXPECT_FALSE(slot.IsSet());
    EXPECT_EQ(slot->Value(), 0);

    Seven seven;
    auto owner = std::make_unique<engine::Object>();
    slot.Set(seven, owner.get());
    EXPECT_EQ(slot->Value(), 7);
    // Only the owner ends here; seven itself is still alive, so the return to the default comes
    // from the owner's lifetime alone.
    owner.reset();
    EXPECT_FALSE(slot.IsSet());
    EXPECT_EQ(slot->Value(), 0) << "a dead answerer is never reached";

    slot.Set(seven);  // no owner: stays until replaced
    EXPECT_EQ(slot->Value(), 7);
    slot.Reset();
    EXPECT_EQ(slot->Value(), 0);
}

}  // namespace
