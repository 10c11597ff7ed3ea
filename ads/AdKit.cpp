/*
 * Simulates the ad networks on the desktop by presenting promoted games as their ads. Each kind
 * and network pair has a slot with a loaded flag and a pending retry, plus a client holding its
 * placement ids. The configuration names the networks; loads then come from preloading, from
 * readiness questions or from Update's retries, and Show passes a game to the presenter and raises
 * the reward events on closing. The Sdk methods are a second route with flags of their own,
 * sharing only the presenter and the source of games.
 */
#include "ads/AdKit.h"

#include "engine/core/Log.h"
#include "profile/LocalData.h"

namespace Zanth::Ads {
namespace {

AdKit*& Live() {
    static AdKit* kit = nullptr;
    return kit;
}

constexpr std::size_t Index(AdNetwork net) {
    return static_cast<std::size_t>(net);
}

// Networks whose clients take their placement ids from the configuration and retry on failures.
bool HasIdClient(AdNetwork net) {
    return net == AdNetwork::Beacon || net == AdNetwork::Jade;
}

}  // namespace

AdKit::AdKit() {
    // A default network stored from the last configuration replaces the editor's for this run.
    const int stored = Helper::LocalData::GetData<int>("AdPlatformDefultSet", false, 0);
    if (const AdNetwork net = OwnAd::AdNetworkFromCode(stored); net != AdNetwork::None) {
        defaultInter_ = net;
        defaultReward_ = net;
        defaultBanner_ = net;
    }
    // The kit built last becomes the one Instance returns.
    Live() = this;
}

AdKit::~AdKit() {
    // A newer kit may have taken over by now, and its pointer must survive this one's end.
    if (Live() == this)
        Live() = nullptr;
}

AdKit* AdKit::Instance() {
    return Live();
}

AdKit::Provider& AdKit::Slot(AdNetwork net, AdKind kind) {
    return providers_[static_cast<std::size_t>(kind)][Index(net)];
}

AdClient& AdKit::Client(AdNetwork net, AdKind kind) {
    return clients_[static_cast<std::size_t>(kind)][Index(net)];
}

bool AdKit::Named(AdNetwork net, AdKind kind) const {
    return named_[static_cast<std::size_t>(kind)].count(net) != 0;
}

void AdKit::SetNamedNetworks(AdKind kind, std::set<AdNetwork> networks) {
    networks.erase(AdNetwork::None);
    named_[static_cast<std::size_t>(kind)] = std::move(networks);
    // A network the configuration no longer names has nothing to show.
    for (int code = 1; code <= OwnAd::kAdNetworkCount; ++code) {
        const auto net = static_cast<AdNetwork>(code);
        // Resetting the slot clears the loaded flag and any pending retry, so Update stops asking
        // for this network.
        if (!Named(net, kind))
            Slot(net, kind) = Provider{};
    }
    LoadNamed();
}

void AdKit::SetAutomaticLoadingMode(AutoAdLoadingMode mode) {
    mode_ = mode;
    // Run again here because the mode and the names arrive in separate calls; whichever comes
    // second starts the preloads.
    LoadNamed();
}

// Preloading per mode: every named placement, only the default networks, or nothing ahead of a request.
void AdKit::LoadNamed() {
    if (mode_ == AutoAdLoadingMode::None)
        return;
    // Banners are not preloaded: ShowBanner asks for its game at the moment of the request.
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        for (AdNetwork net : named_[static_cast<std::size_t>(kind)]) {
            const AdNetwork def = kind == AdKind::Interstitial ? defaultInter_ : defaultReward_;
            if (mode_ == AutoAdLoadingMode::LoadAllDefinedPlacements || net == def) {
                if (!Slot(net, kind).loaded)
                    Load(net, kind);
            }
        }
    }
}

// A load succeeds when the network is named for the kind and a promoted game is available. The
// pending mark is cleared first, so each retry has to be earned by a new failure.
bool AdKit::Load(AdNetwork net, AdKind kind) {
    Provider& slot = Slot(net, kind);
    slot.reloadPending = false;
    if (net == AdNetwork::None)
        return false;
    const bool ok = Named(net, kind) && promoted_ && promoted_().has_value();
    slot.loaded = ok;
    if (!ok && HasIdClient(net)) {
        const AdClient::FailureStep step = Client(net, kind).OnLoadFailed();
        // After a first failed request, Update retries until the fifth failure, which sets no
        // mark. From then on a new load has to come from a readiness question or a preload.
        slot.reloadPending = step.reload;
    }
    return ok;
}

// Gives each slot at most one retry per call; a retry that fails may mark the slot again for the
// next call.
void AdKit::Update() {
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
        for (int code = 1; code <= OwnAd::kAdNetworkCount; ++code) {
            const auto net = static_cast<AdNetwork>(code);
            if (Slot(net, kind).reloadPending)
                Load(net, kind);
        }
    }
}

