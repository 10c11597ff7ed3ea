// The menu's cross-promotion widget built as the game builds it (shipped scene data and texts),
// against a loopback game-list service and file host.

#include "ads/OwnAdShow.h"

#include "OwnAdFixture.h"
#include "ads/InstalledApps.h"
#include "ads/ItemForOwnAd.h"
#include "ads/OtherGifTarget.h"
#include "ads/OwnAdNetCfg.h"
#include "ads/OwnAds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Base64.h"
#include "engine/platform/LinkOpener.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/ServiceEndpoints.h"
#include "shell/AppInfo.h"
#include "support/TestContext.h"

#include <gtest/gtest.h>

namespace {

using Zanth::GIFPlay;
using Zanth::OwnAd::OwnAdCfg;
using Zanth::OwnAd::OwnAdShow;

// The store address expected in front of a package id, written out here so that a change in the
// configured link shows up as a failure.
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=";

// Builds the complete widget through BuildOwnAds, with the game list and banners coming from the
// loopback server. Links are captured in `opened` and do not reach a browser. Tests either let the
// list arrive from the service or write m_cfg directly when they need a particular game without a
// fetch.
class OwnAdShowTest : public testsupport::OwnAdFixture {
  protected:
    void SetUp() override {
        OwnAdFixture::SetUp();
        savedService = ServiceEndpoints::Current().service;
        ServiceEndpoints::Current().service = server.Url();
        Zanth::OwnAd::OwnAdNetCfg::ResetForTests();
        OwnAdShow::ResetClassStateForTests();
        // With no folders to search, no game counts as installed, so the machine running the test
        // cannot change which games are listed.
        Zanth::OwnAd::InstalledApps::SetFoldersForTests(std::vector<std::filesystem::path>{});
        AppInfo::ResetForTests();
        // The replacement records the address it is given. Since LinkOpener applies its own checks
        // first, an address it refuses does not show up in `opened`.
        engine::LinkOpener::SetOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it is removed before the fixture goes away.
        engine::LinkOpener::SetOpenerForTests({});
        AppInfo::ResetForTests();
        ServiceEndpoints::Current().service = savedService;
        Zanth::OwnAd::OwnAdNetCfg::ResetForTests();
        Zanth::OwnAd::InstalledApps::ResetForTests();
        OwnAdShow::ResetClassStateForTests();
        OwnAdFixture::TearDown();
    }
    OwnAdShow& Build() { return BuildOwnAds(*scene, game.context); }

