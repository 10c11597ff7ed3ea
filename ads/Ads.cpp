/*
 * Wires the ad layer into a scene: the service with its kit and game list, the strip and overlay
 * that draw ads, then the displayer and the SDK manager. The kit asks for a game through a
 * callback that peeks at the list, and its shown event advances the list. The generator is seeded
 * before any of these objects exist, and the service is published to the context last, once both
 * managers are set on it.
 */
#include "ads/Ads.h"

#include "ads/AdDisplayer.h"
#include "ads/AdOverlay.h"
#include "ads/AdUtilites.h"
#include "ads/AdsManager.h"
#include "ads/AdsService.h"
#include "ads/AdsSettings.h"
#include "ads/BannerStrip.h"
#include "ads/BestGifCache.h"
#include "ads/OwnAdNetCfg.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Network.h"
#include "match/GameManager.h"
#include "net/ServiceEndpoints.h"

namespace Ads {
namespace {

// The device reaches the ad service: a network, or the service embedded on this machine.
bool DeviceReachesService() {
    const std::string& service = ServiceEndpoints::Current().service;
    // Searching backwards from position 0 can match only at the start, so these are prefix tests.
    // A loopback address under https does not match and needs a network like any other host.
    const bool loopback = service.rfind("http://127.", 0) == 0 || service.rfind("http://localhost", 0) == 0 ||
                          service.rfind("http://[::1]", 0) == 0;
    return engine::Network::Reachability() || loopback;
}

// The promoted games whose banners are decoded, in decoding order, named as the game list names them.
std::vector<Zanth::Ads::PromotedGame> DecodedGames() {
    const Zanth::BestGifCache& cache = Zanth::BestGifCache::Instance();
    const auto& list = Zanth::OwnAd::OwnAdNetCfg::Instance().ownAdCfg;
    std::vector<Zanth::Ads::PromotedGame> games;
    if (!list)
        return games;
    for (int i = 0; i < cache.GetCacheCount(); ++i) {
        const std::string url = cache.GetUrlAt(static_cast<std::size_t>(i));
        // Joins cache and list by banner address. The first entry with that address wins, so two
        // entries sharing one banner yield one game, and a decoded banner without an entry is left
        // out.
        for (const Zanth::OwnAd::OwnAdCfg& entry : *list) {
            if (entry.gifLink == url) {
                games.push_back({entry.appName, entry.title, url});
                break;
            }
        }
    }
    return games;
}

}  // namespace

void Build(engine::Scene& scene, GameManager& gameManager) {
    GameContext& context = gameManager.context();
    const AdsSettings settings = AdsSettings::Load();
    // Seeded here, at a fixed point of the build, so a seeded run repeats its ads too.
    Zanth::AdUtilites::Seed(static_cast<std::uint64_t>(engine::Random::NextUInt()) << 32 |
                            engine::Random::NextUInt());

    auto& service = scene.CreateObject("Ads").AddComponent<AdsService>();
    service.kit = std::make_unique<Zanth::Ads::AdKit>();
    service.games = std::make_unique<Zanth::Ads::PromotedGames>(DecodedGames);
    Zanth::Ads::PromotedGames* games = service.games.get();
    // Both callbacks hold a raw pointer into the list the service owns; replacing `service.games`
    // later would leave them dangling.
    service.kit->SetPromotedGameSource([games] { return games->Peek(); });
    service.kit->onShown = [games] { games->Advance(); };

    Zanth::Ads::BannerStrip& strip = Zanth::Ads::BannerStrip::Build(scene, context, settings);
    Zanth::Ads::AdOverlay& overlay = Zanth::Ads::AdOverlay::Build(scene, context, settings);
    overlay.banner = &strip;
    service.kit->SetPresenter(&overlay);

    const engine::WeakRef<GameManager> gm = &gameManager;
    // Held weakly, so the test answers false once the match manager is gone.
    auto connected = [gm] {
        const GameManager* g = gm.Get();
        return g && g->CheckInternetConnection();
    };

    // Set up before it wakes: its start-up reads the connection test.
    engine::GameObject& displayerObject = scene.CreateObject("AdDisplayer");
    displayerObject.SetActive(false);
    auto& displayer = displayerObject.AddComponent<Zanth::AdDisplayer>();
    displayer.context = &context;
    // The two managers test differently: this one also accepts a service on this machine without a
    // network, while the SDK manager asks the match manager.
    displayer.connectionTest = DeviceReachesService;
    displayer.bannerAdPosition = settings.bannerAdPosition;
    displayer.isShowBannerOnAppStartUp = settings.isShowBannerOnAppStartUp;
    displayer.showInterstitialDelay = settings.showInterstitialDelay;
    displayer.isTestAd = settings.isTestAd;
    displayerObject.SetActive(true);

    // Can be filled in while active, unlike the displayer: its Awake only claims the static
    // instance, and its start-up waits for the controller's event below.
    auto& manager = scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    manager.context = &context;
    manager.connectionTest = connected;
    manager.sdkInterstitialAndroidAdUnitID = settings.sdkInterstitialAndroidAdUnitID;
    manager.sdkRewardedVideoAndroidAdUnitID = settings.sdkRewardedVideoAndroidAdUnitID;
    const engine::WeakRef<AdsManager> managerRef = &manager;
    context.events.controllerStarted.Subscribe(manager, [managerRef] {
        if (AdsManager* m = managerRef.Get())
            m->Initialize();
    });

    service.displayer = &displayer;
    service.manager = &manager;
    context.services.ads.Set(service, &service);
}

}  // namespace Ads
