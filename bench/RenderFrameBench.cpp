// A windowed frame of the default match: the whole frame (simulation, drawing the world and the UI,
// presenting), measured frame by frame so the slowest frames show. Needs a display (run it under
// xvfb-run for a software GL; LP_NUM_THREADS sets its threads). Beside it, in the same run, the cost
// of presenting an empty frame on the same renderer, and frames that draw the floor and rocks sprite by
// sprite instead of as their baked image (in blocks of a second taken turn about with the measured
// frames, so a busy machine slows both alike).
// Counters: median_ms, p99_ms, p99_over_median, empty_ms (the empty frame's median), ratio = median /
// empty_ms, unbaked_ms (the sprite-by-sprite frames' median), baked_ratio = median / unbaked_ms.

#include "bench/BenchMatch.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteBake2D.h"

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double FramePercentile(std::vector<double> samples, double p) {
    if (samples.empty())
        return 0.0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1) + 0.5);
    return samples[std::min(at, samples.size() - 1)];
}

struct Display {
    Display() { ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
    ~Display() {
        if (ok)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool ok = false;
};

void BM_WindowedFrame(benchmark::State& state) {
    Display display;
    SDL_Window* window = display.ok ? SDL_CreateWindow("ringblade bench", SDL_WINDOWPOS_UNDEFINED,
                                                       SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0)
                                    : nullptr;
    if (!window) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    std::vector<double> empty;
    std::vector<double> frames;
    std::vector<double> unbaked;
    {
        bench::BenchMatch match({}, window);
        SDL_Renderer* sdl = match.renderer().sdl();
        for (int i = 0; i < 200; ++i) {
            const Clock::time_point t0 = Clock::now();
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            SDL_RenderPresent(sdl);
            empty.push_back(Millis(Clock::now() - t0));
        }
        for (int i = 0; i < 120; ++i)
            match.Frame(1.0 / 60.0);  // the match's start-up, textures made
        const auto bakes = match.scene().FindObjectsOfType<engine::SpriteBake2D>();
        const auto drawUnbaked = [&](bool instead) {
            for (engine::SpriteBake2D* bake : bakes)
                bake->DrawSpritesInstead(instead);
        };
        for (int i = 0; i < 2; ++i) {  // both ways drawn once before measuring
            drawUnbaked(i == 0);
            match.Frame(1.0 / 60.0);
        }
        constexpr int kBlock = 60;  // frames drawn one way before switching to the other
        int inBlock = 0;
        for (auto _ : state) {
            SDL_PumpEvents();
            Clock::time_point t0 = Clock::now();
            match.Frame(1.0 / 60.0);
            frames.push_back(Millis(Clock::now() - t0));
            if (bakes.empty() || ++inBlock < kBlock)
                continue;
            inBlock = 0;
            state.PauseTiming();
            drawUnbaked(true);
            for (int i = 0; i < kBlock; ++i) {
                SDL_PumpEvents();
                t0 = Clock::now();
                match.Frame(1.0 / 60.0);
                unbaked.push_back(Millis(Clock::now() - t0));
            }
            drawUnbaked(false);
            state.ResumeTiming();
        }
    }
    SDL_DestroyWindow(window);
    const double median = FramePercentile(frames, 0.5);
    const double p99 = FramePercentile(frames, 0.99);
    const double emptyMedian = FramePercentile(empty, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = p99;
    state.counters["p99_over_median"] = median > 0 ? p99 / median : 0.0;
    state.counters["empty_ms"] = emptyMedian;
    state.counters["ratio"] = emptyMedian > 0 ? median / emptyMedian : 0.0;
    const double unbakedMedian = FramePercentile(unbaked, 0.5);
    state.counters["unbaked_ms"] = unbakedMedian;
    state.counters["baked_ratio"] = unbakedMedian > 0 ? median / unbakedMedian : 0.0;
}
BENCHMARK(BM_WindowedFrame)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace
