/*
 * Checks when delayed calls, routines, tweens and event handlers run, and what stops them. Work is
 * scheduled on the fixture's host component or on the scene, then Step or StepSeconds advances
 * frames, and callbacks write into local counters and logs that the expectations compare. Those
 * locals are captured by reference, so they have to outlive the steps that may still touch them.
 * Deactivating the object ends its routines for good but leaves delayed calls running, while
 * destroying it ends those too.
 */
#include "support/SceneFixture.h"

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;

class TimingTest : public testsupport::HostFixture {};

// Both calls share one name, so the pending count is 2. The one due at 0.3 s was added last yet
// fires first: at 0.4 s only it has run, and at 0.6 s both have.
TEST_F(TimingTest, ScheduledCallsFireWhileInactiveAndInOrder) {
    std::vector<std::string> fired;
    host->Invoke("ShieldOff", 0.5f, [&] { fired.emplace_back("first"); });
    host->Invoke("ShieldOff", 0.3f, [&] { fired.emplace_back("earlier"); });
    object->SetActive(false);
    EXPECT_TRUE(host->IsInvoking("ShieldOff"));
    EXPECT_EQ(scene->invokes().PendingCount(*host, "ShieldOff"), 2u);
    StepSeconds(0.4);
    EXPECT_EQ(fired, (std::vector<std::string>{"earlier"}));
    StepSeconds(0.2);
    EXPECT_EQ(fired, (std::vector<std::string>{"earlier", "first"}));
    EXPECT_FALSE(host->IsInvoking("ShieldOff"));
    EXPECT_EQ(scene->invokes().PendingCount(*host, "ShieldOff"), 0u);
}

TEST_F(TimingTest, AnEmptyScheduledCallIsPassedOverAndTheOthersStillFire) {
    std::vector<std::string> fired;
    host->Invoke("Nothing", 0.1f, std::function<void()>());
    host->Invoke("After", 0.2f, [&] { fired.emplace_back("after"); });
    EXPECT_NO_THROW(StepSeconds(0.3));
    EXPECT_EQ(fired, (std::vector<std::string>{"after"}));
    EXPECT_FALSE(host->IsInvoking("Nothing"));
}

// The third call cancels its own entry while that entry is executing. Two seconds at a 0.1 s
// interval leaves room for many more calls, so a count of exactly 3 shows the repeat ended there.
TEST_F(TimingTest, CancelInvokeInsideTheCallStopsTheRepeat) {
    int count = 0;
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] {
        if (++count == 3)
            host->CancelInvoke("Tick");
    });
    StepSeconds(2.0);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(host->IsInvoking("Tick"));
}

// The lambda refers to a local of the test, but the point is the owner: the object is destroyed
// before the 0.2 s delay is up, and its call goes with it.
TEST_F(TimingTest, ScheduledCallsEndWithTheirComponent) {
    int count = 0;
    host->Invoke("Later", 0.2f, [&] { ++count; });
    scene->Destroy(*object);
    StepSeconds(0.5);
    EXPECT_EQ(count, 0);
}

// Counts before it waits, so the total is one for the start plus one for each frame resumed. It
// never returns by itself; only stopping it ends the loop.
Routine CountFrames(int& frames) {
    for (;;) {
        ++frames;
        co_await engine::NextFrame{};
    }
}

TEST_F(TimingTest, RoutineRunsToItsFirstWaitThenOncePerFrame) {
    int frames = 0;
    host->StartRoutine(CountFrames(frames));
    EXPECT_EQ(frames, 1) << "runs inside StartRoutine";
    Step(3);
    EXPECT_EQ(frames, 4);
    object->SetActive(false);
    Step(3);
    EXPECT_EQ(frames, 4) << "deactivation stops it";
    object->SetActive(true);
    Step(3);
    EXPECT_EQ(frames, 4) << "and it does not come back";
}

// Deactivating does not cut the running body short: the line after SetActive is still logged, and
// the routine is dropped once it suspends.
Routine DeactivateSelf(GameObject& self, std::vector<std::string>& log) {
    log.emplace_back("before");
    self.SetActive(false);
    log.emplace_back("after deactivate");
    co_await engine::NextFrame{};
    log.emplace_back("never");
}

