#include "app/Application.h"

#include "engine/core/BackgroundWork.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/UserData.h"

#include <SDL.h>

#include <memory>

namespace app {
namespace {
constexpr double kHeadlessFrameDelta = 1.0 / 60.0;
}

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() = default;

int Application::Run() {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options_.logLevel, level);
    engine::Log::SetLevel(level);
    engine::Random::InitState(
        options_.seed.value_or(static_cast<std::uint64_t>(SDL_GetPerformanceCounter())));
    engine::Time::Reset();
    if (!SetUp())
        return 1;

    const bool ok = options_.headless ? (RunHeadless(), true) : RunWindowed();
    TearDown();
    return ok ? 0 : 1;
}

bool Application::SetUp() {
    dataDir_ = engine::DataFolder::Resolve(
        options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt);
    engine::DataFolder::Set(dataDir_);
    engine::Resources::SetRoot(options_.assetsDir.value_or(RINGBLADE_DEFAULT_ASSETS));
    settings_ = AppSettings::Load(dataDir_);
    ServiceEndpoints::Current() = embedded_.Resolve(settings_, dataDir_);
    if (!engine::PlayerPrefs::Open(dataDir_ / engine::PlayerPrefs::kFileName)) {
        engine::Log::Error("cannot open the stored settings in {}", dataDir_.string());
        return false;
    }
    Zanth::UserData::Instance().Load();
    return true;
}

void Application::TearDown() {
    engine::PlayerPrefs::Close();
}

void Application::RunHeadless() {
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    engine::BackgroundWork background;
    loop.AddSystem(background);
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame) {
        loop.Frame(kHeadlessFrameDelta);
    }
    scene.BroadcastQuit();
}

bool Application::RunWindowed() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("cannot start the video system: {}", SDL_GetError());
        return false;
    }
    SDL_Window* window = SDL_CreateWindow("Ringblade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                                          720, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        engine::Log::Error("cannot open the window: {}", SDL_GetError());
        SDL_Quit();
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    {
        engine::Scene scene;
        engine::FrameLoop loop(scene);
        engine::BackgroundWork background;
        loop.AddSystem(background);
        Uint64 last = SDL_GetPerformanceCounter();
        bool running = true;
        for (long frame = 0; running && (!options_.frames || frame < *options_.frames); ++frame) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT)
                    running = false;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            loop.Frame(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
            last = now;
            SDL_SetRenderDrawColor(renderer, 24, 28, 38, 255);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        }
        scene.BroadcastQuit();
    }
    if (renderer)
        SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return true;
}

}  // namespace app
