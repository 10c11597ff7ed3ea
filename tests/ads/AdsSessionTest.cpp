// The ad layer inside the program's own session over the shipped assets and the embedded service:
// the banner strip in the menu, interstitial overlays at the configured pace of free-for-all wins,
// and the sign-in double that pays only for a video watched to the end.

#include "ads/AdDisplayer.h"
#include "ads/AdOverlay.h"
#include "ads/AdPolyCfg.h"
#include "ads/AdsManager.h"
#include "ads/BestGifCache.h"
#include "ads/GIFPlay.h"
#include "ads/OwnAdNetCfg.h"
#include "app/SessionFixture.h"
#include "common/GameContext.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "hud/InGameUIManager.h"
#include "hud/PlayerStatisticPanel.h"
#include "menu/AudioController.h"
#include "menu/MenuUIManager.h"
#include "net/ServiceEndpoints.h"
#include "profile/TimeSpanManager.h"
#include "progression/Daily7Sign.h"
#include "progression/Daily7SignManager.h"
#include "progression/FreeCoinItem.h"
#include "progression/FreeCoinPanel.h"
#include "progression/RewardUIController.h"
#include "service/Service.h"
#include "support/TempFolder.h"

#include <chrono>
#include <thread>

namespace {

using Zanth::Ads::AdOverlay;

class AdsSessionTest : public testsupport::SessionFixture {
  protected:
    void SetUp() override {
        Reset();
        // The service as the game embeds it, with the studio content the repository ships.
        const std::filesystem::path content =
            std::filesystem::path(RINGBLADE_TEST_ASSETS) / ".." / "service" / "content";
        service::Config config;
        config.dbPath = (serviceFolder / "service.db").string();
        config.contentDir = content.string();
        // The files the build made for the service: the properties text and the promoted games' banners.
        config.filesDir = (std::filesystem::path(RINGBLADE_TEST_BINARY_DIR) / "service" / "files").string();
        config.rateBurst = 0;
        service_ = std::make_unique<service::Service>(config);
        const auto started = service_->Start();
        ASSERT_TRUE(started) << started.error;
        ServiceEndpoints::Current().service = service_->BaseUrl();
        ServiceEndpoints::Current().fileHost = service_->BaseUrl() + "/files";
        ServiceEndpoints::Current().probe = service_->BaseUrl() + "/";
        SessionFixture::SetUp();
        options.start.reset();  // open on the menu
        session.reset();
        Reset();
        session = std::make_unique<app::Session>(options, nullptr, glm::ivec2(1280, 720));
        // The configuration pass of the ad layer answers from the embedded service.
        RunUntil([] { return Zanth::OwnAd::AdPolyCfg::Instance().Current() != nullptr; });
        ASSERT_NE(Zanth::OwnAd::AdPolyCfg::Instance().Current(), nullptr);
        // Ads show promoted games whose banners are decoded: the menu's widget fetches and decodes them.
        // (Decodes still running for an earlier run may land in the cache too: only this run's count.)
        const std::string base = service_->BaseUrl();
        auto decodedHere = [base] {
            const Zanth::BestGifCache& cache = Zanth::BestGifCache::Instance();
            for (int i = 0; i < cache.GetCacheCount(); ++i)
                if (cache.GetUrlAt(static_cast<std::size_t>(i)).rfind(base, 0) == 0)
                    return true;
            return false;
        };
        RunUntil(decodedHere);
        ASSERT_TRUE(decodedHere());
        EXPECT_TRUE(std::filesystem::exists(data / "ownPolyCfg.json"));
    }
    void TearDown() override {
        SessionFixture::TearDown();
        // The session's audio is gone; the sound controller must not keep playing into it.
        Zanth::AudioController::ResetForTests();
        ServiceEndpoints::Current() = ServiceEndpoints{};
        service_.reset();
        Reset();
    }
    static void Reset() {
        Zanth::OwnAd::AdPolyCfg::ResetForTests();
        Zanth::OwnAd::AdPolyCfg::isHadLoad = false;
        Zanth::AdDisplayer::ResetClassState();
        Zanth::BestGifCache::ResetForTests();
        Zanth::GIFPlay::ResetClassStateForTests();
        Zanth::OwnAd::OwnAdNetCfg::ResetForTests();
        Zanth::TimeSpanManager::ResetForTests();
        Daily7SignManager::ResetForTests();
    }
    template <class F>
    void RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    AdOverlay* Overlay() { return dynamic_cast<AdOverlay*>(session->screens().Top()); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    /// The ad a click just asked for, watched to its end or closed after two seconds; false when no
    /// ad came up.
    bool WatchOrCloseShownAd(bool watch) {
        Frames(2);
        AdOverlay* overlay = Overlay();
        if (!overlay)
            return false;
        Seconds(watch ? 15.2 : 2.0);
        overlay->RequestClose();
        Frames(2);
        return true;
    }
    static int Coins() { return Zanth::UserData::Instance().SelfData().CoinCount; }

    testsupport::TempFolder serviceFolder;
    std::unique_ptr<service::Service> service_;
};

TEST_F(AdsSessionTest, EveryThirdFreeForAllWinBringsAnInterstitialOverTheMenu) {
    GameManager& gm = *session->gameManager();
    for (int win = 1; win <= 6; ++win) {
        SCOPED_TRACE(win);
        gm.SetCurrentGameState(GameState::Menu);
        gm.StartGame();
        Frames(10);
        gm.CheckTimeOut();
        Frames(3);
        AdOverlay* overlay = Overlay();
        EXPECT_EQ(overlay != nullptr, win % 3 == 0);
        if (!overlay)
            continue;
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        // Escape does not close it before its countdown; afterwards it does, and the clock runs.
        Tap(SDL_SCANCODE_ESCAPE);
        EXPECT_EQ(Overlay(), overlay);
        Seconds(5.2);
        Tap(SDL_SCANCODE_ESCAPE);
        Frames(1);
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_GT(engine::Time::TimeScale(), 0.0f);
    }
}

TEST_F(AdsSessionTest, TheSignInDoublePaysOnlyForAVideoWatchedToTheEnd) {
    MenuUIManager& menu = *MenuUIManager::instance();
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        Daily7SignManager::ResetForTests();
        Zanth::UserData::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        menu.ClickSignPanelState(true);
        Frames(60);
        Daily7Sign* panel = menu.signPanel.Get()->GetComponent<Daily7Sign>();
        ASSERT_NE(panel, nullptr);
        panel->btnSign.Get()->onClick.Raise();
        const int signed_ = Coins();
        const int amount = Daily7SignManager::Instance().LastShownAmount();
        engine::Button* twice = panel->btnDouble.Get();
        ASSERT_TRUE(twice->gameObject().activeInHierarchy());
        twice->onClick.Raise();
        AdOverlay* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(twice->gameObject().activeSelf());
        if (watch)
            Seconds(15.2);
        else
            Seconds(3.0);
        overlay->RequestClose();
        Frames(2);
        EXPECT_EQ(Overlay(), nullptr);
        EXPECT_EQ(Coins(), signed_ + (watch ? amount : 0));
        EXPECT_FALSE(twice->gameObject().activeSelf());
        EXPECT_FALSE(panel->isplaying);
        menu.ClickSignPanelState(false);
        Frames(60);
    }
}

TEST_F(AdsSessionTest, TheStatisticsPanelsVideoPaysItsCoinsOnlyWhenWatchedThrough) {
    InGameUIManager* hud = InGameUIManager::instance();
    ASSERT_NE(hud, nullptr);
    PlayerStatisticPanel* panel = hud->playerStatisticPanel.Get();
    ASSERT_NE(panel, nullptr);
    // The SDK's first video is asked for once its properties are in (the session's connection probe).
    RunUntil([] { return AdsManager::instance && AdsManager::instance->PropertiesFetched(); });
    ASSERT_TRUE(AdsManager::instance && AdsManager::instance->PropertiesFetched());
    const std::string murderer = "Rex";
    panel->Show(MatchLeftEvent{GameMode::FFA, 120, 2, 80.0f, murderer});
    Frames(2);
    // A leave pays nothing, so there is nothing a video could add a quarter of.
    EXPECT_FALSE(panel->btnAd.Get()->gameObject().activeSelf());

    const struct {
        int earned;
        bool offered;
    } offers[] = {{100, false}, {106, false}, {107, true}, {200, true}};
    for (const auto& o : offers) {
        panel->ShowAdButton(o.earned);
        EXPECT_EQ(panel->btnAd.Get()->gameObject().activeSelf(), o.offered) << o.earned;
    }
    ASSERT_EQ(panel->AdCoins(), 46);
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        const int before = Coins();
        panel->btnAd.Get()->onClick.Raise();
        ASSERT_TRUE(WatchOrCloseShownAd(watch)) << "an ad came up";
        EXPECT_EQ(Coins(), before + (watch ? 46 : 0));
        // Closed early, the offer stays; watched, it is paid and gone.
        EXPECT_EQ(panel->btnAd.Get()->gameObject().activeSelf(), !watch);
    }
    EXPECT_EQ(panel->txtCoins.Get()->text.find("46") != std::string::npos, true)
        << panel->txtCoins.Get()->text;
}

}  // namespace

