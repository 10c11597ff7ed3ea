// The service's leaderboard with 200,000 players in one game: a leaderboard post (record the visit,
// answer the top rows and the poster's own position) and a read of the game-services board. Each
// figure is printed beside the same operation on a game of 1,000 players measured in the same run;
// `ratio` near 1 means the cost does not grow with the number of players.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "service/ServiceLog.h"
#include "service/Store.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPackage = "com.ringblade.game";
constexpr const char* kBoard = "leaderboard_ffa_game_mode_high_score";

// A store in its own temporary folder holding `players` players of one game: nine in ten with a
// score on the ranking board (many of them tied), the rest seen but unscored.
class SeededStore {
  public:
    explicit SeededStore(int players) : players_(players) {
        std::string pattern = (fs::temp_directory_path() / "ringblade-bench-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        std::string error;
        store_ = service::Store::Open((folder_ / "service.db").string(), error);
        if (!store_)
            std::abort();
        for (int i = 0; i < players; ++i) {
            const std::string id = Id(i);
            const bool ok = i % 10 == 9
                                ? store_->UnlockAchievement(kPackage, id, "first_match", i).has_value()
                                : store_
                                      ->ReportScore(kPackage, id, "Player " + std::to_string(i), kBoard,
                                                    (i * 7919) % 100000, i)
                                      .has_value();
            if (!ok)
                std::abort();
        }
    }
    ~SeededStore() {
        store_.reset();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    SeededStore(const SeededStore&) = delete;
    SeededStore& operator=(const SeededStore&) = delete;

    service::Store& Get() { return *store_; }
    // A scored player with a middling score: about half the game ranks ahead of them.
    std::string Middle() const { return Id(players_ / 2); }

    static std::string Id(int i) { return "player-" + std::to_string(i); }

  private:
    int players_;
    fs::path folder_;
    std::unique_ptr<service::Store> store_;
};

SeededStore& Large() {
    static SeededStore store(200000);
    return store;
}
SeededStore& Small() {
    static SeededStore store(1000);
    return store;
}

template <typename Operation>
void RunBesideBaseline(benchmark::State& state, Operation operation) {
    service::ServiceLog::SetSink([](service::LogLevel, std::string_view) {});
    SeededStore& large = Large();
    SeededStore& small = Small();
    // The first call on a store may build its ranking from the tables; that is start-up, not the
    // steady cost measured here.
    operation(small);
    operation(large);
    using Clock = std::chrono::steady_clock;
    double largeSeconds = 0;
    double smallSeconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        operation(small);
        smallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        start = Clock::now();
        operation(large);
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        largeSeconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_200k"] = largeSeconds / n * 1e3;
    state.counters["ms_1k_baseline"] = smallSeconds / n * 1e3;
    state.counters["ratio"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
}

void BM_LeaderboardPost(benchmark::State& state) {
    std::int64_t now = 1'000'000;
    RunBesideBaseline(state, [&](SeededStore& store) {
        const auto rows = store.Get().Visit(kPackage, store.Middle(), "Middle", kBoard, 50, ++now);
        if (!rows || rows->top.size() != 50)
            std::abort();
        benchmark::DoNotOptimize(rows->ownPosition);
    });
}
BENCHMARK(BM_LeaderboardPost)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LeaderboardRead(benchmark::State& state) {
    RunBesideBaseline(state, [](SeededStore& store) {
        const auto rows = store.Get().TopScores(kPackage, kBoard, 10, store.Middle());
        if (!rows || rows->size() != 11)
            std::abort();
        benchmark::DoNotOptimize(rows->back().position);
    });
}
BENCHMARK(BM_LeaderboardRead)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
