#pragma once
// AdsManager: the ad SDK driven directly: an interstitial paced by a small remote properties text
// ("enabled,range": every range-th qualifying match end) and a rewarded video worth coins. The
// properties are fetched once the match controller reports a connection; a failed fetch keeps the
// defaults (enabled, every 3rd).

#include "common/MatchServices.h"
#include "engine/core/Component.h"

#include <functional>
#include <string>

struct GameContext;

class AdsManager : public engine::Component {
  public:
    static constexpr const char* kPropertiesFile = "carvonixadproperties.txt";
    static AdsManager* instance;

    float videoAdsTimer = 0.0f;
    int currentVideoAdCoin = 0;
    bool isEnabledAds = false;
    int adsShowRange = 3;
    int remainingToShowAds = 0;
    VideoAdType currentVideoAdType = VideoAdType::FreeCoin;
    std::string sdkInterstitialAndroidAdUnitID;
    std::string sdkRewardedVideoAndroidAdUnitID;
    std::string sdkInterstitialIosAdUnitID;
    std::string sdkRewardedVideoIosAdUnitID;
    bool rewardBasedEventHandlersSet = false;

    GameContext* context = nullptr;
    /// The file host's base address; empty means the run's endpoints (tests point it elsewhere).
    std::string fileHost;
    /// The match controller's connection test; unset means the device's reachability.
    std::function<bool()> connectionTest;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Initialize();
    /// At a match end: `zero` shows now, otherwise every `adsShowRange`-th call shows.
    void CheckAdProperties(bool zero);
    /// A rewarded video is loaded (one is asked for when needed).
    bool CheckSdkRewardedVideo();
    /// Shows a rewarded video worth `coin` coins once one is loaded; `done` runs once when it closes,
    /// with whether it was watched to the end (or false when a newer request replaced this one).
    void ShowSdkRewardedVideoAds(VideoAdType type, int coin, std::function<void(bool watched)> done = {});
    /// The properties text's values; false (nothing changed) when it does not read as "int,int".
    bool ApplyProperties(const std::string& text);
    /// Pays the current video's coins (the SDK's rewarded event).
    void HandleRewardBasedVideoRewarded();

    bool PropertiesFetched() const { return fetched_; }
    bool Fetching() const { return fetching_; }

  private:
    void StartFetch();
    void RequestInterstitial();
    void RequestRewardedVideo();
    bool Connected() const;

    bool fetched_ = false;
    bool fetching_ = false;
    bool rewardedExists_ = false;
    bool interstitialWanted_ = false;
    bool rewardedWanted_ = false;
    std::function<void(bool)> pendingDone_;
};
