// The game-services API: score reports, achievements and the screens' read-outs.

#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;

class GameServicesTest : public ServiceFixture {
  protected:
    json PostJson(const std::string& path, const httplib::Params& form, int expectedStatus = 200) {
        auto res = Post(path, form);
        if (!res)
            return nullptr;
        EXPECT_EQ(res->status, expectedStatus) << res->body;
        return json::parse(res->body);
    }
};

RINGBLADE_BOTH_BACKENDS(GameServicesTest);

TEST_P(GameServicesTest, ScoreReportsKeepTheBestAndSayWhetherItImproved) {
    Start();
    const httplib::Params base{
        {"appPackage", "com.ringblade.game"}, {"playerId", "p1"}, {"leaderboardId", kFfa}, {"name", "P One"}};
    struct Step {
        const char* score;
        int best;
        bool improved;
    };
    const Step steps[] = {{"700", 700, true}, {"400", 700, false}, {"700", 700, false}, {"1200", 1200, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.score);
        auto form = base;
        form.emplace("score", step.score);
        const json answer = PostJson("/API/games/score", form);
        EXPECT_EQ(Keys(answer), Sorted({"playerId", "leaderboardId", "best", "improved"}));
        EXPECT_EQ(answer["best"], step.best);
        EXPECT_EQ(answer["improved"], step.improved);
    }
}

TEST_P(GameServicesTest, ScoreReportsAreChecked) {
    Start();
    const char* bad[] = {"-1", "12.5", "1e3", "", "9007199254740992", "ten"};
    for (const char* score : bad) {
        SCOPED_TRACE(score);
        PostJson("/API/games/score",
                 {{"appPackage", "com.ringblade.game"},
                  {"playerId", "p"},
                  {"leaderboardId", kFfa},
                  {"score", score}},
                 400);
    }
    PostJson("/API/games/score", {{"appPackage", "com.ringblade.game"}, {"playerId", "p"}, {"score", "5"}},
             400);
    auto board = Client().Get("/API/games/leaderboard?appPackage=com.ringblade.game&leaderboardId=" +
                              std::string(kFfa));
    ASSERT_TRUE(board);
    EXPECT_TRUE(json::parse(board->body)["entries"].empty());
}

TEST_P(GameServicesTest, ScoreBoardListsScoredPlayersAndTheAskingPlayer) {
    Start();
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(ReportScore("s" + std::to_string(i), 100 * (i + 1), kFfa, "com.ringblade.game", "S"), 200);
    auto res = Client().Get("/API/games/leaderboard?appPackage=com.ringblade.game&leaderboardId=" +
                            std::string(kFfa) + "&limit=2&playerId=s0");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json answer = json::parse(res->body);
    EXPECT_EQ(Keys(answer), Sorted({"leaderboardId", "entries", "player"}));
    ASSERT_EQ(answer["entries"].size(), 2u);
    EXPECT_EQ(answer["entries"][0]["playerId"], "s4");
    EXPECT_EQ(answer["entries"][0]["score"], 500);
    EXPECT_EQ(Keys(answer["entries"][0]), Sorted({"rank", "playerId", "name", "score"}));
    EXPECT_EQ(answer["player"]["rank"], 5);
    EXPECT_EQ(answer["player"]["score"], 100);
}

TEST_P(GameServicesTest, AchievementsUnlockOnce) {
    Start();
    const httplib::Params form{{"appPackage", "com.ringblade.game"},
                               {"playerId", "hero"},
                               {"achievementId", "achievement_collector"}};
    const json first = PostJson("/API/games/achievement", form);
    EXPECT_EQ(Keys(first), Sorted({"playerId", "achievementId", "unlocked", "newlyUnlocked"}));
    EXPECT_EQ(first["newlyUnlocked"], true);
    EXPECT_EQ(PostJson("/API/games/achievement", form)["newlyUnlocked"], false);
    PostJson("/API/games/achievement", {{"appPackage", "com.ringblade.game"}, {"playerId", "hero"}}, 400);

    auto res = Client().Get("/API/games/achievements?appPackage=com.ringblade.game&playerId=hero");
    ASSERT_TRUE(res);
    const json list = json::parse(res->body);
    ASSERT_EQ(list["achievements"].size(), 1u);
    EXPECT_EQ(list["achievements"][0]["achievementId"], "achievement_collector");
    EXPECT_TRUE(list["achievements"][0]["unlockedAt"].is_number_integer());
}

TEST_P(GameServicesTest, ScoreReportsNameAPlayerWithoutRenamingOnesWhoSaidNothing) {
    Start();
    ASSERT_TRUE(Leaderboard("named", "Chosen Name").is_object());
    ASSERT_EQ(ReportScore("named", 10), 200);  // no name field: the chosen name stays
    PostJson("/API/games/score", {{"appPackage", "com.ringblade.game"},
                                  {"playerId", "fresh"},
                                  {"leaderboardId", kFfa},
                                  {"score", "20"},
                                  {"name", "Fresh Face"}});
    const json answer = Leaderboard("named", "Chosen Name");
    ASSERT_EQ(answer["list"].size(), 2u);
    EXPECT_EQ(answer["list"][0]["name"], "Fresh Face");
    EXPECT_EQ(answer["list"][1]["name"], "Chosen Name");
}

TEST_P(GameServicesTest, AScoreWithoutANameForAPlayerWithNoneIsRefusedAndMakesNoBlankRow) {
    Start();
    const json refused = PostJson("/API/games/score",
                                  {{"appPackage", "com.ringblade.game"},
                                   {"playerId", "nameless"},
                                   {"leaderboardId", kFfa},
                                   {"score", "900"}},
                                  400);
    EXPECT_TRUE(refused["error"].is_string());
    const json answer = Leaderboard("viewer", "Viewer");
    ASSERT_EQ(answer["list"].size(), 1u) << "no row for the nameless report";
    EXPECT_EQ(answer["list"][0]["name"], "Viewer");
    auto board = Client().Get("/API/games/leaderboard?appPackage=com.ringblade.game&leaderboardId=" +
                              std::string(kFfa));
    ASSERT_TRUE(board);
    EXPECT_TRUE(json::parse(board->body)["entries"].empty());
}

}  // namespace
}  // namespace service::test
