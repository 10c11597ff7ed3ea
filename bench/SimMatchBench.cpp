// Whole simulated matches, as `ringblade sim` plays them: the menu's Play, the match to its clock,
// the results closed, back in the menu; bots playing and the human on the autopilot.
// BM_SimulatedFfaMatch: one whole FFA match per iteration. Counters: x_realtime (game seconds per
// wall second with the bots playing), still_x_realtime (the baseline, measured in the same run: the
// same match with every brain switched off, so the characters stand), ratio = x_realtime /
// still_x_realtime (what the behaviour costs), vs_target = x_realtime / 250 (at least 1 is the aim).
// BM_SimulationPeakRss: the peak resident memory of the real program simulating 20 matches beside
// one of a single match (the baseline) in the same run; ratio = 20 matches / 1 match (growth over
// matches), vs_target = peak MB / 150 (at most 1 is the aim).

#include "app/AppSettings.h"
#include "app/EmbeddedService.h"
#include "app/Session.h"
#include "app/Simulator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequestPump.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/AniAttributesManager.h"
#include "match/AttributesManager.h"
#include "match/BotBrain.h"
#include "match/GameCfg.h"
#include "net/ServiceEndpoints.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetMultiple = 250.0;
constexpr double kTargetPeakMb = 150.0;

// The program's own set-up around a headless session, in a data folder of its own.
class SimSession {
  public:
    explicit SimSession(std::uint64_t seed) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringblade-simbench-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            data_ = pattern;
        Singleton<GameCfg>::ResetForTests();
        Singleton<AttributesManager>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
        Zanth::UserData::ResetForTests();
        engine::Time::Reset();
        engine::Random::InitState(seed);
        engine::DataFolder::Set(data_);
        engine::Resources::SetRoot(RINGBLADE_BENCH_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_BENCH_ASSETS);
        engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_BENCH_ASSETS) / "Scene/Physics.json");
        engine::PlayerPrefs::Open(data_ / engine::PlayerPrefs::kFileName);
        endpointsBefore_ = ServiceEndpoints::Current();
        ServiceEndpoints::Current() = embedded_.Resolve(app::AppSettings{}, data_);
        Zanth::UserData::Instance().Load();
        options_.headless = true;
        options_.seed = seed;
        session_ = std::make_unique<app::Session>(options_, nullptr, glm::ivec2(1280, 720));
        simulator = std::make_unique<app::Simulator>(*session_, "ffa", seed);
    }
    ~SimSession() {
        simulator.reset();
        session_.reset();
        engine::WebRequestPump::Default().AbortAll();
        embedded_.Stop();
        ServiceEndpoints::Current() = endpointsBefore_;
        Zanth::UserData::ResetForTests();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        std::error_code ignored;
        std::filesystem::remove_all(data_, ignored);
    }
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    /// Plays one match; its game seconds per wall second (0 when the flow broke).
    double Match(benchmark::State& state) {
        app::SimMatch match;
        const Clock::time_point start = Clock::now();
        if (!simulator->PlayMatch(++played_, match)) {
            state.SkipWithError(simulator->error().c_str());
            return 0.0;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        return wall > 0 ? match.simSeconds / wall : 0.0;
    }

    /// Every bot's brain and the human's autopilot off (or on again).
    void SetBrains(bool on) {
        for (BotBrain* brain : session_->scene().FindObjectsOfType<BotBrain>(true))
            brain->SetEnabled(on);
    }

    std::unique_ptr<app::Simulator> simulator;

  private:
    std::filesystem::path data_;
    app::EmbeddedService embedded_;
    ServiceEndpoints endpointsBefore_;
    app::Options options_;
    std::unique_ptr<app::Session> session_;
    int played_ = 0;
};

void BM_SimulatedFfaMatch(benchmark::State& state) {
    SimSession sim(1);
    sim.Match(state);  // the field is created at the first match; later ones reuse it
    double playing = 0.0;
    double still = 0.0;
    for (auto _ : state) {
        playing += sim.Match(state);
        state.PauseTiming();
        sim.SetBrains(false);
        still += sim.Match(state);
        sim.SetBrains(true);
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = playing / n;
    state.counters["still_x_realtime"] = still / n;
    state.counters["ratio"] = still > 0 ? playing / still : 0.0;
    state.counters["vs_target"] = playing / n / kTargetMultiple;
}
BENCHMARK(BM_SimulatedFfaMatch)->Iterations(3)->Unit(benchmark::kMillisecond);

// The real program's peak resident memory for a simulation of `matches` matches, in MB.
double PeakRssMb(int matches) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("ringblade-simrss-" + std::to_string(matches));
    std::filesystem::remove_all(data);
    std::vector<std::string> args = {
        RINGBLADE_BENCH_GAME, "sim",        "--matches", std::to_string(matches), "--json", "--seed", "1",
        "--data-dir",         data.string()};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return 0.0;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    std::filesystem::remove_all(data);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return 0.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_SimulationPeakRss(benchmark::State& state) {
    double one = 0.0;
    double twenty = 0.0;
    for (auto _ : state) {
        one = PeakRssMb(1);
        twenty = PeakRssMb(20);
    }
    if (one <= 0.0 || twenty <= 0.0)
        state.SkipWithError("the simulation did not run to its end");
    state.counters["peak_mb"] = twenty;
    state.counters["one_match_mb"] = one;
    state.counters["ratio"] = one > 0 ? twenty / one : 0.0;
    state.counters["vs_target"] = twenty / kTargetPeakMb;
}
BENCHMARK(BM_SimulationPeakRss)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
