/*
 * Checks the SDK manager against a real overlay: it fetches its pacing text from a loopback
 * server, counts match ends towards an interstitial, and answers rewarded video requests.
 * Fetched() makes a manager and waits for its fetch to end; after that the tests step frames,
 * because an ad comes up some frames after it is asked for, and close it through the overlay.
 */
#include "ads/AdLayerFixture.h"
#include "ads/AdsManager.h"
#include "profile/UserData.h"
#include "support/LoopbackServer.h"

namespace {

class AdsManagerTest : public adstest::AdLayerFixture {
  protected:
    void SetUp() override {
        AdLayerFixture::SetUp();
        server.server.Get("/files/carvonixadproperties.txt",
                          [this](const httplib::Request& req, httplib::Response& res) {
                              targets.push_back(req.target);
                              res.status = status;
                              res.set_content(properties, "text/plain");
                          });
        server.Start();
    }
    void TearDown() override {
        server.Stop();
        AdLayerFixture::TearDown();
    }
    // The file host has to be set before Initialize, which starts the fetch. The wait ends when
    // fetching stops, whether it worked or not, so tests that need the properties check
    // PropertiesFetched themselves.
    AdsManager& Fetched() {
        AdsManager& m = Manager();
        m.fileHost = server.Url("/files");
        m.Initialize();
        RunUntil([&] { return !m.Fetching(); });
        return m;
    }

    testsupport::LoopbackServer server;
    std::vector<std::string> targets;
    // An on/off flag and the number of calls per interstitial: "1,3" means enabled, with an ad on
    // every third call.
    std::string properties = "1,3";
    int status = 200;
};

// A 404 still counts as fetched and leaves the defaults, enabled and 3, while a text that cannot
// be read as numbers keeps the same defaults but reports not fetched. The "0,2" case shows that a
// trailing line break does no harm.
TEST_F(AdsManagerTest, ThePropertiesTextSetsThePacingAndAFailedFetchKeepsTheDefaults) {
    const struct {
        int status;
        std::string text;
        bool fetched, enabled;
        int range;
    } cases[] = {
        {200, "1,4", true, true, 4},
        {200, "0,2\n", true, false, 2},
        {404, "", true, true, 3},
        {200, "yes,please", false, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.text);
        targets.clear();
        status = c.status;
        properties = c.text;
        AdsManager& m = Fetched();
        // One request per manager: a failed fetch is not repeated while the test waits.
        ASSERT_EQ(targets.size(), 1u);
        // "?t" and a cache-busting number, without an equals sign.
        EXPECT_EQ(targets[0].rfind("/files/carvonixadproperties.txt?t", 0), 0u) << targets[0];
        EXPECT_EQ(targets[0].find('='), std::string::npos);
        EXPECT_EQ(m.PropertiesFetched(), c.fetched);
        EXPECT_EQ(m.isEnabledAds, c.enabled);
        EXPECT_EQ(m.adsShowRange, c.range);
        // The manager goes before the next case makes its own, and the step lets the scene finish
        // removing it.
        scene->Destroy(m.gameObject());
        Step(1);
    }
}

TEST_F(AdsManagerTest, MatchEndsShowAnInterstitialEveryRangeCallsAndLongLivesAtOnce) {
    AdsManager& m = Fetched();
    ASSERT_TRUE(m.PropertiesFetched());
    ASSERT_EQ(m.adsShowRange, 3);
    std::vector<int> shownAt;
    for (int call = 1; call <= 7; ++call) {
        m.CheckAdProperties(false);
        // The overlay needs frames to come up, so it is looked for only after stepping.
        Step(2);
        if (overlay->Presenting()) {
            shownAt.push_back(call);
            WatchThrough();
        }
    }
    // Seven calls at a range of 3 show ads on the third and sixth, and the seventh leaves the
    // count at 1.
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6}));
    m.CheckAdProperties(true);
    Step(2);
    EXPECT_TRUE(overlay->Presenting());
    WatchThrough();
    // The count starts again from a shown ad.
    m.CheckAdProperties(false);
    Step(2);
    // Had the long life not restarted the count, the seventh call, the long life and this call
    // would add up to three and show an ad.
    EXPECT_FALSE(overlay->Presenting());
}

TEST_F(AdsManagerTest, TheSdkVideoPaysItsCoinsOnlyWhenWatchedToTheEnd) {
    AdsManager& m = Fetched();
    Zanth::UserData& profile = Zanth::UserData::Instance();
    const int before = profile.SelfData().CoinCount;
    EXPECT_TRUE(m.CheckSdkRewardedVideo());

    std::vector<bool> answers;
    m.ShowSdkRewardedVideoAds(VideoAdType::EndGame, 40, [&](bool watched) { answers.push_back(watched); });
    Step(2);
    ASSERT_TRUE(overlay->Presenting());
    // The fixture's rewarded ad lasts 3 seconds, so closing after one leaves about two unwatched
    // and the answer is false.
    StepSeconds(1.0);
    overlay->RequestClose();
    Step(2);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    EXPECT_EQ(profile.SelfData().CoinCount, before);

    m.ShowSdkRewardedVideoAds(VideoAdType::EndGame, 40, [&](bool watched) { answers.push_back(watched); });
    Step(2);
    ASSERT_TRUE(overlay->Presenting());
    WatchThrough();
    // Each request is answered exactly once, in the order asked.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(profile.SelfData().CoinCount, before + 40);
    // One chime over both videos, so the one closed early made no sound.
    EXPECT_EQ(std::count(ctx.sounds.begin(), ctx.sounds.end(), "RewardChime"), 1);
}

TEST_F(AdsManagerTest, ARequestReplacedBeforeItShowsIsAnsweredNotWatched) {
    gameReady = false;  // nothing loads, so the first request waits
    // Made while no promoted game is available, so the manager has no video in hand when the first
    // request comes.
    AdsManager& m = Fetched();
    std::vector<std::string> answers;
    m.ShowSdkRewardedVideoAds(VideoAdType::FreeCoin, 10,
                              [&](bool w) { answers.emplace_back(w ? "a+" : "a-"); });
    Step(3);
    m.ShowSdkRewardedVideoAds(VideoAdType::FreeCoin, 10,
                              [&](bool w) { answers.emplace_back(w ? "b+" : "b-"); });
    // No frame is stepped in between: the replaced request gets its answer inside the second call.
    EXPECT_EQ(answers, (std::vector<std::string>{"a-"}));
    gameReady = true;
    Step(3);
    ASSERT_TRUE(overlay->Presenting());
    WatchThrough();
    // Only the second request is paid attention to once a game is ready; the first is not answered
    // again.
    EXPECT_EQ(answers, (std::vector<std::string>{"a-", "b+"}));
}

}  // namespace
