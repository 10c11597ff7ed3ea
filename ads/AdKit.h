#pragma once
// AdKit: the desktop stand-in for the mobile ad kit and the direct ad SDK. Each network of the kit's
// list is a provider whose ads load only when the ad configuration names that network for the ad kind
// and a promoted game is there to show; otherwise the load fails (and the placement-id clients retry).
// A shown ad goes to the presenter (the full-screen overlay); when it closes, exactly one of the
// completion or skip events is raised for a rewarded video, and the provider loads its next ad.
// The direct SDK is network 2's provider under the SDK's own placement ids. Main thread only.

#include "ads/AdClient.h"
#include "ads/AdNetwork.h"
#include "engine/core/Event.h"

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace Zanth::Ads {

using OwnAd::AdNetwork;
using OwnAd::AutoAdLoadingMode;

enum class AdKind { Banner = 0, Interstitial = 1, Rewarded = 2 };

/// The promoted game an ad shows.
struct PromotedGame {
    std::string appName;
    std::string title;
    /// The address of its decoded banner animation (empty: none to play).
    std::string gifUrl;
};
/// Answers the promoted game to show next, or nothing when none is ready.
using PromotedGameSource = std::function<std::optional<PromotedGame>()>;

/// Where shown ads appear: the overlay and the banner strip.
class IAdPresenter {
  public:
    virtual ~IAdPresenter() = default;
    /// Shows a full-screen ad; false when one is already up. `closed` runs once, with whether it was
    /// watched to the end.
    virtual bool Present(AdKind kind, const std::string& network, const PromotedGame& game,
                         std::function<void(bool watched)> closed) = 0;
    virtual bool Presenting() const = 0;
    virtual void ShowBanner(const std::string& network, const PromotedGame& game, int position) = 0;
    virtual void HideBanner() = 0;
};

class AdKit {
  public:
    /// The editor's placement id of the kit, used when a client has no configured ids.
    static constexpr const char* kEditorPlacement = "DefaultPlacement";

    AdKit();
    ~AdKit();
    AdKit(const AdKit&) = delete;
    AdKit& operator=(const AdKit&) = delete;

    /// The live kit, or null.
    static AdKit* Instance();

    void SetPromotedGameSource(PromotedGameSource source) { promoted_ = std::move(source); }
    void SetPresenter(IAdPresenter* presenter) { presenter_ = presenter; }
    /// Runs after each full-screen ad or banner that went up (the promoted games take turns).
    std::function<void()> onShown;

    /// The networks the configuration names for `kind`; their providers load now or on demand.
    void SetNamedNetworks(AdKind kind, std::set<AdNetwork> networks);
    void SetAutomaticLoadingMode(AutoAdLoadingMode mode);
    AutoAdLoadingMode LoadingMode() const { return mode_; }
    void SetDefaultInterstitialNetwork(AdNetwork net) { defaultInter_ = net; }
    void SetDefaultRewardedNetwork(AdNetwork net) { defaultReward_ = net; }
    AdNetwork DefaultInterstitialNetwork() const { return defaultInter_; }
    AdNetwork DefaultRewardedNetwork() const { return defaultReward_; }
    AdNetwork DefaultBannerNetwork() const { return defaultBanner_; }

    bool IsInterstitialReady(AdNetwork net);
    bool IsRewardedReady(AdNetwork net);
    bool ShowInterstitial(AdNetwork net);
    /// Shows a rewarded video; rewardedCompleted or rewardedSkipped follows when it closes.
    bool ShowRewarded(AdNetwork net);
    /// True when the banner is showing on `net` at `position` (0 top ... 5 bottom right).
    bool ShowBanner(AdNetwork net, int position);
    void HideBanner(AdNetwork net);
    /// The network whose banner shows, None when none does.
    AdNetwork BannerShowing() const { return bannerOn_; }

    /// The placement-id client of a network for an ad kind (used by networks 2 and 10).
    AdClient& Client(AdNetwork net, AdKind kind);

    /// A rewarded video was watched to the end (network, placement).
    engine::Event<AdNetwork, const std::string&> rewardedCompleted;
    /// A rewarded video was closed before its end (network, placement).
    engine::Event<AdNetwork, const std::string&> rewardedSkipped;

    // The direct SDK (network 2's provider under its own placement ids).
    void SdkLoadInterstitial(const std::string& unitId);
    bool SdkInterstitialLoaded() const { return sdkInterLoaded_; }
    bool SdkShowInterstitial();
    void SdkLoadRewarded(const std::string& unitId);
    bool SdkRewardedLoaded() const { return sdkRewardLoaded_; }
    /// Shows the SDK's rewarded video; `closed` runs once with whether it was watched through.
    bool SdkShowRewarded(std::function<void(bool watched)> closed);
    /// The SDK's rewarded event: the user earned the reward.
    engine::Event<> sdkRewarded;

    /// Runs the reloads the clients asked for after failures (once per frame).
    void Update();

  private:
    struct Provider {
        bool loaded = false;
        bool reloadPending = false;
    };
    Provider& Slot(AdNetwork net, AdKind kind);
    bool Named(AdNetwork net, AdKind kind) const;
    bool Load(AdNetwork net, AdKind kind);
    bool Show(AdNetwork net, AdKind kind);
    void LoadNamed();

    PromotedGameSource promoted_;
    IAdPresenter* presenter_ = nullptr;
    std::array<std::set<AdNetwork>, 3> named_;
    std::array<std::array<Provider, OwnAd::kAdNetworkCount + 1>, 3> providers_{};
    std::array<std::array<AdClient, OwnAd::kAdNetworkCount + 1>, 3> clients_{};
    AutoAdLoadingMode mode_ = AutoAdLoadingMode::None;
    AdNetwork defaultInter_ = AdNetwork::Beacon;
    AdNetwork defaultReward_ = AdNetwork::Beacon;
    AdNetwork defaultBanner_ = AdNetwork::Beacon;
    AdNetwork bannerOn_ = AdNetwork::None;
    bool sdkInterLoaded_ = false;
    bool sdkRewardLoaded_ = false;
};

}  // namespace Zanth::Ads