TEST_F(TimingTest, RoutineThatDeactivatesItsObjectStopsAtItsNextWait) {
    std::vector<std::string> log;
    host->StartRoutine(DeactivateSelf(*object, log));
    // Active again before the next frame, so a routine that was merely paused by inactivity would
    // resume here and log "never".
    object->SetActive(true);
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after deactivate"}));
    EXPECT_EQ(scene->routines().Count(), 0u);
}

// The refusal comes before the body runs: frames stays 0, although an accepted CountFrames would
// have counted 1 at once. The result tests as false and one error is logged.
TEST_F(TimingTest, StartingOnAnInactiveObjectLogsAndReturnsNothing) {
    engine::LogCapture capture;
    int frames = 0;
    object->SetActive(false);
    EXPECT_FALSE(host->StartRoutine(CountFrames(frames)));
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

// Waits in scaled time, so it makes no progress while the time scale is 0; WaitReal is its
// unscaled counterpart.
Routine WaitBoth(std::vector<std::string>& log) {
    co_await engine::WaitSeconds{1.0f};
    log.emplace_back("game");
}
Routine WaitReal(std::vector<std::string>& log) {
    co_await engine::WaitRealSeconds{1.0f};
    log.emplace_back("real");
}

// StepSeconds advances unscaled time here. After 1.1 s at scale 0 only the real-time wait and
// tween have finished, while the scaled ones have not moved.
TEST_F(TimingTest, RealTimeWaitsAndTweensIgnoreTheTimeScale) {
    std::vector<std::string> log;
    engine::Time::SetTimeScale(0.0f);
    host->StartRoutine(WaitBoth(log));
    host->StartRoutine(WaitReal(log));
    float realValue = 0.0f, gameValue = 0.0f;
    scene->tweens().Value(object, 0.0f, 1.0f, 1.0f).SetIgnoreTimeScale().OnUpdate([&](float v) {
        realValue = v;
    });
    scene->tweens().Value(object, 0.0f, 1.0f, 1.0f).OnUpdate([&](float v) { gameValue = v; });
    StepSeconds(1.1);
    EXPECT_EQ(log, (std::vector<std::string>{"real"}));
    EXPECT_FLOAT_EQ(realValue, 1.0f);
    EXPECT_FLOAT_EQ(gameValue, 0.0f);
    engine::Time::SetTimeScale(2.0f);
    // At scale 2, 0.55 s counts as 1.1 s of game time, just past the 1 s that the scaled wait and
    // tween need.
    StepSeconds(0.55);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
    EXPECT_FLOAT_EQ(gameValue, 1.0f);
}

Routine Child(std::vector<std::string>& log) {
    log.emplace_back("child start");
    co_await engine::WaitSeconds{0.5f};
    log.emplace_back("child end");
}
// Awaiting Child runs it to its first wait straight away, so "child start" is logged inside
// StartRoutine. The parent goes on only when the child has finished, and the flag is read through
// a reference on each test of the condition.
Routine Parent(std::vector<std::string>& log, bool& conditionFlag) {
    co_await Child(log);
    log.emplace_back("parent after child");
    co_await engine::WaitUntil([&] { return conditionFlag; });
    log.emplace_back("condition met");
    co_await engine::EndOfFrame{};
    log.emplace_back("end of frame");
}

TEST_F(TimingTest, RoutinesAwaitChildrenConditionsAndFrameEnd) {
    std::vector<std::string> log;
    bool flag = false;
    host->StartRoutine(Parent(log, flag));
    EXPECT_EQ(log, (std::vector<std::string>{"child start"}));
    StepSeconds(0.6);
    EXPECT_EQ(log.back(), "parent after child");
    Step(5);
    EXPECT_EQ(log.back(), "parent after child");
    flag = true;
    // One frame is enough for both remaining waits: the condition is seen as true, then the end of
    // that same frame resumes the routine.
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"child start", "child end", "parent after child",
                                             "condition met", "end of frame"}));
}

// The token is held by the routine's parameter and again by the lambda's capture. Its value stays
// 0, so the condition never comes true and only stopping the routine can release them.
Routine HoldsResources(std::shared_ptr<int> token, std::vector<std::string>& log) {
    auto done = [token] { return *token > 100; };
    co_await engine::WaitUntil(done);
    log.emplace_back("never");
}
// Waits on a routine started separately through its handle, while keeping a token of its own, so
// both the waiter and the routine waited on must be freed.
Routine ParentOfHolder(Component& host, std::shared_ptr<int> token, std::vector<std::string>& log) {
    engine::RoutineHandle child = host.StartRoutine(HoldsResources(token, log));
    co_await child;
    log.emplace_back("never either");
}