bool AdKit::IsInterstitialReady(AdNetwork net) {
    // A desktop load is immediate, so asking loads a missing ad.
    return Slot(net, AdKind::Interstitial).loaded || Load(net, AdKind::Interstitial);
}

bool AdKit::IsRewardedReady(AdNetwork net) {
    return Slot(net, AdKind::Rewarded).loaded || Load(net, AdKind::Rewarded);
}

bool AdKit::Show(AdNetwork net, AdKind kind) {
    const bool ready = kind == AdKind::Interstitial ? IsInterstitialReady(net) : IsRewardedReady(net);
    if (!ready || !presenter_ || presenter_->Presenting())
        return false;
    // The slot remembers only that a load worked, not which game, so the game is fetched now and
    // may be gone.
    const std::optional<PromotedGame> game = promoted_ ? promoted_() : std::nullopt;
    if (!game)
        return false;
    // Taken before presenting, because OnClosed moves the client back to its first id and the
    // events must report the placement shown.
    const std::string placement = Client(net, kind).CurrentId(kEditorPlacement);
    const bool shown = presenter_->Present(kind, OwnAd::AdNetworkName(net), *game,
                                           [this, net, kind, placement](bool watched) {
                                               // On closing, the client is reset first, then the
                                               // reward listeners hear the outcome, and last the
                                               // next ad is loaded.
                                               Client(net, kind).OnClosed();
                                               if (kind == AdKind::Rewarded) {
                                                   if (watched)
                                                       rewardedCompleted.Raise(net, placement);
                                                   else
                                                       rewardedSkipped.Raise(net, placement);
                                               }
                                               Load(net, kind);
                                           });
    if (shown) {
        Slot(net, kind).loaded = false;
        if (onShown)
            onShown();
    }
    return shown;
}

bool AdKit::ShowInterstitial(AdNetwork net) {
    return Show(net, AdKind::Interstitial);
}

bool AdKit::ShowRewarded(AdNetwork net) {
    return Show(net, AdKind::Rewarded);
}

// False means nothing was shown and the caller may try again later, as the displayer's banner poll
// does.
bool AdKit::ShowBanner(AdNetwork net, int position) {
    if (net == AdNetwork::None || !Named(net, AdKind::Banner) || !presenter_ || !promoted_)
        return false;
    const std::optional<PromotedGame> game = promoted_();
    if (!game)
        return false;
    presenter_->ShowBanner(OwnAd::AdNetworkName(net), *game, position);
    bannerOn_ = net;
    if (onShown)
        onShown();
    return true;
}

void AdKit::HideBanner(AdNetwork net) {
    // None hides whatever is on, while another network's name is ignored: with Jade showing, a
    // request for Beacon changes nothing.
    if (bannerOn_ == AdNetwork::None || (net != AdNetwork::None && net != bannerOn_))
        return;
    if (presenter_)
        presenter_->HideBanner();
    bannerOn_ = AdNetwork::None;
}

// The unit id plays no part, nor do the named networks and clients; a load works whenever a
// promoted game is available.
void AdKit::SdkLoadInterstitial(const std::string& /*unitId*/) {
    sdkInterLoaded_ = promoted_ && promoted_().has_value();
}

bool AdKit::SdkShowInterstitial() {
    // Presenting is checked on both routes, so an ad of one does not open over an ad of the other.
    if (!sdkInterLoaded_ || !presenter_ || presenter_->Presenting() || !promoted_)
        return false;
    const std::optional<PromotedGame> game = promoted_();
    if (!game)
        return false;
    const bool shown = presenter_->Present(AdKind::Interstitial, OwnAd::AdNetworkName(AdNetwork::Beacon),
                                           *game, [](bool) {});
    if (shown) {
        sdkInterLoaded_ = false;
        if (onShown)
            onShown();
    }
    return shown;
}

void AdKit::SdkLoadRewarded(const std::string& /*unitId*/) {
    sdkRewardLoaded_ = promoted_ && promoted_().has_value();
}

// When one of these checks returns false, closed is not called. After a presented video it hears
// either outcome, while sdkRewarded is raised before it and only for a watched one.
bool AdKit::SdkShowRewarded(std::function<void(bool watched)> closed) {
    if (!sdkRewardLoaded_ || !presenter_ || presenter_->Presenting() || !promoted_)
        return false;
    const std::optional<PromotedGame> game = promoted_();
    if (!game)
        return false;
    const bool shown = presenter_->Present(AdKind::Rewarded, OwnAd::AdNetworkName(AdNetwork::Beacon), *game,
                                           [this, closed = std::move(closed)](bool watched) {
                                               if (watched)
                                                   sdkRewarded.Raise();
                                               if (closed)
                                                   closed(watched);
                                           });
    if (shown) {
        sdkRewardLoaded_ = false;
        if (onShown)
            onShown();
    }
    return shown;
}

}  // namespace Zanth::Ads
