/*
 * Checks the ad layer from its small parts up to whole ads: weighted picks, the frequency table
 * and placement rotation are tested alone, then a displayer built from a configuration text is
 * driven through its overlay and banner strip. The fixture's gameReady decides whether the
 * networks have an ad to show, and time moves only when a test steps it. One interstitial or video
 * runs at a time, so tests finish or close each ad before they ask for the next. The last test
 * reads the results back from the analytics file.
 */
#include "ads/AdClient.h"
#include "ads/AdLayerFixture.h"
#include "ads/AdUtilites.h"
#include "engine/core/Time.h"
#include "engine/ui/ScreenStack.h"
#include "net/CustomAnalytics.h"
#include "shell/Singleton.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include <climits>

namespace {

using Zanth::AdDisplayer;
using Zanth::AdUtilites;
using Zanth::OwnAd::Flow;
using Zanth::OwnAd::Frequency;

// The flows differ only in weight, so nothing else can sway a pick.
std::vector<Flow> Weights(std::initializer_list<int> weights) {
    std::vector<Flow> flows;
    for (int w : weights) {
        Flow f;
        f.key = "k";
        f.platform = "Beacon";
        f.weight = w;
        flows.push_back(f);
    }
    return flows;
}

// The fixed seed makes the draws repeatable. All-zero weights must give index 0, a negative weight
// must count as zero (-7 and 2 always pick index 1), and two INT_MAX weights must still split
// evenly although their sum does not fit an int.
TEST(AdUtilitesTest, WeightedPicksFollowTheWeightsAndSurviveHostileOnes) {
    AdUtilites::Seed(11);
    const struct {
        std::vector<Flow> flows;
        std::vector<double> share;  // expected share of each index
    } cases[] = {
        {Weights({0, 0}), {1.0, 0.0}},
        {Weights({1, 3}), {0.25, 0.75}},
        {Weights({0, 5}), {0.0, 1.0}},
        {Weights({-7, 2}), {0.0, 1.0}},
        {Weights({INT_MAX, INT_MAX}), {0.5, 0.5}},
        {Weights({}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.share));
        constexpr int kDraws = 8000;
        // At least one counter, so an empty list may answer 0 and still meet the bounds checks
        // below.
        std::vector<int> counts(std::max<std::size_t>(c.flows.size(), 1), 0);
        for (int i = 0; i < kDraws; ++i) {
            const int idx = AdUtilites::GetIdxByWeigthForList(c.flows);
            ASSERT_GE(idx, 0);
            ASSERT_LT(static_cast<std::size_t>(idx), counts.size());
            ++counts[static_cast<std::size_t>(idx)];
        }
        // For an even split over 8000 draws the standard deviation is about 0.0056, so 0.03 leaves
        // more than five of them.
        for (std::size_t i = 0; i < c.share.size(); ++i)
            EXPECT_NEAR(counts[i] / double(kDraws), c.share[i], 0.03) << "index " << i;
    }
}

// In the first table days 0 to 2 give 3, days 3 to 6 give 2, and day 7 onward gives 1. A day
// before the first threshold gives 0, as does a missing table.
TEST(FrequencyLookupTest, TheLastThresholdReachedGivesTheCount) {
    const std::vector<Frequency> table{{0, 3}, {3, 2}, {7, 1}};
    const std::vector<Frequency> late{{1, 4}};
    const struct {
        const std::vector<Frequency>* table;
        int day, expected;
    } cases[] = {{&table, 0, 3},  {&table, 2, 3}, {&table, 3, 2}, {&table, 6, 2}, {&table, 7, 1},
                 {&table, 40, 1}, {&late, 0, 0},  {&late, 1, 4},  {nullptr, 5, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Zanth::OwnAd::FrequencyLookup(c.table, c.day), c.expected) << "day " << c.day;
}

TEST(AdClientTest, FailuresRotateThePlacementIdsAndThrottleTheReloads) {
    Zanth::Ads::AdClient client;
    // Until a list is offered, the caller's own id is used.
    EXPECT_EQ(client.CurrentId("editor"), "editor");
    client.OfferIds({"p0", "p1", "p2"});
    client.OfferIds({"other"});  // only the first list with ids is taken
    EXPECT_EQ(client.CurrentId("editor"), "p0");
    // Failure n: the id after it, and whether it reloads.
    const struct {
        const char* id;
        bool reload;
    } steps[] = {{"p1", true},  {"p2", true}, {"p0", true},  {"p1", true},  {"p2", false},
                 {"p0", false}, {"p1", true}, {"p2", false}, {"p0", false}, {"p1", true}};
    // The ids go round p0, p1, p2 on every failure, but reloads thin out: failures 1 to 4 each
    // reload, then only 7 and 10 do.
    for (const auto& s : steps) {
        const auto step = client.OnLoadFailed();
        EXPECT_TRUE(step.moved);
        EXPECT_EQ(step.reload, s.reload) << s.id;
        EXPECT_EQ(client.CurrentId("editor"), s.id);
    }
    // Ten failures left the client at p1; closing an ad returns it to the first id and clears the
    // count.
    client.OnClosed();
    EXPECT_EQ(client.CurrentId("editor"), "p0");
    EXPECT_EQ(client.failures(), 0);

    // A single id has nothing to rotate to, so a failure reports no move.
    Zanth::Ads::AdClient single;
    single.OfferIds({"only"});
    EXPECT_FALSE(single.OnLoadFailed().moved);
    EXPECT_EQ(single.CurrentId("editor"), "only");
}

// Shares one configuration among the tests: three interstitial flows and two rewarded ones, spread
// over two networks.
class AdDisplayerTest : public adstest::AdLayerFixture {
  protected:
    // Beacon appears twice among the interstitials, so a full miss counts two skipped networks,
    // not three flows.
    const std::string threeNetworks = adstest::Config(
        "LoadAllDefinedPlacements",
        R"([{"key":"i-b","platform":"Beacon","weight":5},{"key":"i-c","platform":"Cinder","weight":3},{"key":"i-b2","platform":"Beacon","weight":9}])",
        R"([{"key":"r-b","platform":"Beacon","weight":4},{"key":"r-c","platform":"Cinder","weight":2}])");
};

// Passing true makes a call count towards the next interstitial; only every third one may show.
TEST_F(AdDisplayerTest, CountedInterstitialsShowEveryThirdCallAndRetryAfterAMiss) {
    AdDisplayer& d = Displayer(threeNetworks);
    EXPECT_EQ(AdDisplayer::gamesPerInterstitial, 3);
    std::vector<int> shownAt;
    for (int call = 1; call <= 9; ++call) {
        if (d.ShowWeightInterstitialAd(true)) {
            shownAt.push_back(call);
            EXPECT_TRUE(overlay->Presenting());
            // Played to its end, since an ad still on screen would block the next one.
            WatchThrough();
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{3, 6, 9}));

    // The next third call finds no ad ready: nothing shows and the count stays, so the call after
    // it tries again.
    gameReady = false;
    EXPECT_FALSE(d.ShowWeightInterstitialAd(true));
    EXPECT_FALSE(d.ShowWeightInterstitialAd(true));
    EXPECT_FALSE(d.ShowWeightInterstitialAd(true));
    // The first two of these calls only raise the count to 1 and 2; the third reaches 3, finds no
    // ad and leaves it there.
    EXPECT_EQ(AdDisplayer::gameCount, 3);
    EXPECT_EQ(d.checkCount_int, 2);  // both networks were tried and skipped
    gameReady = true;
    EXPECT_TRUE(d.ShowWeightInterstitialAd(true));
    // Showing an ad clears both the call count and the skipped-network count.
    EXPECT_EQ(AdDisplayer::gameCount, 0);
    EXPECT_EQ(d.checkCount_int, 0);
}

// Passing false bypasses the call count, so the first call shows at once.
TEST_F(AdDisplayerTest, AnInterstitialClosesOnlyAfterItsCountdownWithTheGameClockStopped) {
    AdDisplayer& d = Displayer(threeNetworks);
    // Set to 1 so that the stop and the later return to normal speed can both be seen.
    engine::Time::SetTimeScale(1.0f);
    ASSERT_TRUE(d.ShowWeightInterstitialAd(false));
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(ctx.screens.Top(), overlay);
    // A second ad waits for the first.
    EXPECT_FALSE(d.ShowWeightInterstitialAd(false));
    // A close request during the countdown is ignored, not remembered: the ad is still up a second
    // later.
    overlay->RequestClose();
    EXPECT_TRUE(overlay->Presenting());
    StepSeconds(1.0);
    EXPECT_TRUE(overlay->Presenting());
    // Pause is handled by the overlay even while it cannot close yet, so the press counts as used.
    EXPECT_TRUE(overlay->OnAction(engine::GameAction::Pause));
    EXPECT_TRUE(overlay->Presenting());
    // Brings the total to 2.2 s, past the countdown. The steps have to count real time, as the
    // game clock stands still.
    StepSeconds(1.2);
    overlay->OnAction(engine::GameAction::Pause);
    EXPECT_FALSE(overlay->Presenting());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_NE(ctx.screens.Top(), overlay);
}

TEST_F(AdDisplayerTest, ARewardedVideoPaysOnceWhenWatchedAndNothingWhenClosedEarly) {
    AdDisplayer& d = Displayer(threeNetworks);
    int rewards = 0;
    int revives = 0;
    int skips = 0;
    // As callers do: the completion of the placement and the skip, right after the start.
    auto arm = [&](bool revive) {
        // A revive and a reward use different completions, so each test step can tell which one
        // was paid.
        if (revive)
            d.CompleteRewardedAdToRecoverLostGame([&] { ++revives; });
        else
            d.CompleteRewardedAdToEarnReward([&] { ++rewards; });
        d.SkipRewardedAd([&] { ++skips; });
    };
    ASSERT_TRUE(d.CanShowWeightRewardAD());

    // Closed early: the skip, once, and no reward.
    ASSERT_TRUE(d.ShowWeightRewardAD("Skin"));
    arm(false);
    // A second video is refused while the first is playing, and the refusal leaves the armed
    // callbacks alone.
    EXPECT_FALSE(d.ShowWeightRewardAD("Skin"));
    EXPECT_TRUE(Logged("isAd reward playing"));
    StepSeconds(1.0);
    overlay->RequestClose();
    // Several frames pass so that a skip called twice would show up in the count.
    Step(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(skips, 1);
    EXPECT_FALSE(d.isPlaying);

    // Watched through: the reward, once; the callbacks are one-shot.
    ASSERT_TRUE(d.ShowWeightRewardAD("Skin"));
    arm(false);
    WatchThrough();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(revives, 0);

    // A video ends its callers' other callbacks too: the skip armed with the watched video does not
    // answer a later video that nobody armed.
    ASSERT_TRUE(d.ShowWeightRewardAD("Reborn"));
    overlay->RequestClose();
    Step(1);
    // Nobody armed this video, so watching it through must pay nothing: the completion used
    // earlier is gone.
    ASSERT_TRUE(d.ShowWeightRewardAD("Skin"));
    WatchThrough();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(skips, 1);
    EXPECT_EQ(revives, 0);
    ASSERT_TRUE(d.ShowWeightRewardAD("Reborn"));
    arm(true);
    WatchThrough();
    // Only the revive is paid; the reward count stays at 1 from the earlier video.
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdDisplayerTest, WithoutAPromotedGameNoNetworkIsReadyAndTheFailureIsReported) {
    // Set before the displayer is built, so no network has an ad from the start.
    gameReady = false;
    AdDisplayer& d = Displayer(threeNetworks);
    EXPECT_FALSE(d.CanShowWeightRewardAD());
    EXPECT_FALSE(d.ShowWeightRewardAD("Skin"));
    // One skip each for Beacon and Cinder.
    EXPECT_EQ(d.checkCount_rew, 2);
    EXPECT_FALSE(overlay->Presenting());
    EXPECT_FALSE(strip->BannerUp());
}

// Two ways to have no ads: the layer switched off, and a layer that is on but has empty flow
// lists. Both must refuse quietly.
TEST_F(AdDisplayerTest, ADisabledOrMissingConfigurationShowsNothing) {
    const std::string off = R"({"enable":false,"defultInitAdPlatform":"Beacon","autoAdLoadingMode":"None"})";
    const std::string noFlows = adstest::Config("LoadAllDefinedPlacements", "[]", "[]", "[]");
    for (const std::string& text : {off, noFlows}) {
        SCOPED_TRACE(text);
        AdDisplayer& d = Displayer(text);
        EXPECT_FALSE(d.ShowWeightInterstitialAd(false));
        EXPECT_FALSE(d.CanShowWeightRewardAD());
        EXPECT_FALSE(d.ShowWeightRewardAD("Skin"));
        EXPECT_FALSE(overlay->Presenting());
        // Removed, with a frame to settle, before the next pass builds its own displayer.
        scene->Destroy(d.gameObject());
        Step(1);
    }
}

TEST_F(AdDisplayerTest, TheBannerStripShowsInTheMenuAndHidesInMatches) {
    Displayer(threeNetworks);
    EXPECT_FALSE(strip->BannerUp());
    StepSeconds(3.5);  // the banner is first tried 3 s after the configuration pass
    EXPECT_TRUE(strip->BannerUp());
    EXPECT_TRUE(strip->Visible());
    EXPECT_TRUE(strip->BannerAtBottom());
    EXPECT_TRUE(Logged("Beacon banner 等待初始化"));
    EXPECT_TRUE(Logged("Beacon banner 重复等待初始化Check 完成"));
    // The match only hides the strip. Its bottom space is given up at the same time, and the menu
    // state brings it back without another wait.
    ctx.context.events.stateChanged.Raise(StateChangeEvent{GameState::Game});
    EXPECT_FALSE(strip->Visible());
    EXPECT_FALSE(strip->BannerAtBottom());
    ctx.context.events.stateChanged.Raise(StateChangeEvent{GameState::Menu});
    EXPECT_TRUE(strip->Visible());
    // A second switch beside the game state: the strip stays hidden although the menu is showing.
    AdDisplayer::Instance->SetBannerCanShow(false);
    EXPECT_FALSE(strip->Visible());
    // A top position: the strip shows along the top, and nothing needs to keep clear of the bottom.
    AdDisplayer::Instance->bannerAdPosition = 0;
    // The position changed while the strip was hidden, and it applies once the strip shows again.
    AdDisplayer::Instance->SetBannerCanShow(true);
    EXPECT_TRUE(strip->Visible());
    EXPECT_FALSE(strip->BannerAtBottom());
}

// The second argument turns on simulated videos, which need no network: a reward is available
// although gameReady is false.
TEST_F(AdDisplayerTest, SimulatedVideosPayAfterOneRealSecondWithTheClockFrozen) {
    gameReady = false;  // no network at all
    AdDisplayer& d = Displayer(threeNetworks, true);
    ASSERT_TRUE(d.CanShowWeightRewardAD());
    int rewards = 0;
    ASSERT_TRUE(d.ShowWeightRewardAD("Skin"));
    d.CompleteRewardedAdToEarnReward([&] { ++rewards; });
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    // The displayer itself takes the top of the screen stack here, where a real ad puts the
    // overlay.
    EXPECT_EQ(ctx.screens.Top(), &d);
    StepSeconds(0.8);
    EXPECT_EQ(rewards, 0);
    // 0.8 s and 0.4 s make 1.2 s, so the reward falls between the two checks, after the full
    // second.
    StepSeconds(0.4);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Logged("Fake IAP is Over"));
    EXPECT_NE(ctx.screens.Top(), &d);
}

}  // namespace

namespace {

// Reads one JSON object per line, in the order written. A missing file gives an empty list, and a
// malformed line throws and fails the test.
std::vector<nlohmann::json> AnalyticsLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST_F(AdDisplayerTest, TheResultEventsCarryTheNetworkTheSkippedCountAndTheFailureLabels) {
    // Started before the displayer is built, so the banner result, the first event expected below,
    // is recorded too.
    Singleton<CustomAnalytics>::Instance().Start(folder.Path(), "Desktop");
    gameReady = false;
    AdDisplayer& d = Displayer(threeNetworks);
    EXPECT_FALSE(d.ShowWeightInterstitialAd(false));
    EXPECT_FALSE(d.ShowWeightRewardAD("Skin"));
    gameReady = true;
    ASSERT_TRUE(d.ShowWeightInterstitialAd(false));
    WatchThrough();

    std::vector<std::pair<std::string, std::string>> events;
    // A line without an event or label reads as empty text, so it fails a comparison instead of
    // throwing.
    for (const nlohmann::json& line : AnalyticsLines(folder / CustomAnalytics::kFileName))
        events.emplace_back(line.value("event", ""), line.value("label", ""));
    // Stops the test here on a wrong count, because the checks below index up to events[4].
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0], (std::pair<std::string, std::string>{"Weight_Banner_Result", "Beacon - 0"}));
    EXPECT_EQ(events[1], (std::pair<std::string, std::string>{"Weight_Inter_Result", "~播放失败~"}));
    EXPECT_EQ(events[2],
              (std::pair<std::string, std::string>{"Weight_Reward_Result", "defult - ~播放失败~"}));
    // The two networks skipped before are counted with the ad that showed; its placement id is the
    // client's for Beacon and the flow's own for Cinder.
    EXPECT_EQ(events[3].first, "Weight_Inter_Result");
    // The weighted pick may choose either network, so both are accepted. The count is 2 and not 4,
    // as the failed video keeps its own skip count.
    const bool beacon = events[3].second == "Beacon - 2";
    EXPECT_TRUE(beacon || events[3].second == "Cinder - 2") << events[3].second;
    // The id must belong to the network just reported. If the pick was i-b2, the label is still
    // i-b, the first id the Beacon client holds.
    EXPECT_EQ(events[4], (std::pair<std::string, std::string>{"AD_Inter", beacon ? "i-b" : "i-c"}));
}

}  // namespace