TEST_F(TimingTest, StoppingSuspendedRoutinesReleasesWhatTheyHold) {
    auto token = std::make_shared<int>(0);
    std::vector<std::string> log;
    host->StartRoutine(HoldsResources(token, log));
    host->StartRoutine(ParentOfHolder(*host, token, log));
    Step(2);
    EXPECT_GT(token.use_count(), 1);
    object->SetActive(false);  // stops the routines while they wait
    Step(1);
    // A count of 1 leaves just the test's own pointer; a leaked frame or stored condition would
    // keep it higher.
    EXPECT_EQ(token.use_count(), 1) << "every frame and its waits are gone";
    EXPECT_TRUE(log.empty());
}

// Waits first so that the exception is thrown while a frame is being stepped, not inside
// StartRoutine.
Routine Throws() {
    co_await engine::NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(TimingTest, AFailingRoutineIsLoggedAndEnds) {
    engine::LogCapture capture;
    host->StartRoutine(Throws());
    Step(2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "routine failed: boom"));
    EXPECT_EQ(scene->routines().Count(), 0u);
}

// Covers cancelling by id between frames and by object during a tween pass. The 1 s step outlasts
// the 0.5 s tween, so a surviving one would have updated and completed.
TEST_F(TimingTest, CancelledTweenCallsNothingMore) {
    int updates = 0, completes = 0;
    auto t =
        scene->tweens().Value(object, 0.0f, 1.0f, 0.5f).OnUpdate([&](float) { ++updates; }).OnComplete([&] {
            ++completes;
        });
    Step(3);
    const int before = updates;
    scene->tweens().Cancel(t.id());
    StepSeconds(1.0);
    EXPECT_EQ(updates, before);
    EXPECT_EQ(completes, 0);

    // Cancelled by object, from inside another tween's callback in the same pass.
    int second = 0;
    // The delayed call has no owner, so it does not belong to the object whose tweens it cancels.
    // Both delays are 0.1 s, so the other tween may get one update in before the cancel, but no
    // second.
    scene->tweens().DelayedCall(nullptr, 0.1f, [&] { scene->tweens().CancelAll(*object); });
    scene->tweens().Value(object, 0.0f, 1.0f, 1.0f).OnUpdate([&](float) { ++second; }).SetDelay(0.1f);
    StepSeconds(1.5);
    EXPECT_LE(second, 1);
    EXPECT_FALSE(scene->tweens().IsTweening(*object));
}

// The delay takes the first 0.5 s. Half a second later the tween is at half time, where out-quad
// gives 1 - (1 - 0.5)² = 0.75, or x = 7.5; the tolerance allows for frame steps. At 1.6 s it is
// past its 1.5 s end and rests exactly on the target.
TEST_F(TimingTest, TweensEaseDelayAndMove) {
    scene->tweens().Move(*object, {10, 0, 0}, 1.0f).SetDelay(0.5f).SetEase(engine::Ease::OutQuad);
    StepSeconds(0.5);
    EXPECT_NEAR(object->transform().position().x, 0.0f, 1e-3f);
    StepSeconds(0.5);
    EXPECT_NEAR(object->transform().position().x, 7.5f, 0.4f);  // out-quad at half time
    StepSeconds(0.6);
    EXPECT_FLOAT_EQ(object->transform().position().x, 10.0f);
}

// Removing a handler takes effect within the raise in progress, so "b2" never appears, while a
// handler added during a raise waits for the next one. Raise(3) therefore calls the "late" handler
// added by Raise(2) but not the one it adds itself.
TEST(EventTest, HandlersMayUnsubscribeAndSubscribeDuringARaise) {
    engine::Event<int> event;
    event.Raise(1);  // nobody listening is fine
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference and so sees the token
    // assigned further down.
    engine::Event<int>::Token second = 0;
    event.Subscribe([&](int v) {
        calls.push_back("a" + std::to_string(v));
        event.Unsubscribe(second);
        event.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    second = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2"}));
    calls.clear();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3", "late3"}));
}

}  // namespace
