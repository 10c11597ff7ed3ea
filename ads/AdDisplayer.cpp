/*
 * Turns the loaded ad configuration into switches, counters and placement lists, then answers ad
 * requests by picking a network and asking the kit to show it. Init loads the configuration and
 * ApplyConfig spreads it over the class-wide state and the kit. The weighted requests draw
 * networks until one shows or none is left; the others use the kit's default network or the check
 * list. A rewarded request subscribes to the kit's completed and skipped events, which lead to
 * OnCompleted or OnSkipped and run the callback stored beforehand. Switches, the interstitial
 * count and the callbacks are static, so they outlive a displayer.
 */
#include "ads/AdDisplayer.h"

#include "ads/AdPolyCfg.h"
#include "ads/AdUtilites.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Network.h"
#include "engine/ui/ScreenStack.h"
#include "net/CustomAnalytics.h"
#include "shell/Singleton.h"
#include "shell/WholeGameCtrl.h"

namespace Zanth {

using OwnAd::AdNetwork;
using OwnAd::Flow;

AdDisplayer* AdDisplayer::Instance = nullptr;
bool AdDisplayer::adState = true;
bool AdDisplayer::interAdEnable = true;
bool AdDisplayer::showInterstitialAd = true;
int AdDisplayer::gamesPerInterstitial = 3;
int AdDisplayer::gameCount = 0;
bool AdDisplayer::rewardAdEnable = true;
int AdDisplayer::RebornCount = 1;
AdNetwork AdDisplayer::BannerAdNetwork = AdNetwork::None;
AdNetwork AdDisplayer::InterstitialAdNetwork = AdNetwork::None;
AdNetwork AdDisplayer::rewardedAdNetwork = AdNetwork::None;
AdNetwork AdDisplayer::bannerNet = AdNetwork::None;
AdDisplayer::PlacementMap AdDisplayer::bann_Coustom;
AdDisplayer::PlacementMap AdDisplayer::int_Coustom;
AdDisplayer::PlacementMap AdDisplayer::reward_Coustom;

namespace {

Ads::AdKit* Kit() {
    return Ads::AdKit::Instance();
}

const OwnAd::DPPolymer* Config() {
    return OwnAd::AdPolyCfg::Instance().Current();
}

}  // namespace

// A function-local static is built on first use, and the returned reference lets the setters,
// OnCompleted, OnSkipped and ResetClassState replace the callback in place.
AdDisplayer::Callback& AdDisplayer::completeRewardedAdToRecoverLostGame() {
    static Callback callback;
    return callback;
}
AdDisplayer::Callback& AdDisplayer::completeRewardedAdToEarnReward() {
    static Callback callback;
    return callback;
}
AdDisplayer::Callback& AdDisplayer::skipRewardedAd() {
    static Callback callback;
    return callback;
}

// Resets static state alone: a live displayer keeps its own fields, such as isPlaying and its kit
// subscriptions.
void AdDisplayer::ResetClassState() {
    Instance = nullptr;
    adState = true;
    interAdEnable = true;
    showInterstitialAd = true;
    gamesPerInterstitial = 3;
    gameCount = 0;
    rewardAdEnable = true;
    RebornCount = 1;
    BannerAdNetwork = InterstitialAdNetwork = rewardedAdNetwork = bannerNet = AdNetwork::None;
    bann_Coustom.clear();
    int_Coustom.clear();
    reward_Coustom.clear();
    completeRewardedAdToRecoverLostGame() = nullptr;
    completeRewardedAdToEarnReward() = nullptr;
    skipRewardedAd() = nullptr;
}

void AdDisplayer::Send(const std::string& event, const std::string& label) {
    Singleton<CustomAnalytics>::Instance().Event(event, label);
}

bool AdDisplayer::Reachable() const {
    return connectionTest ? connectionTest() : engine::Network::Reachability();
}

void AdDisplayer::Awake() {
    const bool reachable = Reachable();
    if (Instance && Instance != this) {
        // A later displayer only asks the live one for a fresh configuration pass.
        AdDisplayer* live = Instance;
        live->Invoke("Init", 2.0f, [live] { live->Init(); });
        scene().Destroy(gameObject());
        return;
    }
    // Reached by the first displayer, or by one that wakes after OnDestroy cleared Instance.
    // Without a network its object is switched off.
    Instance = this;
    if (!reachable)
        gameObject().SetActive(false);
}

void AdDisplayer::Start() {
    Init();
    // Sampled here; in this class it only chooses the wording of the failed reward event.
    isNetWorkAvailabe = Reachable();
}

void AdDisplayer::OnDestroy() {
    UnsubscribeKit();
    if (context && context->screens)
        context->screens->Remove(*this);
    // A duplicate destroyed by Awake also comes through here and must leave the live displayer's
    // pointer alone.
    if (Instance == this)
        Instance = nullptr;
}

void AdDisplayer::Init() {
    // The load may finish after this displayer is gone, so the callback holds a weak reference and
    // then does nothing.
    const engine::WeakRef<AdDisplayer> self = this;
    OwnAd::AdPolyCfg::Instance().LoadDpPoly([self] {
        if (AdDisplayer* d = self.Get())
            d->ApplyConfig(Config());
    });
}

// A null configuration leaves the present state as it is, and a missing section keeps that
// section's earlier values. The order at the end matters: the kit must know the named networks
// before the loading mode starts preloads and before a banner is requested, since it refuses
// networks that are not named.
void AdDisplayer::ApplyConfig(const OwnAd::DPPolymer* cfg) {
    if (!cfg)
        return;
    adState = cfg->enable;
    if (!adState)
        return;
    const int days = WholeGameCtrl::totalLoginDay();
    if (cfg->interConfig) {
        interAdEnable = showInterstitialAd = cfg->interConfig->enable;
        gamesPerInterstitial = OwnAd::FrequencyLookup(&cfg->interConfig->frequency, days);
    }
    if (cfg->rebornConfig) {
        rewardAdEnable = cfg->rebornConfig->enable;
        RebornCount = OwnAd::FrequencyLookup(&cfg->rebornConfig->frequency, days);
    }
    SetCoustomAdPanceId(*cfg);
    if (Ads::AdKit* kit = Kit())
        kit->SetAutomaticLoadingMode(cfg->AutoAdLoadingMode_enum());
    ShowWeightBanner();
}

// Groups each section's flow by network and passes the result to the kit. A flow of Beacon "a",
// Jade "b", Beacon "c" adds "a" and "c" under Beacon and "b" under Jade, and names both networks.
void AdDisplayer::SetCoustomAdPanceId(const OwnAd::DPPolymer& cfg) {
    auto fill = [](const OwnAd::AdConfig* config, bool needsFlows, PlacementMap& map, Ads::AdKind kind) {
        // Built afresh on each pass, so a network dropped from the flow, or a whole disabled
        // section, is no longer named and the kit clears its slots.
        std::set<AdNetwork> named;
        if (config && config->enable && (!needsFlows || !config->flow.empty())) {
            for (const Flow& f : config->flow) {
                map[f.adNet()].push_back(f.key);
                named.insert(f.adNet());
            }
        }
        if (Ads::AdKit* kit = Kit()) {
            kit->SetNamedNetworks(kind, named);
            // These two are the networks whose kit clients rotate through placement ids; for the
            // others the flow's own key is used as the placement.
            for (AdNetwork net : {AdNetwork::Beacon, AdNetwork::Jade}) {
                if (auto it = map.find(net); it != map.end())
                    kit->Client(net, kind).OfferIds(it->second);
            }
        }
    };
    fill(cfg.bannerConfig ? &*cfg.bannerConfig : nullptr, false, bann_Coustom, Ads::AdKind::Banner);
    fill(cfg.interConfig ? &*cfg.interConfig : nullptr, true, int_Coustom, Ads::AdKind::Interstitial);
    fill(cfg.rebornConfig ? &*cfg.rebornConfig : nullptr, false, reward_Coustom, Ads::AdKind::Rewarded);
}

// --- Banner -------------------------------------------------------------------------------------

void AdDisplayer::HideBanner() {
    // The kit hides a banner only when the network given is the one showing, so the last picked
    // network is passed, or the kit's default when none has been picked.
    if (Ads::AdKit* kit = Kit())
        kit->HideBanner(bannerNet == AdNetwork::None ? kit->DefaultBannerNetwork() : bannerNet);
}

// Picks the banner network by weight, then polls the kit until the banner shows. Ads off or a
// disabled banner section hides the current banner; a missing or empty flow only reports a failure
// and forgets the picked network.
void AdDisplayer::ShowWeightBanner() {
    if (!adState) {
        HideBanner();
        return;
    }
    const OwnAd::DPPolymer* cfg = Config();
    if (!cfg || !cfg->bannerConfig || cfg->bannerConfig->flow.empty()) {
        bannerNet = AdNetwork::None;
        Send("Weight_Banner_Result", "播放失败");
        return;
    }
    if (!cfg->bannerConfig->enable) {
        HideBanner();
        return;
    }
    const std::vector<Flow>& flows = cfg->bannerConfig->flow;
    // The draw needs a non-empty list, which the check above ensures.
    const Flow& pick = flows[static_cast<std::size_t>(AdUtilites::GetIdxByWeigthForList(flows))];
    // Must come before bannerNet changes, because HideBanner uses it to find the banner now on
    // screen.
    HideBanner();
    bannerNet = pick.adNet();
    const std::string name = OwnAd::AdNetworkName(bannerNet);
    Send("Weight_Banner_Result", name + " - " + "0");
    if (isShowBannerOnAppStartUp) {
        const int position = bannerAdPosition;
        const AdNetwork net = bannerNet;
        // Drops the poll of an earlier pass, so that two picks never compete for the banner.
        CancelInvoke("ShowBanner");
        // Tries after 3 seconds and then every 2, so at 3, 5, 7 and so on, until the kit accepts.
        // Network and position are captured by value: later changes to the fields do not affect a
        // poll already running.
        InvokeRepeating("ShowBanner", 3.0f, 2.0f, [this, name, net, position] {
            engine::Log::Info("{} banner 等待初始化", name);
            Ads::AdKit* kit = Kit();
            if (kit && kit->ShowBanner(net, position)) {
                engine::Log::Info("{} banner 重复等待初始化Check 完成", name);
                bannerCanShow = true;
                CancelInvoke("ShowBanner");
            }
        });
    }
    if (Instance)
        Instance->isHadBannerInit = true;
}

// Before a banner network has been picked, a true only records the wish; after that it shows the
// banner at once on the picked network.
void AdDisplayer::SetBannerCanShow(bool show) {
    bannerCanShow = show;
    if (!show) {
        HideBanner();
        return;
    }
    if (!isHadBannerInit)
        return;
    if (Ads::AdKit* kit = Kit())
        kit->ShowBanner(bannerNet, bannerAdPosition);
}

// --- Interstitials ------------------------------------------------------------------------------

bool AdDisplayer::ShowWeightInterstitialAd(bool isTotalCount) {
    if (!adState || !interAdEnable || !showInterstitialAd)
        return false;
    // An uncounted request goes straight to the attempt and leaves gameCount untouched.
    if (!isTotalCount)
        return TryShowWeightInterstitial();
    ++gameCount;
    // With gamesPerInterstitial at 3, calls 1 and 2 return false and call 3 tries. If that fails
    // the count stays at 3, so call 4 tries again at once instead of waiting for another three.
    if (gameCount < gamesPerInterstitial)
        return false;
    if (!TryShowWeightInterstitial())
        return false;
    gameCount = 0;
    return true;
}

// Draws networks by weight and removes each one that fails, so a network entry is tried at most
// once per request and a low weight still gets its turn when the heavier ones have nothing.
bool AdDisplayer::TryShowWeightInterstitial() {
    const OwnAd::DPPolymer* cfg = Config();
    if (!adState || !cfg || !cfg->interConfig || !cfg->interConfig->enable)
        return false;
    Ads::AdKit* kit = Kit();
    if (const std::vector<Flow>* firsts = cfg->interConfig->PlatformFirstPlc(); firsts && kit) {
        // A copy, because failed entries are erased and the configuration's own list has to stay
        // whole for the next request.
        std::vector<Flow> flows = *firsts;
        while (!flows.empty()) {
            const auto idx = static_cast<std::size_t>(AdUtilites::GetIdxByWeigthForList(flows));
            const Flow pick = flows[idx];
            const AdNetwork net = pick.adNet();
            const bool clientIds = net == AdNetwork::Beacon || net == AdNetwork::Jade;
            // Read before the show, since closing an ad returns the client to its first id and the
            // event should name the one used.
            const std::string placement =
                clientIds
                    ? kit->Client(net, Ads::AdKind::Interstitial).CurrentId(Ads::AdKit::kEditorPlacement)
                    : pick.key;
            if (kit->IsInterstitialReady(net) && kit->ShowInterstitial(net)) {
                Send("Weight_Inter_Result",
                     OwnAd::AdNetworkName(net) + " - " + std::to_string(checkCount_int));
                Send("AD_Inter", placement);
                checkCount_int = 0;
                return true;
            }
            // Counts failed tries until an ad shows, also across requests. If the first pick fails
            // and the second shows, the event label ends in " - 1".
            ++checkCount_int;
            flows.erase(flows.begin() + static_cast<std::ptrdiff_t>(idx));
        }
    }
    // Also reached when the configuration has no list for the platform or there is no kit.
    Send("Weight_Inter_Result", "~播放失败~");
    return false;
}

// The kit is looked up when the delay ends, not now. For the callers, true therefore means the ad
// was scheduled.
void AdDisplayer::ShowInterstitialLater(AdNetwork net) {
    Invoke("ShowInterstitial", showInterstitialDelay, [net] {
        if (Ads::AdKit* kit = Kit())
            kit->ShowInterstitial(net);
    });
}

bool AdDisplayer::ShowInterstitialAd() {
    if (!adState || !interAdEnable || !showInterstitialAd)
        return false;
    ++gameCount;
    if (gameCount < gamesPerInterstitial)
        return false;
    Ads::AdKit* kit = Kit();
    // A missing ad returns before the count is cleared, so the next counted call tries again.
    if (!kit || !kit->IsInterstitialReady(kit->DefaultInterstitialNetwork()))
        return false;
    ShowInterstitialLater(kit->DefaultInterstitialNetwork());
    gameCount = 0;
    return true;
}

bool AdDisplayer::ShowPolyInterstitialAd(bool isTotalCount) {
    if (!adState || !interAdEnable || !showInterstitialAd)
        return false;
    // The short circuit keeps uncounted requests from raising gameCount, though any ad scheduled
    // below still sets it back to 0.
    if (isTotalCount && ++gameCount < gamesPerInterstitial)
        return false;
    Ads::AdKit* kit = Kit();
    if (!kit)
        return false;
    // The order of checkList is the priority: the first ready network wins and also becomes the
    // kit's default.
    for (AdNetwork net : checkList) {
        if (kit->IsInterstitialReady(net)) {
            kit->SetDefaultInterstitialNetwork(net);
            InterstitialAdNetwork = net;
            ShowInterstitialLater(net);
            gameCount = 0;
            return true;
        }
    }
    return false;
}

// --- Rewarded videos ----------------------------------------------------------------------------

bool AdDisplayer::CanShowWeightRewardAD() {
    if (!adState || !rewardAdEnable)
        return false;
    if (isTestAd)
        return true;
    const OwnAd::DPPolymer* cfg = Config();
    Ads::AdKit* kit = Kit();
    if (!cfg || !cfg->rebornConfig || !cfg->rebornConfig->enable || !kit)
        return false;
    const std::vector<Flow>* firsts = cfg->rebornConfig->PlatformFirstPlc();
    if (!firsts)
        return false;
    for (const Flow& f : *firsts) {
        if (kit->IsRewardedReady(f.adNet()))
            return true;
    }
    return false;
}

// Shows one rewarded video, drawing networks as the interstitials do. The placement "Reborn" leads
// to the recover callback and any other text to the earn callback, so the matching callback has to
// be stored before this call.
bool AdDisplayer::ShowWeightRewardAD(const std::string& placement) {
    if (!adState || !rewardAdEnable)
        return false;
    // One video at a time: a second subscription would replace the first one and change which
    // callback is paid.
    if (isPlaying) {
        engine::Log::Info("isAd reward playing");
        return false;
    }
    if (isTestAd) {
        RunSimulation(placement);
        return true;
    }
    const OwnAd::DPPolymer* cfg = Config();
    if (!cfg || !cfg->rebornConfig || !cfg->rebornConfig->enable)
        return false;
    Ads::AdKit* kit = Kit();
    if (const std::vector<Flow>* firsts = cfg->rebornConfig->PlatformFirstPlc(); firsts && kit) {
        std::vector<Flow> flows = *firsts;
        while (!flows.empty() && !isPlaying) {
            const auto idx = static_cast<std::size_t>(AdUtilites::GetIdxByWeigthForList(flows));
            const AdNetwork net = flows[idx].adNet();
            if (kit->IsRewardedReady(net)) {
                // Subscribed before the show, so a video that closes at once still reaches us.
                isPlaying = true;
                SubscribeKit(placement == "Reborn");
                if (kit->ShowRewarded(net)) {
                    Send("Weight_Reward_Result",
                         OwnAd::AdNetworkName(net) + " - " + std::to_string(checkCount_rew));
                    checkCount_rew = 0;
                    return true;
                }
                // The show was refused, so the flag and the subscriptions are undone before the
                // next network is drawn.
                isPlaying = false;
                UnsubscribeKit();
            }
            ++checkCount_rew;
            flows.erase(flows.begin() + static_cast<std::ptrdiff_t>(idx));
        }
    }
    Send("Weight_Reward_Result", std::string("defult - ") + (isNetWorkAvailabe ? "~播放失败~" : "没有网络"));
    return false;
}

// Ties the next video's outcome to one of the two completion callbacks; revive is captured, so the
// choice is fixed at this point.
void AdDisplayer::SubscribeKit(bool revive) {
    Ads::AdKit* kit = Kit();
    if (!kit)
        return;
    // Removes handlers left from an earlier request, otherwise one completed video would be
    // answered twice.
    UnsubscribeKit();
    subscribedRevive_ = revive;
    const engine::WeakRef<AdDisplayer> self = this;
    completeToken_ = kit->rewardedCompleted.Subscribe([self, revive](AdNetwork, const std::string&) {
        if (AdDisplayer* d = self.Get())
            d->OnCompleted(revive);
    });
    skipToken_ = kit->rewardedSkipped.Subscribe([self](AdNetwork, const std::string&) {
        if (AdDisplayer* d = self.Get())
            d->OnSkipped();
    });
}

void AdDisplayer::UnsubscribeKit() {
    Ads::AdKit* kit = Kit();
    if (kit && completeToken_)
        kit->rewardedCompleted.Unsubscribe(completeToken_);
    if (kit && skipToken_)
        kit->rewardedSkipped.Unsubscribe(skipToken_);
    // Zero stands for no subscription, so a repeated call does nothing.
    completeToken_ = skipToken_ = 0;
}

// The flag and subscriptions are released first, because ShowWeightRewardAD refuses while
// isPlaying is set and the callback may ask for the next video. Only the callback chosen by revive
// is consumed; the other completion callback stays stored.
void AdDisplayer::OnCompleted(bool revive) {
    isPlaying = false;
    UnsubscribeKit();
    Callback& stored = revive ? completeRewardedAdToRecoverLostGame() : completeRewardedAdToEarnReward();
    // Cleared before it runs, with the skip armed for this video: one answer per video, and a callback
    // that starts the next video sets its own.
    Callback run = std::move(stored);
    stored = nullptr;
    skipRewardedAd() = nullptr;
    if (run)
        run();
}

// A skip uses up the whole request: both completion callbacks are dropped too, so a later video
// cannot pay out a reward armed for this one.
void AdDisplayer::OnSkipped() {
    isPlaying = false;
    UnsubscribeKit();
    Callback run = std::move(skipRewardedAd());
    skipRewardedAd() = nullptr;
    completeRewardedAdToEarnReward() = nullptr;
    completeRewardedAdToRecoverLostGame() = nullptr;
    if (run)
        run();
}

// Like the other two setters, to be called before the show, as a video may close within that call.
void AdDisplayer::CompleteRewardedAdToEarnReward(Callback callback) {
    completeRewardedAdToEarnReward() = callback ? std::move(callback) : Callback([] {});
}
void AdDisplayer::CompleteRewardedAdToRecoverLostGame(Callback callback) {
    completeRewardedAdToRecoverLostGame() = callback ? std::move(callback) : Callback([] {});
}
void AdDisplayer::SkipRewardedAd(Callback callback) {
    skipRewardedAd() = callback ? std::move(callback) : Callback([] {});
}

namespace {

engine::Routine SimulatedVideo(AdDisplayer& displayer, bool revive, std::function<void(bool)> finish) {
    // Waits in real time because RunSimulation has set the time scale to 0.
    co_await engine::WaitRealSeconds{1.0f};
    (void)displayer;
    finish(revive);
}

}  // namespace

// Stands in for a video: input is taken by the screen stack and game time stops for one real
// second, then the normal completion path runs. The skip callback is cleared without running.
void AdDisplayer::RunSimulation(const std::string& placement) {
    if (isHadEnter)
        return;
    isHadEnter = true;
    if (context && context->screens)
        context->screens->Push(*this, *this);
    engine::Time::SetTimeScale(0.0f);
    StartRoutine(SimulatedVideo(*this, placement == "Reborn", [this](bool revive) {
        // Time runs again before the reward callback, so whatever the callback starts is not
        // frozen.
        engine::Time::SetTimeScale(1.0f);
        OnCompleted(revive);
        if (context && context->screens)
            context->screens->Remove(*this);
        isHadEnter = false;
        engine::Log::Info("Fake IAP is Over");
    }));
}

bool AdDisplayer::CanShowRewardedAd() {
    Ads::AdKit* kit = Kit();
    return adState && rewardAdEnable && kit && kit->IsRewardedReady(kit->DefaultRewardedNetwork());
}

// Besides answering, this makes the first ready network the kit's default, which the two poly show
// methods then use.
bool AdDisplayer::CanShowPolyRewardedAd() {
    Ads::AdKit* kit = Kit();
    if (!adState || !rewardAdEnable || !kit)
        return false;
    for (AdNetwork net : checkList) {
        if (kit->IsRewardedReady(net)) {
            kit->SetDefaultRewardedNetwork(net);
            rewardedAdNetwork = net;
            return true;
        }
    }
    return false;
}

void AdDisplayer::ShowRewardedAdToRecoverLostGame() {
    if (!CanShowRewardedAd())
        return;
    engine::Log::Info("enter 03");
    SubscribeKit(true);
    engine::Log::Info("enter 04");
    // Kit() is not null here, since CanShowRewardedAd returns false without a kit. The
    // subscription comes first so that a video closing within the call is still heard.
    Kit()->ShowRewarded(Kit()->DefaultRewardedNetwork());
}

void AdDisplayer::ShowAdGetRewardedOnAd() {
    if (!CanShowRewardedAd())
        return;
    SubscribeKit(false);
    Kit()->ShowRewarded(Kit()->DefaultRewardedNetwork());
}

void AdDisplayer::ShowPolyRewardedAdToRecoverLostGame() {
    if (!CanShowPolyRewardedAd())
        return;
    SubscribeKit(true);
    // The default network is the one CanShowPolyRewardedAd has just chosen.
    Kit()->ShowRewarded(Kit()->DefaultRewardedNetwork());
}

void AdDisplayer::ShowPolyAdGetRewardedOnAd() {
    if (!CanShowPolyRewardedAd())
        return;
    SubscribeKit(false);
    Kit()->ShowRewarded(Kit()->DefaultRewardedNetwork());
}

namespace {
// Returns null for a network without placements. The pointer refers into the class-wide map:
// adding other networks leaves it valid, but ResetClassState ends it.
const std::vector<std::string>* Find(const AdDisplayer::PlacementMap& map, AdNetwork net) {
    const auto it = map.find(net);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

const std::vector<std::string>* AdDisplayer::GetBannerCoutom(AdNetwork net) {
    return Find(bann_Coustom, net);
}
const std::vector<std::string>* AdDisplayer::GetIntCoutom(AdNetwork net) {
    return Find(int_Coustom, net);
}
const std::vector<std::string>* AdDisplayer::GetReWardCoutom(AdNetwork net) {
    return Find(reward_Coustom, net);
}

}  // namespace Zanth
