#pragma once
// AdsService: the game's ad calls (IAds) answered by the two ad managers: the weighted displayer
// serves interstitials at match wins and the weighted rewarded videos, the SDK manager the pacing at
// match ends and its own rewarded video. It owns the desktop ad kit and runs its retries each frame.

#include "ads/AdKit.h"
#include "ads/PromotedGames.h"
#include "common/MatchServices.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

class AdsManager;
namespace Zanth {
class AdDisplayer;
}

class AdsService : public engine::Component, public IAds {
  public:
    std::unique_ptr<Zanth::Ads::AdKit> kit;
    std::unique_ptr<Zanth::Ads::PromotedGames> games;
    engine::WeakRef<Zanth::AdDisplayer> displayer;
    engine::WeakRef<AdsManager> manager;

    void Update() override;
    void OnDestroy() override;

    void CheckAdProperties(int kind) override;
    void ShowWeightInterstitialAd(int kind) override;
    bool CanShowWeightRewardAD() override;
    bool ShowWeightRewardAD(const std::string& placement) override;
    void CompleteRewardedAdToEarnReward(std::function<void()> callback) override;
    void CompleteRewardedAdToRecoverLostGame(std::function<void()> callback) override;
    void SkipRewardedAd(std::function<void()> callback) override;
    bool CheckSdkRewardedVideo() override;
    void ShowSdkRewardedVideoAds(VideoAdType type, int coin, std::function<void(bool watched)> done) override;
};
