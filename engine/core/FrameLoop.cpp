/*
 * Drives one frame by calling the registered systems and the scene in turn, with Time set up first
 * because the later phases read their delta from it. Real frames are cut into equal fixed steps
 * through an accumulator that carries the unspent remainder into the next frame. When phase timing
 * is attached, one running mark is handed from phase to phase.
 */
#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void FrameLoop::RemoveSystem(IFrameSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

// Moves `since` up to now after adding the lap, so consecutive phases share their boundary and no
// time falls between them.
void FrameLoop::Note(double FramePhaseTimes::*phase, PhaseClock::time_point& since) {
    if (!phases_)
        return;
    const PhaseClock::time_point now = PhaseClock::now();
    phases_->*phase += std::chrono::duration<double>(now - since).count();
    since = now;
}

void FrameLoop::Frame(double realDelta) {
    PhaseClock::time_point mark = phases_ ? PhaseClock::now() : PhaseClock::time_point{};
    Time::BeginFrame(realDelta);
    for (IFrameSystem* s : systems_)
        s->OnInput();
    Note(&FramePhaseTimes::input, mark);

    accumulator_ += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    // With a step of 0.02, a 0.05 s frame runs two steps and leaves 0.01, giving a blend of 0.5.
    // The 1e-9 keeps rounding from the repeated subtraction from delaying a step that is due.
    while (accumulator_ + 1e-9 >= step && steps < maxFixedStepsPerFrame) {
        Time::BeginFixedStep();
        scene_.RunFixedUpdate();
        for (IFrameSystem* s : systems_)
            s->OnFixedStep();
        Time::EndFixedStep();
        scene_.routines().NoteFixedStep();
        for (IFrameSystem* s : systems_)
            s->OnAfterFixedStep();
        scene_.routines().ResumeFixedStep();
        accumulator_ -= step;
        ++steps;
    }
    // At the cap, backlog beyond one step is dropped: 0.34 s left with a step of 0.02 becomes
    // 0.02.
    if (steps == maxFixedStepsPerFrame)
        accumulator_ = std::min(accumulator_, step);
    Time::SetFixedStepBlend(static_cast<float>(accumulator_ / step));
    Note(&FramePhaseTimes::fixed, mark);

    scene_.RunUpdate();
    scene_.routines().ResumeFrame();
    scene_.invokes().RunDue();
    scene_.tweens().Update();
    Note(&FramePhaseTimes::update, mark);
    scene_.RunLateUpdate();
    Note(&FramePhaseTimes::late, mark);
    for (IFrameSystem* s : systems_)
        s->OnRender();
    Note(&FramePhaseTimes::render, mark);
    scene_.routines().ResumeEndOfFrame();
    for (IFrameSystem* s : systems_)
        s->OnEndOfFrame();
    scene_.FlushDestroys();
    Note(&FramePhaseTimes::end, mark);
    if (phases_) {
        ++phases_->frames;
        phases_->fixedSteps += steps;
    }
}

}  // namespace engine
