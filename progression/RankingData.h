#pragma once
// RankingData: talks to the leaderboard service and keeps its last good answer for the run, cached
// verbatim as "RankingData.json" so the panel has something to show offline. A request goes out at
// most once per ten seconds after a good answer; before the first one every call sends.

#include "progression/Ranking.h"
#include "shell/Singleton.h"

#include <functional>
#include <optional>
#include <random>
#include <string>

namespace Zanth {

class RankingData : public Singleton<RankingData> {
  public:
    static constexpr const char* ownRankDataFileName = "RankingData";
    static constexpr const char* kFrequencyKey = "RankList_Frequency";
    static constexpr const char* kPath = "/API/app/leaderboard";
    static constexpr int refreshFrequencySecond = 10;
    static constexpr int MaxLevel = 1000;

    std::optional<Ranking> rankData;
    /// The last request ended without an answer (the service unreachable or failing).
    bool lastLoadFailed = false;

    /// The service's base address; empty: the run's configured one.
    std::string baseUrl;

    /// True when a request was sent (`onFinish` runs when it ends); false when the rate limit skipped it.
    bool Load(const std::function<void()>& onFinish);
    /// The current ranking; when none is loaded yet, starts a request and gives nothing.
    const Ranking* GetRanking();
    /// Reads the cache once per run.
    void LoadForLoc();
    /// How many players the player passed since the last look (a friendly estimate, see the body).
    int GeFaketBeyongNumber();
    /// Applies one answer text as the service's success (the request layer's hand-off).
    void OnAnswer(const std::string& text);

    static bool isHadLoadLoc;
    /// Seeds the estimate's generator (tests).
    void Seed(unsigned seed) { random_.seed(seed); }

  private:
    std::string Url() const;
    std::mt19937 random_{std::random_device{}()};
};

}  // namespace Zanth
