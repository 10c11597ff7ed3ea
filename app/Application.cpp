#include "app/Application.h"

#include "app/DemoScene.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace app {
namespace {
constexpr double kHeadlessFrameDelta = 1.0 / 60.0;
constexpr glm::ivec2 kHeadlessScreen{1280, 720};

// Mouse presses drive the UI until the input system takes over pointer routing.
void RouteMouse(engine::UiSystem& ui, const SDL_Event& e) {
    using engine::PointerPhase;
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        const PointerPhase phase = e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up;
        ui.HandlePointer({0, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, phase});
    } else if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID &&
               (e.motion.state & SDL_BUTTON_LMASK) != 0) {
        ui.HandlePointer(
            {0, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, PointerPhase::Move});
    }
}
}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() = default;

int Application::Run() {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options_.logLevel, level);
    engine::Log::SetLevel(level);
    engine::Random::InitState(
        options_.seed.value_or(static_cast<std::uint64_t>(SDL_GetPerformanceCounter())));
    engine::Time::Reset();
    engine::SpriteAssets::SetRoot(options_.assetsDir.value_or(RINGBLADE_DEFAULT_ASSETS));

    return (options_.headless ? RunHeadless() : RunWindowed()) ? 0 : 1;
}

std::filesystem::path Application::DataDir() const {
    if (options_.dataDir)
        return *options_.dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg)
        return std::filesystem::path(xdg) / "ringblade";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "ringblade";
}

void Application::BuildScene(engine::Scene& scene) {
    if (options_.demo) {
        DemoScene::Build(scene);
        return;
    }
    scene.CreateObject("Main Camera").AddComponent<engine::Camera2D>();
}

bool Application::RunHeadless() {
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    // Only a screenshot needs pixels; otherwise nothing is drawn at all.
    std::unique_ptr<engine::Renderer> renderer =
        options_.screenshot ? engine::Renderer::CreateOffscreen(scene, kHeadlessScreen)
                            : engine::Renderer::CreateNull(scene, kHeadlessScreen);
    if (!renderer)
        return false;
    engine::UiSystem ui(scene);
    ui.SetScreenSize(glm::vec2(kHeadlessScreen));
    renderer->AddScreenLayer(ui);
    loop.AddSystem(*renderer);
    BuildScene(scene);
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame) {
        loop.Frame(kHeadlessFrameDelta);
    }
    const bool saved = !options_.screenshot || renderer->SaveScreenshot(*options_.screenshot);
    scene.BroadcastQuit();
    return saved;
}

bool Application::RunWindowed() {
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("cannot start SDL: {}", SDL_GetError());
        return false;
    }
    const bool ok = RunWindowLoop();
    SDL_Quit();
    return ok;
}

bool Application::RunWindowLoop() {
    engine::Window::Settings settings;
    settings.stateFile = DataDir() / "window.json";
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings);
    if (!window)
        return false;
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateForWindow(scene, window->sdl());
    if (!renderer)
        return false;
    engine::UiSystem ui(scene);
    renderer->AddScreenLayer(ui);
    loop.AddSystem(*renderer);
    window->onEvent = [&ui](const SDL_Event& e) {
        if (!ui.HandleTextEvent(e))
            RouteMouse(ui, e);
    };
    BuildScene(scene);

    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame) {
        ui.SetScreenSize(glm::vec2(renderer->outputSize()));
        ui.SetPointerScale(window->pixelDensity());
        window->PumpEvents();
        if (window->quitRequested())
            break;
        const Uint64 now = SDL_GetPerformanceCounter();
        loop.Frame(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
    }
    const bool saved = !options_.screenshot || renderer->SaveScreenshot(*options_.screenshot);
    scene.BroadcastQuit();
    return saved;
}

}  // namespace app
