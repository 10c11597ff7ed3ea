#include "app/Application.h"

#include "app/InstallLayout.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequestPump.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteAssets.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "net/ServiceEndpoints.h"
#include "profile/UserData.h"

#include <SDL.h>

#include <memory>

namespace app {
namespace {
constexpr double kHeadlessFrameDelta = 1.0 / 60.0;
constexpr glm::ivec2 kHeadlessScreen{1280, 720};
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
    if (!SetUp())
        return 1;
    const bool ok = options_.headless ? RunHeadless() : RunWindowed();
    TearDown();
    return ok ? 0 : 1;
}

bool Application::SetUp() {
    dataDir_ = engine::DataFolder::Resolve(
        options_.dataDir ? std::optional<std::filesystem::path>(*options_.dataDir) : std::nullopt);
    engine::DataFolder::Set(dataDir_);
    const std::filesystem::path assets = InstallLayout::Assets(options_.assetsDir);
    engine::Log::Info("assets from {}", assets.string());
    engine::Resources::SetRoot(assets);
    engine::SpriteAssets::SetRoot(assets);
    engine::PhysicsLayers::LoadFile(assets / "Scene/Physics.json");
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
    // A request still open to the embedded service would hold its worker, and so its shutdown, until
    // the service's read time-out: close the game's side first.
    engine::WebRequestPump::Default().AbortAll();
    embedded_.Stop();
    engine::PlayerPrefs::Close();
}

bool Application::RunHeadless() {
    Session session(options_, nullptr, kHeadlessScreen);
    if (!session.ok())
        return false;
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame)
        session.Frame(kHeadlessFrameDelta);
    engine::Log::Info("run ended: {}", session.Summary());
    return !options_.screenshot || session.SaveScreenshot(*options_.screenshot);
}

bool Application::RunWindowed() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Error("cannot start SDL: {}", SDL_GetError());
        return false;
    }
    const bool ok = RunWindowLoop();
    SDL_Quit();
    return ok;
}

bool Application::RunWindowLoop() {
    engine::Window::Settings settings;
    settings.stateFile = dataDir_ / "window.json";
    settings.fullscreen = options_.fullscreen;
    std::unique_ptr<engine::Window> window = engine::Window::Open(settings);
    if (!window)
        return false;
    Session session(options_, window->sdl(), window->pixelSize());
    if (!session.ok())
        return false;
    window->onEvent = [&session](const SDL_Event& e) { session.HandleEvent(e); };

    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame) {
        session.ui().SetScreenSize(glm::vec2(session.renderer().outputSize()));
        session.ui().SetPointerScale(window->pixelDensity());
        const glm::ivec2 size = window->size();
        session.input().SetWindowSize(size.x, size.y);
        window->PumpEvents();
        if (window->quitRequested())
            break;
        const Uint64 now = SDL_GetPerformanceCounter();
        session.Frame(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
    }
    return !options_.screenshot || session.SaveScreenshot(*options_.screenshot);
}

}  // namespace app