    testsupport::TestContext game;
    std::string savedService;
    std::vector<std::string> opened;
};

TEST_F(OwnAdShowTest, BannersCycleWithTheirGamesNamesAndOnlyDrawInTheMenu) {
    files = {{"p.gif", testsupport::BannerGif(2)},
             {"l.gif", testsupport::BannerGif(3)},
             {"c.gif", testsupport::BannerGif(4)}};
    listBody = "[" + testsupport::GameJson("Pebble", "com.maker.pebble", FileUrl("p.gif")) + "," +
               testsupport::GameJson("Lantern", "com.maker.lantern", FileUrl("l.gif")) + "," +
               testsupport::GameJson("Comet", "com.maker.comet", FileUrl("c.gif")) + "]";
    OwnAdShow& show = Build();
    RunUntil([] { return GIFPlay::IsHadLoadComplete; });
    RunIdle();
    ASSERT_EQ(Zanth::BestGifCache::Instance().GetCacheCount(), 3);
    EXPECT_TRUE(show.IsDrawn());

    // The name above the banner always belongs to the banner showing; the three follow in turn.
    std::vector<std::string> names;
    // 400 steps are 8 seconds of play. The name is compared with the current banner after every
    // step, so a title that lags even one frame behind fails; `names` gains an entry only when the
    // text changes.
    for (int i = 0; i < 400; ++i) {
        Step(1, 0.02);
        ASSERT_TRUE(show.curGifCfg);
        EXPECT_EQ(show.curGifCfg->gifLink, GIFPlay::curPlayGifUrl);
        EXPECT_EQ(show.txtGameName->text, show.curGifCfg->appName);
        if (names.empty() || names.back() != show.txtGameName->text)
            names.push_back(show.txtGameName->text);
    }
    // The loop below reads names[i - 1] starting at size - 6, so seven entries are needed for six
    // changes, two full rounds of three games.
    ASSERT_GE(names.size(), 7u);
    const std::vector<std::string> order{"Pebble", "Lantern", "Comet"};
    for (std::size_t i = names.size() - 6; i < names.size(); ++i) {
        const auto at = std::find(order.begin(), order.end(), names[i - 1]) - order.begin();
        // The modulo closes the circle: after "Comet" at position 2 comes (2 + 1) % 3 = 0,
        // "Pebble".
        EXPECT_EQ(names[i], order[static_cast<std::size_t>((at + 1) % 3)]) << "change " << i;
    }

    show.ClickToShowGifLink();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], kStore + show.curGifCfg->packageName);

    // Two conditions decide the drawing: the panel request made here and the game state raised
    // below. Each is switched off and on again while the other allows drawing, so each is seen to
    // hide the widget on its own.
    game.context.services.ownAd->SetOwnADState(false);
    EXPECT_FALSE(show.IsDrawn()) << "a panel over the menu asked it away";
    game.context.services.ownAd->SetOwnADState(true);
    EXPECT_TRUE(show.IsDrawn());
    game.context.events.stateChanged.Raise(StateChangeEvent{GameState::Game});
    EXPECT_FALSE(show.IsDrawn()) << "never in a match";
    game.context.events.stateChanged.Raise(StateChangeEvent{GameState::Menu});
    EXPECT_TRUE(show.IsDrawn());
}

// Store pages are built from the server's package id: only a well-formed id reaches the link opener,
// which still refuses anything but https on an allowed host.
TEST_F(OwnAdShowTest, OnlyValidPackageIdsOpenAStorePage) {
    OwnAdShow& show = Build();
    // The default list answer is empty; letting it arrive first keeps it from replacing the m_cfg
    // set below.
    RunIdle();
    show.m_cfg = {OwnAdCfg{}};
    struct Case {
        std::string package;
        bool opens;
        // Number of error lines expected: an empty id is silently ignored, while a malformed one
        // is reported once.
        int errors;
    };
    // Besides path parts, the ids cover an added query parameter, a missing dot, a leading dot and
    // an empty part between dots.
    const Case cases[] = {
        {"com.maker.pebble", true, 0},  {"", false, 0},
        {"../../etc/passwd", false, 1}, {"com.a.b&referrer=x", false, 1},
        {"com.a.b/../x", false, 1},     {"nodots", false, 1},
        {".com.a", false, 1},           {"com..a", false, 1},
    };
    for (const Case& c : cases) {
        opened.clear();
        // A new capture for each case keeps the errors of earlier ids out of the count.
        engine::LogCapture log;
        OwnAdCfg cfg;
        cfg.packageName = c.package;
        show.OpenMoreGameLink(cfg);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.package;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), c.errors) << c.package;
    }

    // A changed copy of the settings is installed with a valid package id, so the plain http
    // scheme is the only reason left to refuse. TearDown resets AppInfo afterwards.
    AppInfo info = AppInfo::Instance();
    info.PLAYSTORE_MORE_GAME_LINK = "http://play.google.com/store/apps/details?id=";
    AppInfo::SetInstance(info);
    opened.clear();
    OwnAdCfg cfg;
    cfg.packageName = "com.maker.pebble";
    show.OpenMoreGameLink(cfg);
    EXPECT_TRUE(opened.empty()) << "plain http never reaches the browser";
}

TEST_F(OwnAdShowTest, AnEmptyListMeansNoWidgetForTheRun) {
    listBody = "[]";
    OwnAdShow& show = Build();
    RunIdle();
    // Three seconds of frames give a retry time to happen; the single request counted below is the
    // list itself.
    StepSeconds(3.0, 0.02);
    EXPECT_FALSE(show.IsDrawn());
    EXPECT_EQ(server.requests.load(), 1);
}

