#pragma once
// FrameLoop: runs one frame in the engine's fixed order:
//  1. input (systems' OnInput)            2. fixed steps of Time::FixedDeltaTime(): FixedUpdate, the
//  physics step (OnFixedStep), the contact messages of that step (OnAfterFixedStep), fixed-step waits
//  3. Update   4. routines (next frame, seconds, conditions)   5. scheduled calls   6. tweens
//  7. LateUpdate   8. rendering (OnRender)   9. end-of-frame routines   10. deferred destroys

#include <chrono>
#include <vector>

namespace engine {

/// Where a frame's time went, summed over the frames run while it is attached (see
/// FrameLoop::MeasurePhases). Seconds of the steady clock; `fixed` holds every fixed step of the
/// frame: FixedUpdate, the physics step, its contact messages and fixed-step waits.
struct FramePhaseTimes {
    double input = 0.0;
    double fixed = 0.0;
    double update = 0.0;  // Update, routines, scheduled calls, tweens
    double late = 0.0;    // LateUpdate
    double render = 0.0;  // OnRender
    double end = 0.0;     // end-of-frame routines, systems and deferred destroys
    long frames = 0;
    long fixedSteps = 0;
};

class Scene;

/// A platform service that takes part in the frame (input, physics, rendering, network polling...).
class IFrameSystem {
  public:
    virtual ~IFrameSystem() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep() {}
    virtual void OnAfterFixedStep() {}
    virtual void OnRender() {}
    virtual void OnEndOfFrame() {}
};

class FrameLoop {
  public:
    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    /// Systems run in the order added within each phase. The loop does not own them.
    void AddSystem(IFrameSystem& system) { systems_.push_back(&system); }
    void RemoveSystem(IFrameSystem& system);

    /// Runs one frame that took `realDelta` seconds of real time.
    void Frame(double realDelta);

    /// At most this many fixed steps per frame, so a slow frame cannot snowball.
    int maxFixedStepsPerFrame = 8;

    /// Adds each later frame's phase times to `times` (null stops it). For profiling and benchmarks:
    /// a frame reads the clock a handful of times more while attached.
    void MeasurePhases(FramePhaseTimes* times) { phases_ = times; }

  private:
    using PhaseClock = std::chrono::steady_clock;
    void Note(double FramePhaseTimes::*phase, PhaseClock::time_point& since);

    FramePhaseTimes* phases_ = nullptr;
    Scene& scene_;
    std::vector<IFrameSystem*> systems_;
    double accumulator_ = 0.0;
};

}  // namespace engine
