// The gift-box pop-up and the free-coin card in the game's own session, with a fake ad service: the
// pop-up pays once, on close, the value it shows; a video doubles it, a skip or a video that never
// started leaves it single; the free-coin card hands a watched video's coins to the pop-up.

#include "RewardsFixture.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menu/MenuUIManager.h"
#include "progression/FreeCoinPanel.h"

namespace progressiontest {
namespace {

class RewardPopupTest : public RewardsFixture {
  protected:
    bool DoubleShown() { return Popup().adx2.Get()->gameObject().activeSelf(); }
    std::string Shown() { return Popup().rewardText.Get()->text; }
    /// The custom service's bonus records as (amount, source).
    std::vector<std::pair<int, int>> Bonuses() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& line : Custom())
            if (line.contains("bonus"))
                out.emplace_back(line["bonus"].get<int>(), line["source"].get<int>());
        return out;
    }
    /// Frames until the pop-up's routine has run out (bounded).
    void SettleDown() {
        for (int i = 0; i < 60 * 20 && Popup().isRewarding; ++i)
            Frames(1);
    }
    /// Runs the reward up to the moment the double button shows.
    void UntilDoubleOffered() {
        for (int i = 0; i < 60 * 20 && !DoubleShown(); ++i)
            Frames(1);
        ASSERT_TRUE(DoubleShown());
    }
};

TEST_F(RewardPopupTest, CloseIsRefusedWhileTheBoxShakesCountsAndShinesThenPaysOnce) {
    const int coins = Coins();
    RewardUIController& popup = Popup();
    popup.Reward(20);
    ASSERT_TRUE(popup.IsShown());
    EXPECT_TRUE(popup.isRewarding);
    Seconds(1.0);  // shaking
    EXPECT_TRUE(popup.animatedGiftBox.Get()->activeSelf());
    EXPECT_FALSE(popup.Close());
    Seconds(1.3);  // burst over, counting
    EXPECT_FALSE(popup.animatedGiftBox.Get()->activeSelf());
    EXPECT_TRUE(popup.reward.Get()->activeSelf());
    EXPECT_FALSE(popup.Close());
    Seconds(1.0);  // the count is done; the sunburst shows
    EXPECT_EQ(Shown(), "20");
    EXPECT_TRUE(popup.sunburst.Get()->activeSelf());
    EXPECT_TRUE(popup.congratsText.Get()->activeSelf());
    EXPECT_FALSE(DoubleShown());  // no video to offer
    EXPECT_FALSE(popup.Close());
    EXPECT_EQ(Coins(), coins);
    SettleDown();
    EXPECT_TRUE(popup.Close());
    EXPECT_FALSE(popup.IsShown());
    EXPECT_EQ(Coins(), coins + 20);
    EXPECT_FALSE(popup.Close());  // already paid
    EXPECT_EQ(Coins(), coins + 20);
    EXPECT_EQ(Bonuses(), (std::vector<std::pair<int, int>>{{20, 5}}));
}

