/*
 * Runs GameManager in a full headless scene, from start-up through a match to the payout and the
 * return to the menu. Build has to come first: it seeds the generator, creates the scene, runs one
 * frame so that the roster exists, and switches the bots' brains off, so scores change where a
 * test sets them. Roster slot 0 is the human. Stored settings and the user profile carry the
 * results that the tests read back, and game time moves when a test steps it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "match/MatchFixture.h"
#include "match/NickNameList.h"
#include "shell/UtilsMethod.h"

#include <map>

namespace {

using GM = GameManager;
using testsupport::MatchFixture;

class GameManagerTest : public MatchFixture {};

TEST_F(GameManagerTest, StartUpSpawnsTheRosterAndEntersTheMenu) {
    GM& g = Build();
    EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstInit1"), 1);
    const auto roster = g.Roster();
    ASSERT_GE(roster.size(), 5u);
    ASSERT_LE(roster.size(), 8u);
    EXPECT_EQ(roster[0]->playerType, PlayerController::PlayerType::Player);
    EXPECT_EQ(roster[0]->gameObject().name(), "Player");
    // Starts at 1 because slot 0 is the human; a bot's playerIndex must equal its place in the
    // roster.
    for (std::size_t i = 1; i < roster.size(); ++i) {
        EXPECT_EQ(roster[i]->playerType, PlayerController::PlayerType::AI);
        EXPECT_EQ(roster[i]->gameObject().name(), "AI");
        EXPECT_EQ(roster[i]->playerIndex, static_cast<int>(i));
        EXPECT_FALSE(roster[i]->gameObject().activeSelf()) << "bots wait inactive until a match";
    }
}

TEST(GameManagerRosterTest, RosterSizesFollowTheFallingDraw) {
    std::map<int, int> sizes;
    for (std::uint64_t seed = 1; seed <= 900; ++seed) {
        engine::Random::InitState(seed);
        ++sizes[UtilsMethod::GetPeakFallRandom(4, 8)];
    }
    // The lowest and highest sizes are read before the lookups below, because operator[] on a map
    // inserts a missing key and could change both ends. The 900 draws should split about 100, 300
    // and 500 over sizes 5, 6 and 7, a ratio of 1:3:5.
    EXPECT_EQ(sizes.begin()->first, 5);
    EXPECT_LE(sizes.rbegin()->first, 8);
    EXPECT_NEAR(sizes[7], 500, 60);
    EXPECT_NEAR(sizes[6], 300, 60);
    EXPECT_NEAR(sizes[5], 100, 40);
}

TEST_F(GameManagerTest, AnFfaMatchActivatesEveryoneWithNamesColoursAndPlates) {
    GM& g = Build();
    g.StartGame();
    EXPECT_EQ(g.currentGameState(), GM::GameState::Game);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CUR_GAME_TIMES"), 1);
    for (PlayerController* p : g.Roster()) {
        EXPECT_TRUE(p->gameObject().activeInHierarchy());
        EXPECT_FALSE(p->name.empty());
        EXPECT_EQ(p->curLevel(), 1);
        // Spawn points keep at least 4 units away from the left and right edges of the area.
        EXPECT_GE(p->transform().position().x, g.areaRangeX.x + 4.0f);
        EXPECT_LE(p->transform().position().x, g.areaRangeX.y - 4.0f);
        EXPECT_EQ(p->weapons().size(), 8u) << "a full ring";
        EXPECT_NE(p->curSkin(), nullptr);
        if (p->playerType == PlayerController::PlayerType::AI) {
            EXPECT_NE(std::find(g.inGameObjectColors.begin(), g.inGameObjectColors.end(), p->currentColor),
                      g.inGameObjectColors.end());
            EXPECT_GE(p->Rank, 1);
            EXPECT_LE(p->Rank, 8);
        }
    }
    EXPECT_EQ(g.Human()->name, "Player") << "no menu name field yet";
    EXPECT_TRUE(g.Human()->isHaveShield) << "spawn shield";
    // Slightly more than a second and a half of game time is enough for the spawn shield to run
    // out.
    StepSeconds(1.6);
    EXPECT_FALSE(g.Human()->isHaveShield);
}

TEST_F(GameManagerTest, TeamsGiveTheFirstHalfOneColour) {
    GM& g = Build(3);
    g.currentGameMode = GM::GameMode::Teams;
    g.StartGame();
    const auto roster = g.Roster();
    // Integer division gives the odd character to the other team: with five, slots 0 and 1 share
    // the human's colour and slots 2 to 4 take the other.
    const std::size_t half = roster.size() / 2;
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const bool sameAsHuman = roster[i]->currentTeamModeColor == roster[0]->currentTeamModeColor;
        EXPECT_EQ(sameAsHuman, i < half) << i;
        const engine::Color expected = roster[i]->currentTeamModeColor == PlayerController::TeamModeColor::Red
                                           ? g.teamModeRedColor
                                           : g.teamModeBlueColor;
        EXPECT_EQ(roster[i]->currentColor, expected);
    }
}

TEST_F(GameManagerTest, TagWithSixCharactersLogsTheExhaustedTally) {
    // Find a seed whose roster has six characters.
    std::uint64_t seed = 1;
    // Build seeds the generator again with the seed found here, so the roster draw repeats this
    // result as long as nothing draws before it. The size assertion below catches a change in that
    // order.
    for (;; ++seed) {
        engine::Random::InitState(seed);
        if (UtilsMethod::GetPeakFallRandom(4, 8) == 6)
            break;
    }
    engine::LogCapture capture;
    GM& g = Build(seed);
    ASSERT_EQ(g.Roster().size(), 6u);
    g.currentGameMode = GM::GameMode::Tag;
    g.StartGame();
    // Four colours cover the first four characters, and the fifth and sixth each log one line. The
    // capture starts before Build, so an error from start-up would fail this as well.
    EXPECT_EQ(capture.Messages(engine::LogLevel::Error), (std::vector<std::string>{"0 - 0", "0 - 0"}));
    std::map<PlayerController::TagModeColor, int> counts;
    for (PlayerController* p : g.Roster())
        ++counts[p->currentTagModeColor];
    // Blue is dealt once like the others and is also what the two characters beyond the tally get,
    // hence 1 + 2 = 3.
    EXPECT_EQ(counts[PlayerController::TagModeColor::Blue], 3);
    EXPECT_EQ(counts[PlayerController::TagModeColor::Red], 1);
    EXPECT_EQ(counts[PlayerController::TagModeColor::Green], 1);
    EXPECT_EQ(counts[PlayerController::TagModeColor::Purple], 1);
}

TEST_F(GameManagerTest, RejoinKeepsTheBotsUpToTheLimit) {
    // With a limit of 0 the second StartGame is a new match; with 2 it counts as the first rejoin.
    for (int limit : {0, 2}) {
        SCOPED_TRACE(limit);
        GM& g = Build(5 + static_cast<std::uint64_t>(limit));
        g.joinSameServerMaxCount = limit;
        g.StartGame();
        std::vector<std::string> names;
        for (PlayerController* p : g.Roster())
            names.push_back(p->name);
        // A non-zero score on a bot shows whether the rejoin kept it or reset it.
        g.Roster()[1]->SetCurrentScore(42);
        g.SetCurrentGameState(GM::GameState::Menu);
        g.StartGame();
        std::vector<std::string> again;
        for (PlayerController* p : g.Roster())
            again.push_back(p->name);
        if (limit == 0) {
            EXPECT_EQ(g.lastGameMode, GM::GameMode::FFA);
            EXPECT_EQ(g.joinSameServerCount, 0);
        } else {
            EXPECT_EQ(again, names) << "a rejoin keeps the names";
            EXPECT_EQ(g.Roster()[1]->currentScore(), 42) << "and the scores";
            EXPECT_EQ(g.joinSameServerCount, 1);
        }
        // Destroys the scene behind g, so the reference must not be used after this; the next pass
        // gets its own from Build.
        ClearScene();
    }
}

TEST_F(GameManagerTest, CoinsFromScoreWithFirstPlaceAndRankMultiplier) {
    GM& g = Build();
    auto roster = g.Roster();
    const auto* ranks = Singleton<GameCfg>::Instance().RankCfg();
    ASSERT_NE(ranks, nullptr);
    for (PlayerController* p : roster) {
        p->Rank = 99;  // no rank row: no multiplier
        p->SetCurrentScore(0);
    }
    roster[0]->SetCurrentScore(50);
    roster[1]->SetCurrentScore(50);  // a tie: the human, first in the roster, wins it
    roster[2]->SetCurrentScore(150);
    roster[2]->Rank = 3;
    g.CaculatCoinByScore();
    const float multiplier = *Singleton<GameCfg>::Instance().GetCoinMultiplier(3);
    // A score of 150 is worth 107 coins, the first-place bonus makes that 133, and the rank
    // multiplier is applied last. Each stage rounds down, so changing the order could change the
    // result.
    EXPECT_EQ(roster[2]->GetCoins,
              static_cast<int>(std::floor(multiplier * 133)));  // floor(107 * 1.25) = 133
    EXPECT_EQ(roster[0]->GetCoins, 62);
    EXPECT_EQ(roster[1]->GetCoins, 62);

    // With the leader at 0, slots 0 and 1 tie for first on 50 points. Both are worth 62 coins, and
    // the bonus raises the human's to floor(62 * 1.25) = 77.
    roster[2]->SetCurrentScore(0);
    g.CaculatCoinByScore();
    EXPECT_EQ(roster[0]->GetCoins, 77) << "the human wins the tie for first place";
    EXPECT_EQ(roster[1]->GetCoins, 62);
}

TEST_F(GameManagerTest, RankMultipliersGiveTheDecimalResultForEveryShippedRank) {
    // What a player reckons with the table's decimal factors: 1.65 x 20 is 33, 1.8 x 5 is 9.
    struct Row {
        int rank;
        int of20;
        int of5;
    };
    // Products that should be whole are the risky ones. The float nearest 1.65 is slightly
    // smaller, so times 20 in double precision it gives 32.9999995, which a plain floor would turn
    // into 32 instead of 33.
    const Row rows[] = {{1, 20, 5}, {2, 22, 5}, {3, 24, 6}, {4, 27, 6},
                        {5, 30, 7}, {6, 33, 8}, {7, 36, 9}, {8, 40, 10}};
    const auto* shipped = Singleton<GameCfg>::Instance().RankCfg();
    ASSERT_NE(shipped, nullptr);
    ASSERT_EQ(shipped->size(), std::size(rows)) << "every shipped rank row has a case here";
    GM& g = Build();
    auto roster = g.Roster();
    ASSERT_GE(roster.size(), 3u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rank);
        for (PlayerController* p : roster) {
            p->Rank = 99;
            p->SetCurrentScore(0);
        }
        // 300 points hold first place in slot 0, which keeps the bonus out of the two rows being
        // checked.
        roster[0]->SetCurrentScore(300);  // first place takes the bonus; the others are plain
        roster[1]->SetCurrentScore(16);   // 20 coins
        roster[2]->SetCurrentScore(4);    // 5 coins
        roster[1]->Rank = row.rank;
        roster[2]->Rank = row.rank;
        g.CaculatCoinByScore();
        EXPECT_EQ(roster[1]->GetCoins, row.of20);
        EXPECT_EQ(roster[2]->GetCoins, row.of5);
    }
}

TEST_F(GameManagerTest, LosingTheConnectionEndsTheHumansMatchAsALeave) {
    GM& g = Build();
    g.StartGame();
    Human().SetCurrentScore(120);
    int toMenu = 0;
    // The event is static and the handler refers to a local counter, so it has to be cleared
    // before the test returns.
    GM::ActOnGameToMenue().Subscribe([&] { ++toMenu; });
    g.ConnectionLost();
    EXPECT_TRUE(Human().isDeath);
    // The death shows at once, but the return to the menu needs game time to pass.
    StepSeconds(2.0);
    EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
    EXPECT_TRUE(Human().gameObject().activeSelf()) << "back on show in the menu";
    EXPECT_FALSE(Human().isDeath);
    EXPECT_EQ(toMenu, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FFAGameModeHighScore1"), 120);
    GM::ActOnGameToMenue().Clear();
}

TEST_F(GameManagerTest, AwayForMoreThanEightSecondsEndsTheMatch) {
    for (double away : {8.0, 9.0}) {
        SCOPED_TRACE(away);
        GM& g = Build();
        g.StartGame();
        StepSeconds(1.0);
        g.OnApplicationFocus(false);
        StepSeconds(away, 0.25);
        g.OnApplicationFocus(true);
        // 8.5 merely separates the two cases: 8 seconds away leaves the human alive, 9 ends the
        // match.
        EXPECT_EQ(Human().isDeath, away > 8.5);
        ClearScene();
    }
}

TEST_F(GameManagerTest, TimeOutCompletesAnFfaMatchAndPaysTheProfile) {
    GM& g = Build();
    int over = 0;
    GM::ActOnGameOver().Subscribe([&] { ++over; });
    g.StartGame();
    Human().SetCurrentScore(400);
    Human().killCounter = 7;
    // Balances are compared with their values before the payout, so the checks do not depend on
    // what the profile started with.
    const int coinsBefore = Zanth::UserData::Instance().SelfData().CoinCount;
    const int starsBefore = Zanth::UserData::Instance().SelfData().RankUpgradeStar;
    g.CheckTimeOut();
    EXPECT_EQ(over, 1);
    for (PlayerController* p : g.Roster())
        EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(Zanth::UserData::Instance().SelfData().CoinCount, coinsBefore + Human().GetCoins);
    EXPECT_GT(Human().GetCoins, 0);
    EXPECT_EQ(Zanth::UserData::Instance().SelfData().RankUpgradeStar, starsBefore + 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FFAGameModeHighScore1"), 400);

    // A second completion of the same match (the clock after a last-alive finish, two deaths
    // ending together) pays nothing more.
    const int coinsAfter = Zanth::UserData::Instance().SelfData().CoinCount;
    g.CheckTimeOut();
    g.Success();
    EXPECT_EQ(over, 1);
    EXPECT_EQ(Zanth::UserData::Instance().SelfData().CoinCount, coinsAfter);
    EXPECT_EQ(Zanth::UserData::Instance().SelfData().RankUpgradeStar, starsBefore + 2);

    // The next match completes again.
    g.StartGame();
    // StartGame makes completion possible again, so the same call that was ignored above now
    // raises the event a second time.
    g.CheckTimeOut();
    EXPECT_EQ(over, 2);
    GM::ActOnGameOver().Clear();
}

TEST_F(GameManagerTest, AWorseCompletedFfaMatchKeepsTheStoredBestAndStillReportsItsScore) {
    struct ScoreRecorder : IPlatform {
        std::vector<int> reported;
        void ReportScore(const std::string&, int score) override { reported.push_back(score); }
    } recorder;
    GM& g = Build();
    ctx->context.services.platform.Set(recorder, &g);
    // The better score goes first, so the 150 that follows would show up in the stored best if it
    // overwrote it. Both scores must still reach the platform.
    for (int score : {400, 150}) {
        g.StartGame();
        Human().SetCurrentScore(score);
        g.CheckTimeOut();
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FFAGameModeHighScore1"), 400);
    EXPECT_EQ(recorder.reported, (std::vector<int>{400, 150}));
    GM::ActOnGameOver().Clear();
}

}  // namespace
