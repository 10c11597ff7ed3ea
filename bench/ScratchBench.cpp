// One painted frame of the scratch surface on a 1920 x 1080 image: a short stroke of the default
// 41-pixel pen, painted into the surface in place. Printed beside the same run's baseline, a frame
// that only copies the whole image out and back (what painting a fresh copy every frame would cost
// before any pen is drawn); `ratio` below 1 means a stroke costs less than that copying alone.

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/ScratchDrawable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace {

void BM_ScratchStrokeFrame(benchmark::State& state) {
    constexpr int kWidth = 1920;
    constexpr int kHeight = 1080;
    engine::Scene scene;
    engine::GameObject& card = scene.CreateObject("card");
    engine::SurfacePtr pixels(
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(pixels.get(), nullptr, 0xFF808890u);
    card.AddComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::FromSurface(std::move(pixels), "card", 100.0f);
    auto& scratch = card.AddComponent<Zanth::ScratchDrawable>();
    const SDL_Surface* surface = scratch.surface()->surface();
    const std::size_t bytes = static_cast<std::size_t>(surface->pitch) * kHeight;
    std::vector<std::uint8_t> copy(bytes);

    using Clock = std::chrono::steady_clock;
    double paintSeconds = 0;
    double copySeconds = 0;
    float x = -9.0f;
    for (auto _ : state) {
        auto start = Clock::now();
        std::memcpy(copy.data(), surface->pixels, bytes);
        std::memcpy(surface->pixels, copy.data(), bytes);
        benchmark::ClobberMemory();
        copySeconds += std::chrono::duration<double>(Clock::now() - start).count();

        start = Clock::now();
        x = x > 9.0f ? -9.0f : x + 0.1f;  // ten pixels a frame, across and back
        if (x == -9.0f)
            scratch.BreakLine();
        scratch.PaintAt({x, 0.0f});
        benchmark::ClobberMemory();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        paintSeconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["us_stroke"] = paintSeconds / n * 1e6;
    state.counters["us_full_copy_baseline"] = copySeconds / n * 1e6;
    state.counters["ratio"] = copySeconds > 0 ? paintSeconds / copySeconds : 0;
}
BENCHMARK(BM_ScratchStrokeFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
