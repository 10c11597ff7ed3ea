/*
 * Carries one program run from its options to the exit code. Run settles the log level and the
 * random seed, calls SetUp, hands over to the simulation, headless or windowed loop, and then
 * calls TearDown. Each loop owns its Session as a local, so the session is gone before TearDown
 * closes the services under it. A simulation first rewrites options_, and the later steps read the
 * changed values.
 */
#include "app/Application.h"

#include "app/InstallLayout.h"
#include "app/Session.h"
#include "app/Simulator.h"
#include "app/WindowDisplay.h"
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
#include "shell/DesktopSettings.h"

#include <SDL.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace app {
namespace {
// Headless frames do not follow the clock: 600 frames pass 10 seconds to the session however fast
// they run.
constexpr double kHeadlessFrameDelta = 1.0 / 60.0;
constexpr glm::ivec2 kHeadlessScreen{1280, 720};
}  // namespace

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() = default;

int Application::Run() {
    engine::LogLevel level = engine::LogLevel::Info;
    engine::Log::ParseLevel(options_.logLevel, level);
    if (options_.sim) {
        // The simulator's own lines are the output: the game's notes only when asked for.
        if (!options_.logLevelGiven)
            level = engine::LogLevel::Warning;
        options_.headless = true;
        // RunSimulation dereferences the seed unchecked, so it has to be filled here. The fixed 1
        // also gives simulations without --seed the same starting random state.
        if (!options_.seed)
            options_.seed = 1;
        if (!options_.dataDir && !MakeTemporaryDataDir())
            return 1;
    }
    engine::Log::SetLevel(level);
    engine::Random::InitState(
        options_.seed.value_or(static_cast<std::uint64_t>(SDL_GetPerformanceCounter())));
    engine::Time::Reset();
    if (!SetUp())
        return 1;
    // The simulation is tested first because it has headless set as well.
    const bool ok = options_.sim ? RunSimulation() : options_.headless ? RunHeadless() : RunWindowed();
    TearDown();
    // Set only by MakeTemporaryDataDir, so a folder named with --data-dir is never removed. The
    // removal follows TearDown, which closes the stored settings kept inside the folder.
    if (!temporaryDataDir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(temporaryDataDir_, ignored);
    }
    return ok ? 0 : 1;
}

// The order matters: the settings file is looked up in the resolved data folder, the endpoints are
// resolved from those settings, and the profile loads only once the stored settings are open.
// Failing to open that store is the one case that ends the run here.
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
    // Without --frames the loop has no end of its own; --frames 0 skips it entirely.
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame)
        session.Frame(kHeadlessFrameDelta);
    engine::Log::Info("run ended: {}", session.Summary());
    // A screenshot that cannot be saved turns into a failing exit code.
    return !options_.screenshot || session.SaveScreenshot(*options_.screenshot);
}

bool Application::MakeTemporaryDataDir() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    std::string pattern = ((error ? std::filesystem::path("/tmp") : base) / "ringblade-sim-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so afterwards pattern holds the path of the
    // new folder.
    if (!mkdtemp(pattern.data())) {
        engine::Log::Error("cannot make a temporary data folder: {}", std::strerror(errno));
        return false;
    }
    temporaryDataDir_ = pattern;
    // SetUp reads the folder from the options, while Run uses temporaryDataDir_ for the removal;
    // both must be set.
    options_.dataDir = pattern;
    return true;
}

bool Application::RunSimulation() {
    Session session(options_, nullptr, kHeadlessScreen);
    if (!session.ok() || !session.gameManager())
        return false;
    Simulator simulator(session, options_.simMode, *options_.seed);
    const bool terminal = isatty(fileno(stdout)) != 0;
    const bool json = options_.simJson;
    // Declared outside the loop because the progress callback captures it by reference and prints
    // the running match number.
    int current = 0;
    if (terminal && !json) {
        simulator.onProgress = [&](double seconds) {
            std::printf("\r  match %d/%d: %.0f game seconds", current, options_.simMatches, seconds);
            std::fflush(stdout);
        };
    }
    if (!json)
        std::printf("%s\n", Simulator::TableHeader().c_str());
    std::vector<SimMatch> matches;
    const auto start = std::chrono::steady_clock::now();
    bool ok = true;
    for (current = 1; current <= options_.simMatches; ++current) {
        SimMatch match;
        // A failed match ends the loop, but the summary of the matches finished before it is still
        // printed; the false result then gives exit code 1.
        if (!simulator.PlayMatch(current, match)) {
            engine::Log::Error("simulation stopped: {}", simulator.error());
            ok = false;
            break;
        }
        // Wipes the progress line, which ends without a line break, so the result row starts on a
        // clean line.
        if (terminal && !json)
            std::printf("\r\033[K");
        std::printf("%s\n", json ? Simulator::JsonLine(match).c_str() : Simulator::TableRow(match).c_str());
        std::fflush(stdout);
        matches.push_back(std::move(match));
    }
    const long long wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    if (json) {
        std::printf("%s\n", Simulator::SummaryJsonLine(matches, wallMs).c_str());
        if (options_.simBalance)
            std::printf("%s\n", Simulator::BalanceJsonLine(matches).c_str());
    } else {
        std::printf("%s\n", Simulator::SummaryText(matches, wallMs).c_str());
        if (options_.simBalance)
            std::printf("\n%s", Simulator::BalanceText(matches).c_str());
    }
    std::fflush(stdout);
    return ok;
}

bool Application::RunWindowed() {
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Log::Error("cannot start SDL: {}", SDL_GetError());
        return false;
    }
    // The window and the session are locals of RunWindowLoop, so they are destroyed before
    // SDL_Quit shuts down the library they use.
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
    // Fullscreen follows the key bound to it (F11 unless the player changed it).
    session.input().onToggleFullscreen.Subscribe([&window] {
        window->ToggleFullscreen();
        window->SaveState();
    });
    WindowDisplay display(*window, session.renderer().sdl());
    const DesktopSettings desktop = DesktopSettings::Load();
    display.SetVsync(desktop.vsync);
    // The player's frame cap counts only without vsync; with vsync on, 0 is passed instead.
    display.SetFrameCap(desktop.vsync ? 0 : desktop.frameCap);
    session.context().services.display.Set(display);

    Uint64 last = SDL_GetPerformanceCounter();
    for (long frame = 0; !options_.frames || frame < *options_.frames; ++frame) {
        // Sizes and density are passed on again in each frame, before the events are pumped, so
        // input is handled with the current window measurements.
        session.ui().SetScreenSize(glm::vec2(session.renderer().outputSize()));
        session.ui().SetPointerScale(window->pixelDensity());
        const glm::ivec2 size = window->size();
        session.input().SetWindowSize(size.x, size.y);
        window->PumpEvents();
        if (window->quitRequested())
            break;
        const Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks divided by ticks per second give the real seconds since the previous
        // frame.
        session.Frame(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()));
        last = now;
        display.Pace(now);
    }
    // The services refer to the local display, which is destroyed before the session, so the link
    // is cut first.
    session.context().services.display.Reset();
    return !options_.screenshot || session.SaveScreenshot(*options_.screenshot);
}

}  // namespace app