namespace {

// The free-coin card with the real ad layer: a video watched to the end fills the gift box, and the
// coins arrive once, when the pop-up's Close pays them; closed early, nothing is paid.
TEST_F(AdsSessionTest, AFreeCoinVideoWatchedThroughFillsTheGiftBoxAndCloseAloneDoesThePaying) {
    RunUntil([] { return AdsManager::instance && AdsManager::instance->PropertiesFetched(); });
    ASSERT_TRUE(AdsManager::instance && AdsManager::instance->PropertiesFetched());
    FreeCoinPanel* panel = session->scene().FindObjectsOfType<FreeCoinPanel>(true).front();
    ASSERT_NE(panel, nullptr);
    for (const bool watch : {false, true}) {
        SCOPED_TRACE(watch ? "watched" : "closed early");
        panel->Show();
        Frames(30);
        FreeCoinItem* card =
            panel->gameObject().GetComponent<FreeCoinPanelContentData>()->freeCoinItem.front().Get();
        ASSERT_NE(card, nullptr);
        RunUntil([card] { return card->priceButton.Get()->interactable; });
        ASSERT_TRUE(card->priceButton.Get()->interactable) << "a video is ready";
        const int before = Coins();
        card->ClickPriceButton();
        ASSERT_TRUE(WatchOrCloseShownAd(watch)) << "an ad came up";
        EXPECT_EQ(Coins(), before) << "nothing reaches the wallet straight from the video";
        RewardUIController* popup = card->rewardPopup.Get();
        ASSERT_NE(popup, nullptr);
        if (!watch) {
            EXPECT_FALSE(popup->IsShown());
            panel->Hide();
            Frames(2);
            continue;
        }
        EXPECT_TRUE(popup->IsShown());
        // The box shakes, bursts and counts the coins up before the pop-up may close.
        for (int frame = 0; frame < 60 * 30 && popup->isRewarding; ++frame)
            Frames(1);
        EXPECT_FALSE(popup->isRewarding);
        EXPECT_EQ(Coins(), before) << "the coins wait for Close";
        EXPECT_TRUE(popup->Close());
        Frames(2);
        EXPECT_EQ(Coins(), before + card->settings.videoCoins);
        EXPECT_FALSE(popup->Close()) << "a second Close pays nothing";
        EXPECT_EQ(Coins(), before + card->settings.videoCoins);
    }
}

}  // namespace
