/*
 * Holds one process-wide clock that BeginFrame advances and the getters read. Each frame adds to
 * three running totals: real time, capped unscaled time and scaled game time. Fixed steps only
 * switch which delta is reported.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

// Totals are doubles because a float would lose small frame steps as the sum grows.
struct TimeState {
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double levelLoadTime = 0.0;
    float scale = 1.0f;
    float fixedDelta = 0.02f;
    float fixedBlend = 0.0f;
    std::uint64_t frame = 0;
    bool inFixed = false;
};

TimeState& S() {
    static TimeState s;
    return s;
}

}  // namespace

// The fixed step is returned as set, without the time scale.
float Time::DeltaTime() {
    return S().inFixed ? S().fixedDelta : static_cast<float>(S().delta);
}
float Time::UnscaledDeltaTime() {
    return static_cast<float>(S().unscaledDelta);
}
double Time::TimeSinceStart() {
    return S().time;
}
double Time::UnscaledTime() {
    return S().unscaledTime;
}
double Time::RealtimeSinceStartup() {
    return S().realtime;
}
double Time::TimeSinceLevelLoad() {
    return S().time - S().levelLoadTime;
}
float Time::TimeScale() {
    return S().scale;
}
// Negative scales become 0, which halts game time. A change shows in the delta from the next
// BeginFrame.
void Time::SetTimeScale(float scale) {
    S().scale = std::max(0.0f, scale);
}
float Time::FixedDeltaTime() {
    return S().fixedDelta;
}
void Time::SetFixedDeltaTime(float seconds) {
    S().fixedDelta = std::max(0.0001f, seconds);
}
std::uint64_t Time::FrameCount() {
    return S().frame;
}
bool Time::InFixedStep() {
    return S().inFixed;
}
float Time::FixedStepBlend() {
    return S().fixedBlend;
}
void Time::SetFixedStepBlend(float blend) {
    S().fixedBlend = std::clamp(blend, 0.0f, 1.0f);
}

// Only realtime takes the full delta. With 0.5 s at scale 0.5, realtime gains 0.5, unscaled time
// 0.333 and game time 0.167.
void Time::BeginFrame(double realDelta) {
    TimeState& s = S();
    realDelta = std::max(0.0, realDelta);
    s.realtime += realDelta;
    s.unscaledDelta = std::min(realDelta, kMaxDelta);
    s.unscaledTime += s.unscaledDelta;
    s.delta = s.unscaledDelta * s.scale;
    s.time += s.delta;
    ++s.frame;
}

// A plain flag, not a counter: until EndFixedStep, DeltaTime keeps returning the fixed step.
void Time::BeginFixedStep() {
    S().inFixed = true;
}
void Time::EndFixedStep() {
    S().inFixed = false;
}
void Time::MarkLevelLoaded() {
    S().levelLoadTime = S().time;
}
void Time::Reset() {
    S() = TimeState{};
}

}  // namespace engine
