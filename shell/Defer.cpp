/*
 * Turns each delayed call into a coroutine started on one shared host component. The host is found
 * through a weak slot, so Instance() makes a new one once the old one is gone.
 */
#include "shell/Defer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Zanth {
namespace {

// The task is taken by value so that it lives in the coroutine's own frame while the wait is
// suspended.
engine::Routine AfterSeconds(float seconds, std::function<void()> task) {
    co_await engine::WaitSeconds{seconds};
    task();
}

// With frames = 3 it suspends three times, then runs the task.
engine::Routine AfterFrames(int frames, std::function<void()> task) {
    for (int i = 0; i < frames; ++i)
        co_await engine::NextFrame{};
    task();
}

}  // namespace

engine::WeakRef<Defer>& Defer::Slot() {
    static engine::WeakRef<Defer> instance;
    return instance;
}

Defer* Defer::Instance() {
    if (Defer* d = Slot().Get())
        return d;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) {
        engine::Log::Error("Defer: no scene to host deferred work");
        return nullptr;
    }
    Defer& created = scene->CreateObject("Defer").AddComponent<Defer>();
    Slot() = &created;
    return &created;
}

void Defer::Seconds(float seconds, std::function<void()> task) {
    StartRoutine(AfterSeconds(seconds, std::move(task)));
}

void Defer::Frames(int frameCount, std::function<void()> task) {
    if (frameCount <= 0) {
        task();
        return;
    }
    StartRoutine(AfterFrames(frameCount, std::move(task)));
}

}  // namespace Zanth
