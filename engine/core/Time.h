#pragma once
// Time: the frame clock game code reads. Scaled values follow the time scale; unscaled and real-time
// values ignore it. Inside FixedUpdate, DeltaTime() is the fixed step. The frame loop advances it.

#include <cstdint>

namespace engine {

class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Game seconds since start (scaled).
    static double TimeSinceStart();
    static float time() { return static_cast<float>(TimeSinceStart()); }
    static double UnscaledTime();
    /// Real seconds since start, ignoring the time scale (advanced with each frame's real delta).
    static double RealtimeSinceStartup();
    /// Game seconds since the scene was loaded.
    static double TimeSinceLevelLoad();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Frames begun so far (the first frame is 1).
    static std::uint64_t FrameCount();
    static bool InFixedStep();
    /// How far the frame is between the last fixed step and the next one (0..1): the share of a step
    /// left over after this frame's steps. Drawing blends the last two physics states by it.
    static float FixedStepBlend();
    static void SetFixedStepBlend(float blend);

    // Driven by the frame loop (and by tests).
    static void BeginFrame(double realDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void MarkLevelLoaded();
    static void Reset();
    /// Frame deltas longer than this are clamped, so a stall does not fast-forward the game.
    static constexpr double kMaxDelta = 1.0 / 3.0;
};

}  // namespace engine
