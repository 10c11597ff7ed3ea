#pragma once
// FakeAds: an ad service for tests that answers as the test sets it and records what was asked. A
// rewarded video stays open until the test finishes it (Complete, Skip, Finish).

#include "common/MatchServices.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace progressiontest {

class FakeAds : public engine::Component, public IAds {
  public:
    bool weightedReady = false;  // CanShowWeightRewardAD
    bool weightedStarts = true;  // ShowWeightRewardAD's answer while ready
    bool sdkReady = false;       // CheckSdkRewardedVideo
    std::vector<std::string> placements;
    std::vector<int> sdkCoins;

    bool CanShowWeightRewardAD() override { return weightedReady; }
    bool ShowWeightRewardAD(const std::string& placement) override {
        placements.push_back(placement);
        return weightedReady && weightedStarts;
    }
    void CompleteRewardedAdToEarnReward(std::function<void()> callback) override {
        onComplete_ = std::move(callback);
    }
    void SkipRewardedAd(std::function<void()> callback) override { onSkip_ = std::move(callback); }
    bool CheckSdkRewardedVideo() override { return sdkReady; }
    void ShowSdkRewardedVideoAds(VideoAdType type, int coin, std::function<void(bool)> done) override {
        if (type == VideoAdType::FreeCoin)
            sdkCoins.push_back(coin);
        sdkDone_ = std::move(done);
    }

    /// The weighted video ends watched / skipped: the one stored callback runs, once.
    void Complete() { Run(onComplete_); }
    void Skip() { Run(onSkip_); }
    /// The direct manager's video closes.
    void Finish(bool watched) {
        auto done = std::move(sdkDone_);
        sdkDone_ = nullptr;
        if (done)
            done(watched);
    }
    bool HandlersSet() const { return onComplete_ != nullptr || onSkip_ != nullptr; }

  private:
    void Run(std::function<void()>& slot) {
        auto callback = std::move(slot);
        onComplete_ = nullptr;
        onSkip_ = nullptr;
        if (callback)
            callback();
    }
    std::function<void()> onComplete_;
    std::function<void()> onSkip_;
    std::function<void(bool)> sdkDone_;
};

}  // namespace progressiontest