TEST_F(RewardPopupTest, TheVideoDoublesOrLeavesTheRewardAndEveryWayEndsClosable) {
    enum class End { Watched, Skipped, NeverStarted };
    struct Case {
        const char* name;
        End end;
        int paid;
    };
    const Case cases[] = {
        {"watched", End::Watched, 20},
        {"skipped", End::Skipped, 10},
        {"never started", End::NeverStarted, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads->weightedReady = true;
        ads->weightedStarts = c.end != End::NeverStarted;
        const int coins = Coins();
        RewardUIController& popup = Popup();
        popup.Reward(10);
        UntilDoubleOffered();
        popup.adx2.Get()->onClick.Raise();
        EXPECT_EQ(ads->placements.back(), "Skin");
        if (c.end == End::NeverStarted) {
            EXPECT_FALSE(popup.isplaying);  // no answer will come: nothing waits for one
            EXPECT_FALSE(DoubleShown());
        } else {
            EXPECT_TRUE(popup.isplaying);
            Seconds(4.0);  // the pop-up's own wait runs out while the video plays
            EXPECT_TRUE(popup.isRewarding);
            EXPECT_FALSE(popup.Close());
            if (c.end == End::Watched) {
                ads->Complete();
                EXPECT_FALSE(popup.Close());  // counting on to the double
            } else {
                ads->Skip();
            }
            EXPECT_FALSE(ads->HandlersSet());
            EXPECT_FALSE(popup.isplaying);
            const std::size_t videos = ads->placements.size();
            popup.ClickPlayAdTo2();  // a reward doubles once at most
            EXPECT_EQ(ads->placements.size(), videos + (c.end == End::Watched ? 0 : 1));
            if (c.end == End::Skipped)
                ads->Skip();
        }
        SettleDown();
        EXPECT_EQ(popup.getValue, c.paid);
        EXPECT_EQ(Shown(), std::to_string(c.paid));
        ASSERT_TRUE(popup.Close());
        EXPECT_EQ(Coins(), coins + c.paid);
        popup.OnPlayAdSuccess();  // a stray late answer pays nothing more
        EXPECT_FALSE(popup.Close());
        EXPECT_EQ(Coins(), coins + c.paid);
    }
}

TEST_F(RewardPopupTest, ARewardDuringARewardWaitsItsTurnAndAZeroRewardPaysNothing) {
    const int coins = Coins();
    RewardUIController& popup = Popup();
    popup.Reward(10);
    Seconds(0.5);
    popup.Reward(5);
    popup.Reward(0);
    EXPECT_EQ(popup.QueuedRewards(), 2u);
    SettleDown();
    EXPECT_EQ(Shown(), "10");
    ASSERT_TRUE(popup.Close());
    EXPECT_EQ(Coins(), coins + 10);
    EXPECT_TRUE(popup.IsShown());  // the next one
    EXPECT_FALSE(popup.Close());
    SettleDown();
    ASSERT_TRUE(popup.Close());
    EXPECT_EQ(Coins(), coins + 15);
    SettleDown();
    EXPECT_EQ(Shown(), "0");
    EXPECT_FALSE(DoubleShown());
    ASSERT_TRUE(popup.Close());
    EXPECT_FALSE(popup.IsShown());
    EXPECT_EQ(Coins(), coins + 15);
    EXPECT_EQ(Bonuses(), (std::vector<std::pair<int, int>>{{10, 5}, {5, 5}}));
}

TEST_F(RewardPopupTest, EscapeAsksTheShownPopupToClose) {
    RewardUIController& popup = Popup();
    popup.Reward(3);
    Frames(1);
    auto& screens = *Gm().context().screens;
    screens.DispatchAction(engine::GameAction::Pause);
    EXPECT_TRUE(popup.IsShown());  // refused while busy
    SettleDown();
    const int coins = Coins();
    screens.DispatchAction(engine::GameAction::Pause);
    EXPECT_FALSE(popup.IsShown());
    EXPECT_EQ(Coins(), coins + 3);
}

TEST_F(RewardPopupTest, TheFreeCoinCardWaitsForAVideoAndItsCoinsGoToThePopupNotTheWallet) {
    engine::GameObject* button = Menu().gameObject().Find("freeCoinBtnRoot/freeCoins");
    ASSERT_NE(button, nullptr);
    button->GetComponent<engine::Button>()->onClick.Raise();
    FreeCoinItem& card = Card();
    ASSERT_TRUE(card.gameObject().activeInHierarchy());
    engine::Button& price = *card.priceButton.Get();
    {
        engine::LogCapture log;
        Seconds(1.2);
        EXPECT_FALSE(price.interactable);                            // no video ready
        EXPECT_EQ(log.Messages(engine::LogLevel::Info).size(), 1u);  // said once, not every check
    }
    price.onClick.Raise();
    EXPECT_TRUE(ads->sdkCoins.empty());

    ads->sdkReady = true;
    Seconds(0.6);
    ASSERT_TRUE(price.interactable);
    EXPECT_FALSE(card.itemNameText.Get()->gameObject().activeSelf());
    EXPECT_FALSE(card.backgroundButton.Get()->interactable);
    const int coins = Coins();
    price.onClick.Raise();
    price.onClick.Raise();  // one video at a time
    ASSERT_EQ(ads->sdkCoins, (std::vector<int>{60}));
    EXPECT_FALSE(price.interactable);
    ads->Finish(false);  // closed early: nothing
    EXPECT_FALSE(Popup().IsShown());

    Seconds(0.6);
    price.onClick.Raise();
    ads->Finish(true);
    EXPECT_TRUE(Popup().IsShown());
    EXPECT_EQ(Coins(), coins);  // paid on close, not before
    SettleDown();
    EXPECT_EQ(Shown(), "60");
    ASSERT_TRUE(Popup().Close());
    EXPECT_EQ(Coins(), coins + 60);
}

TEST_F(RewardPopupTest, TheShippedSceneDataFitsAndReachesThePopupsThatWereBuilt) {
    engine::LogCapture log;
    const RewardsSettings shipped = RewardsSettings::Load();
    EXPECT_TRUE(log.Messages(engine::LogLevel::Error).empty());
    EXPECT_EQ(Card().settings.videoCoins, shipped.freeCoin.videoCoins);
    EXPECT_FLOAT_EQ(Popup().settings.shakeSeconds, shipped.reward.shakeSeconds);
    Gm().context().services.rating->ShowRating();
    EXPECT_EQ(static_cast<int>(Zanth::RatePanel::Existing()->stars.size()), shipped.rate.starCount);
}

}  // namespace
}  // namespace progressiontest
