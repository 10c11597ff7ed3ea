#pragma once
// AdDisplayer: banners, interstitials and rewarded videos through the ad kit, choosing the network of
// each request by the weights of the remote ad configuration. Interstitials come every
// `gamesPerInterstitial` counted calls (a table by the player's login days); a rewarded video runs one
// at a time and ends in exactly one of its one-shot callbacks. The configuration's placement ids go to
// the kit's clients. Analytics events and log lines keep the texts the studio's reports look for.

#include "ads/AdKit.h"
#include "ads/DPPolymer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Screen.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct GameContext;

namespace Zanth {

class AdDisplayer : public engine::Component, public engine::Screen {
  public:
    using Callback = std::function<void()>;
    using PlacementMap = std::map<OwnAd::AdNetwork, std::vector<std::string>>;

    static AdDisplayer* Instance;
    static bool adState;
    static bool interAdEnable;
    static bool showInterstitialAd;
    static int gamesPerInterstitial;
    static int gameCount;
    static bool rewardAdEnable;
    static int RebornCount;
    static OwnAd::AdNetwork BannerAdNetwork;
    static OwnAd::AdNetwork InterstitialAdNetwork;
    static OwnAd::AdNetwork rewardedAdNetwork;
    static OwnAd::AdNetwork bannerNet;
    static PlacementMap bann_Coustom;
    static PlacementMap int_Coustom;
    static PlacementMap reward_Coustom;
    /// The class-wide state back at its start values (tests).
    static void ResetClassState();

    enum class BannerAdPos { Top = 0, Bottom = 1 };

    /// Kit banner positions: Top 0, Bottom 1, TopLeft 2, TopRight 3, BottomLeft 4, BottomRight 5.
    int bannerAdPosition = 1;
    bool isShowBannerOnAppStartUp = true;
    float showInterstitialDelay = 2.0f;
    /// Simulated rewarded videos: every request pays after a second.
    bool isTestAd = false;
    std::vector<OwnAd::AdNetwork> checkList{OwnAd::AdNetwork::Beacon};
    bool isNetWorkAvailabe = false;
    bool isHadBannerInit = false;
    bool isPlaying = false;
    bool isHadEnter = false;
    int checkCount_int = 0;
    int checkCount_rew = 0;

    /// The run's context, for switching input off during a simulated video (may be null).
    GameContext* context = nullptr;
    /// Whether the device can reach the network; unset means the device's reachability.
    std::function<bool()> connectionTest;

    // While a simulated video runs the displayer sits on the screen stack and takes all input.
    bool OnAction(engine::GameAction /*action*/) override { return true; }
    bool OnPointer(const engine::PointerEvent& /*event*/) override { return true; }
    bool IsModal() const override { return true; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Loads the configuration and applies it (a fresh pass each time).
    void Init();
    /// Applies a loaded configuration; what Init does once the configuration is in.
    void ApplyConfig(const OwnAd::DPPolymer* cfg);

    bool ShowWeightInterstitialAd(bool isTotalCount);
    bool CanShowWeightRewardAD();
    bool ShowWeightRewardAD(const std::string& placement);
    void ShowWeightBanner();

    // Single-subscriber callbacks: setting one replaces the stored callback; an empty one stores a
    // callback that does nothing. Each runs at most once.
    void CompleteRewardedAdToEarnReward(Callback callback);
    void CompleteRewardedAdToRecoverLostGame(Callback callback);
    void SkipRewardedAd(Callback callback);

    bool BannerCanShow() const { return bannerCanShow; }
    void SetBannerCanShow(bool show);

    // Unweighted forms on the kit's default network or the check list.
    bool ShowInterstitialAd();
    bool ShowPolyInterstitialAd(bool isTotalCount);
    bool CanShowRewardedAd();
    bool CanShowPolyRewardedAd();
    void ShowRewardedAdToRecoverLostGame();
    void ShowAdGetRewardedOnAd();
    void ShowPolyRewardedAdToRecoverLostGame();
    void ShowPolyAdGetRewardedOnAd();
    static const std::vector<std::string>* GetBannerCoutom(OwnAd::AdNetwork net);
    static const std::vector<std::string>* GetIntCoutom(OwnAd::AdNetwork net);
    static const std::vector<std::string>* GetReWardCoutom(OwnAd::AdNetwork net);

  private:
    static Callback& completeRewardedAdToRecoverLostGame();
    static Callback& completeRewardedAdToEarnReward();
    static Callback& skipRewardedAd();

    bool TryShowWeightInterstitial();
    void SetCoustomAdPanceId(const OwnAd::DPPolymer& cfg);
    void SubscribeKit(bool revive);
    void UnsubscribeKit();
    void OnCompleted(bool revive);
    void OnSkipped();
    void HideBanner();
    void RunSimulation(const std::string& placement);
    void ShowInterstitialLater(OwnAd::AdNetwork net);
    static void Send(const std::string& event, const std::string& label);
    bool Reachable() const;

    bool bannerCanShow = false;
    engine::Event<OwnAd::AdNetwork, const std::string&>::Token completeToken_ = 0;
    engine::Event<OwnAd::AdNetwork, const std::string&>::Token skipToken_ = 0;
    bool subscribedRevive_ = false;
};

}  // namespace Zanth
