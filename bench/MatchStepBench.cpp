// The game's fixed step beside the physics alone, in one run: each iteration runs one frame of the
// game scene with exactly one fixed step (a 0.02 s frame, null renderer as in headless runs) and one
// step of a bare Box2D copy of the same world (same bodies, fixtures, layer filtering and sleep
// settings, the weapons carried with their characters). The copied characters take, each step, the
// velocity their game character has (bots and wanderers alike), so both worlds move the same way.
// Counters: game_us (the whole frame) and box2d_us per step, ratio = game / box2d; fixed_us = the
// frame's fixed step alone (FixedUpdate, the physics step with its write-back, the contact messages),
// fixed_ratio = fixed / box2d; update_us, late_us (Update with routines, scheduled calls and tweens;
// LateUpdate); allocs = heap allocations per game step, x_realtime = how many times faster than real
// time a 60 Hz headless frame runs, sim_us = its simulation (every phase but drawing).

#include "bench/AllocationCounter.h"
#include "bench/BenchMatch.h"
#include "bench/RawWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "match/PlayerController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct Pair {
    bench::BenchMatch game;
    bench::RawWorld raw;
    std::vector<std::pair<b2Body*, engine::Rigidbody2D*>> steered;  // raw character body, game body

    explicit Pair(const bench::MatchShape& shape) : game(shape), raw(Settle(game)) {
        for (const auto* character : game.characters()) {
            auto* body = character->gameObject().GetComponent<engine::Rigidbody2D>();
            b2Body* copy = body ? raw.CopyOf(*body) : nullptr;
            if (!copy)
                continue;
            steered.emplace_back(copy, body);
            // The weapons and other bodies under the character follow it.
            for (auto* child : character->gameObject().GetComponentsInChildren<engine::Rigidbody2D>()) {
                if (child != body)
                    if (b2Body* c = raw.CopyOf(*child))
                        raw.Carry(*copy, *c);
            }
        }
    }

    static engine::PhysicsWorld2D& Settle(bench::BenchMatch& match) {
        // Past the match's start-up (spawn effects, the first refill), then copied.
        for (int i = 0; i < 150; ++i)
            match.Frame(0.02);
        return match.physics();
    }

    void RawStep() {
        for (const auto& [body, source] : steered) {
            const glm::vec2 v = source->velocity();
            body->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        raw.Step(engine::Time::FixedDeltaTime(), game.physics().velocityIterations,
                 game.physics().positionIterations);
    }
};

void RunPair(benchmark::State& state, const bench::MatchShape& shape) {
    Pair pair(shape);
    double gameSeconds = 0.0;
    double rawSeconds = 0.0;
    std::uint64_t allocations = 0;
    engine::FramePhaseTimes phases;
    pair.game.loop().MeasurePhases(&phases);
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        const Clock::time_point t0 = Clock::now();
        {
            // RINGBLADE_BENCH_TRACE_ALLOCS=1 prints each allocation of the measured frame as a stack of
            // `binary(+0xoffset)` lines; resolve them with `addr2line -f -C -e <bench binary> 0x...`.
            const bench::AllocationTraceScope trace;
            pair.game.Frame(0.02);
        }
        const Clock::time_point t1 = Clock::now();
        allocations += bench::AllocationCount() - before;
        pair.RawStep();
        const Clock::time_point t2 = Clock::now();
        gameSeconds += Seconds(t1 - t0);
        rawSeconds += Seconds(t2 - t1);
        state.SetIterationTime(Seconds(t1 - t0));
    }
    pair.game.loop().MeasurePhases(nullptr);
    const auto n = static_cast<double>(state.iterations());
    state.counters["game_us"] = gameSeconds / n * 1e6;
    state.counters["box2d_us"] = rawSeconds / n * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? gameSeconds / rawSeconds : 0.0;
    state.counters["fixed_us"] = phases.fixed / n * 1e6;
    state.counters["fixed_ratio"] = rawSeconds > 0 ? phases.fixed / rawSeconds : 0.0;
    state.counters["update_us"] = phases.update / n * 1e6;
    state.counters["late_us"] = phases.late / n * 1e6;
    state.counters["allocs"] = static_cast<double>(allocations) / n;
    state.counters["bodies"] = static_cast<double>(pair.game.physics().bodyCount());
    state.counters["characters"] = static_cast<double>(pair.game.characters().size());
}

void BM_DefaultMatchStep(benchmark::State& state) {
    RunPair(state, {});
}
BENCHMARK(BM_DefaultMatchStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MovingCharactersStep(benchmark::State& state) {
    bench::MatchShape shape;
    shape.characters = static_cast<int>(state.range(0));
    shape.wander = true;
    RunPair(state, shape);
}
BENCHMARK(BM_MovingCharactersStep)->Arg(8)->Arg(32)->Arg(64)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PelletsStep(benchmark::State& state) {
    bench::MatchShape shape;
    shape.characters = 8;
    shape.pellets = static_cast<int>(state.range(0));
    shape.wander = true;
    RunPair(state, shape);
}
BENCHMARK(BM_PelletsStep)->Arg(240)->Arg(960)->Arg(1920)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A headless frame at 60 Hz (five frames in six hold a fixed step), as `--headless` runs it.
void BM_HeadlessFrame(benchmark::State& state) {
    bench::MatchShape shape;
    shape.wander = state.range(0) != 0;
    bench::BenchMatch match(shape);
    for (int i = 0; i < 150; ++i)
        match.Frame(1.0 / 60.0);
    std::uint64_t allocations = 0;
    engine::FramePhaseTimes phases;
    match.loop().MeasurePhases(&phases);
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        match.Frame(1.0 / 60.0);
        allocations += bench::AllocationCount() - before;
    }
    match.loop().MeasurePhases(nullptr);
    const auto frames = static_cast<double>(std::max(1L, phases.frames));
    // The simulation of a frame: everything but drawing (the null renderer draws nothing anyway).
    state.counters["sim_us"] =
        (phases.input + phases.fixed + phases.update + phases.late + phases.end) / frames * 1e6;
    state.counters["allocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