TEST_F(OwnAdShowTest, TheGameListShowsOnlyRowsWhoseIconArrived) {
    const auto png = engine::Base64::Decode(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    files = {{"i.png", *png}};
    // The first game has an icon but no package id, the second an id but no icon, so one answer
    // covers both the hidden row and the click that opens nothing.
    listBody = "[" + testsupport::GameJson("WithIcon", "", "", FileUrl("i.png")) + "," +
               testsupport::GameJson("NoIcon", "com.maker.b", "") + "]";
    OwnAdShow& show = Build();
    // The mode is switched before any frame is run here, so the list is shown as rows and not as a
    // banner.
    show.moreGameAdType = Zanth::OwnAd::MoreGameAdType::GameList;
    RunIdle();
    Step(2, 0.02);
    // Handling the list can start further requests for icons, so a second idle wait is needed
    // before the rows are checked.
    RunIdle();
    ASSERT_EQ(show.allAd.size(), 2u);
    // A row is created for both games, and the one without an icon is switched off instead of
    // being left out, which keeps rows and games at the same index.
    EXPECT_TRUE(show.allAd[0]->gameObject().activeSelf());
    EXPECT_FALSE(show.allAd[1]->gameObject().activeSelf());
    EXPECT_EQ(show.allAd[0]->txtName->text, "[WithIcon]");
    EXPECT_TRUE(show.title->activeSelf());
    EXPECT_FALSE(show.bestGifObj->gameObject().activeSelf());

    show.allAd[0]->btnClick->onClick.Raise();
    EXPECT_TRUE(opened.empty()) << "a game without a package id opens nothing";
}

TEST_F(OwnAdShowTest, TheSecondSpotCarriesTheBannersGameAndOpensItsPage) {
    // The second spot must exist before Build, which is expected to find it in the scene and link
    // it as otherGifTarget.
    engine::GameObject& spotObject = scene->CreateObject("otherGif");
    auto& spot = spotObject.AddComponent<Zanth::OwnAd::OtherGifTarget>();
    engine::RectTransform& titleRect = engine::RectTransform::Create(*scene, "title", &spotObject);
    engine::RectTransform& nameRect = engine::RectTransform::Create(*scene, "name", &spotObject);
    spot.txtTitle = &titleRect.gameObject().AddComponent<engine::Text>();
    spot.txtGameName = &nameRect.gameObject().AddComponent<engine::Text>();
    OwnAdShow& show = Build();
    RunIdle();
    ASSERT_EQ(show.otherGifTarget.Get(), &spot);
    // The test adds no CanvasGroup itself; the widget or the spot has to provide it, and this line
    // relies on that.
    EXPECT_EQ(spotObject.GetComponent<engine::CanvasGroup>()->alpha, 0.0f)
        << "transparent until a banner shows";

    show.m_isPlaySelfGIF = true;
    OwnAdCfg cfg;
    cfg.appName = "Pebble";
    cfg.title = "Skip stones";
    cfg.packageName = "com.maker.pebble";
    cfg.gifLink = "http://h/p.gif";
    // RefreshGifTitl finds the game by comparing the banner's address with gifLink in m_cfg, so
    // the list is filled by hand with one matching entry.
    show.m_cfg = {cfg};
    show.RefreshGifTitl(cfg.gifLink);
    EXPECT_EQ(spot.txtGameName->text, "Pebble");
    EXPECT_EQ(spot.txtTitle->text, "Skip stones");
    EXPECT_EQ(spotObject.GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    // PlayNow takes no game, so the opened page shows that the spot kept the one passed on by
    // RefreshGifTitl.
    spot.PlayNow();
    EXPECT_EQ(opened, std::vector<std::string>{std::string(kStore) + "com.maker.pebble"});

    engine::LogCapture log;
    // An address that belongs to no listed game is reported in the log.
    show.RefreshGifTitl("http://h/unknown.gif");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OwnAdCfg can not find at m_cfg"));
}

}  // namespace
