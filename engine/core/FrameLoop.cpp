#include "engine/core/FrameLoop.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void FrameLoop::RemoveSystem(IFrameSystem& system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), &system), systems_.end());
}

void FrameLoop::Frame(double realDelta) {
    Time::BeginFrame(realDelta);
    for (IFrameSystem* s : systems_)
        s->OnInput();

    accumulator_ += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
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
    if (steps == maxFixedStepsPerFrame)
        accumulator_ = std::min(accumulator_, step);
    Time::SetFixedStepBlend(static_cast<float>(accumulator_ / step));

    scene_.RunUpdate();
    scene_.routines().ResumeFrame();
    scene_.invokes().RunDue();
    scene_.tweens().Update();
    scene_.RunLateUpdate();
    for (IFrameSystem* s : systems_)
        s->OnRender();
    scene_.routines().ResumeEndOfFrame();
    for (IFrameSystem* s : systems_)
        s->OnEndOfFrame();
    scene_.FlushDestroys();
}

}  // namespace engine
