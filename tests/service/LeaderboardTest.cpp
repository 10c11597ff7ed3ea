// The leaderboard over real HTTP: answer shape, ranking rule, persistence, concurrency and refusals.

#include <atomic>
#include <thread>
#include <vector>

#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;

class LeaderboardTest : public ServiceFixture {};
RINGBLADE_BOTH_BACKENDS(LeaderboardTest);

TEST_P(LeaderboardTest, AnswerHasExactlyTheRankingMembers) {
    Start();
    const json answer = Leaderboard("5f0c9e7a-1111-4c2b-9a51-000000000001", "Player 5f0c");
    ASSERT_TRUE(answer.is_object());
    EXPECT_EQ(Keys(answer), Sorted({"userCurRank", "list"}));
    EXPECT_TRUE(answer["userCurRank"].is_number_integer());
    ASSERT_TRUE(answer["list"].is_array());
    ASSERT_EQ(answer["list"].size(), 1u);
    const json& row = answer["list"][0];
    EXPECT_EQ(Keys(row), Sorted({"userId", "rank", "name", "level"}));
    EXPECT_TRUE(row["userId"].is_string());
    EXPECT_TRUE(row["rank"].is_number_integer());
    EXPECT_TRUE(row["name"].is_string());
    EXPECT_TRUE(row["level"].is_number_integer());
    EXPECT_EQ(row["userId"], "5f0c9e7a-1111-4c2b-9a51-000000000001");
    EXPECT_EQ(row["name"], "Player 5f0c");
    EXPECT_EQ(row["rank"], 1);
}

TEST_P(LeaderboardTest, RanksByBestFfaScoreThenUnscoredByFirstAppearance) {
    Start();
    // Appearance order: a, b, c, d, e. Scores: c 900 (after a lower 300), a 2400, e 900; b, d none.
    for (const char* id : {"a", "b", "c", "d", "e"})
        ASSERT_TRUE(Leaderboard(id, std::string("name ") + id).is_object());
    EXPECT_EQ(ReportScore("c", 300), 200);
    EXPECT_EQ(ReportScore("c", 900), 200);
    EXPECT_EQ(ReportScore("c", 100), 200);  // lower than the best: ignored
    EXPECT_EQ(ReportScore("a", 2400), 200);
    EXPECT_EQ(ReportScore("e", 900), 200);
    EXPECT_EQ(ReportScore("d", 99999, "leaderboard_team_game_mode_high_score"),
              200);  // not the ranking board

    const json answer = Leaderboard("d", "name d");
    ASSERT_TRUE(answer.is_object());
    struct Expected {
        const char* id;
        int level;
    };
    // Equal scores keep the earlier arrival first; level = 1 + best / 500.
    const Expected order[] = {{"a", 5}, {"c", 2}, {"e", 2}, {"b", 1}, {"d", 1}};
    ASSERT_EQ(answer["list"].size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(order[i].id);
        EXPECT_EQ(answer["list"][i]["userId"], order[i].id);
        EXPECT_EQ(answer["list"][i]["rank"], static_cast<int>(i) + 1);
        EXPECT_EQ(answer["list"][i]["level"], order[i].level);
    }
    EXPECT_EQ(answer["userCurRank"], 5);
}

TEST_P(LeaderboardTest, PosterOutsideTheListStillLearnsItsPosition) {
    config_.leaderboardLength = 3;
    Start();
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(Leaderboard("p" + std::to_string(i), "player").is_object());
    const json answer = Leaderboard("p5", "player");
    ASSERT_EQ(answer["list"].size(), 3u);
    EXPECT_EQ(answer["userCurRank"], 6);
    for (const json& row : answer["list"])
        EXPECT_NE(row["userId"], "p5");
}

TEST_P(LeaderboardTest, NameChangesAreKeptAndPlayersAreSeparatedByPackage) {
    Start();
    ASSERT_TRUE(Leaderboard("x", "First Name").is_object());
    const json renamed = Leaderboard("x", "Second Name");
    EXPECT_EQ(renamed["list"][0]["name"], "Second Name");
    const json other = Leaderboard("y", "Elsewhere", 0, "com.ringblade.other");
    ASSERT_EQ(other["list"].size(), 1u);
    EXPECT_EQ(other["list"][0]["userId"], "y");
}

TEST_P(LeaderboardTest, RankingSurvivesARestartOnTheSameDatabase) {
    Start();
    ASSERT_TRUE(Leaderboard("early", "Early").is_object());
    ASSERT_TRUE(Leaderboard("late", "Late").is_object());
    ASSERT_EQ(ReportScore("late", 1500), 200);
    Restart();
    const json answer = Leaderboard("early", "Early");
    ASSERT_EQ(answer["list"].size(), 2u);
    EXPECT_EQ(answer["list"][0]["userId"], "late");
    EXPECT_EQ(answer["list"][0]["level"], 4);
    EXPECT_EQ(answer["list"][1]["userId"], "early");
    EXPECT_EQ(answer["userCurRank"], 2);
}

TEST_P(LeaderboardTest, ConcurrentPostsLoseNothing) {
    config_.leaderboardLength = 1000;
    Start();
    constexpr int kThreads = 8;
    constexpr int kPerThread = 25;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", service_->Port());
            for (int i = 0; i < kPerThread; ++i) {
                const std::string id = "t" + std::to_string(t) + "-" + std::to_string(i);
                auto visit = client.Post(
                    "/API/app/leaderboard",
                    httplib::Params{
                        {"UserId", id}, {"Level", "0"}, {"Name", id}, {"AppPackage", "com.ringblade.game"}});
                // Every thread also raises one shared player's best, one score at a time.
                auto score = client.Post("/API/games/score",
                                         httplib::Params{{"appPackage", "com.ringblade.game"},
                                                         {"playerId", "shared"},
                                                         {"name", "Shared"},
                                                         {"leaderboardId", kFfa},
                                                         {"score", std::to_string(t * kPerThread + i)}});
                if (!visit || visit->status != 200 || !score || score->status != 200)
                    ++failures;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);

    const json answer = Leaderboard("t0-0", "t0-0");
    ASSERT_EQ(answer["list"].size(), static_cast<std::size_t>(kThreads * kPerThread + 1));
    EXPECT_EQ(answer["list"][0]["userId"], "shared");
    auto board = Client().Get("/API/games/leaderboard?appPackage=com.ringblade.game&leaderboardId=" +
                              std::string(kFfa) + "&playerId=shared");
    ASSERT_TRUE(board);
    EXPECT_EQ(json::parse(board->body)["player"]["score"], kThreads * kPerThread - 1);
}

TEST_P(LeaderboardTest, RefusedPostsAnswer4xxAndChangeNothing) {
    Start();
    ASSERT_TRUE(Leaderboard("keeper", "Keeper").is_object());
    const std::string longName(33, 'n');
    const std::string longId(65, 'i');
    struct Case {
        const char* what;
        httplib::Params form;
    };
    const Case cases[] = {
        {"no UserId", {{"Level", "0"}, {"Name", "N"}, {"AppPackage", "com.ringblade.game"}}},
        {"no Level", {{"UserId", "u"}, {"Name", "N"}, {"AppPackage", "com.ringblade.game"}}},
        {"no Name", {{"UserId", "u"}, {"Level", "0"}, {"AppPackage", "com.ringblade.game"}}},
        {"no AppPackage", {{"UserId", "u"}, {"Level", "0"}, {"Name", "N"}}},
        {"empty name", {{"UserId", "u"}, {"Level", "0"}, {"Name", ""}, {"AppPackage", "com.ringblade.game"}}},
        {"Level not a number",
         {{"UserId", "u"}, {"Level", "1; DROP"}, {"Name", "N"}, {"AppPackage", "com.a"}}},
        {"name too long", {{"UserId", "u"}, {"Level", "0"}, {"Name", longName}, {"AppPackage", "com.a"}}},
        {"id too long", {{"UserId", longId}, {"Level", "0"}, {"Name", "N"}, {"AppPackage", "com.a"}}},
        {"control character", {{"UserId", "u"}, {"Level", "0"}, {"Name", "a\nb"}, {"AppPackage", "com.a"}}},
        {"invalid UTF-8",
         {{"UserId", "u"}, {"Level", "0"}, {"Name", "bad \xC3\x28"}, {"AppPackage", "com.a"}}},
        {"package with a slash", {{"UserId", "u"}, {"Level", "0"}, {"Name", "N"}, {"AppPackage", "../etc"}}},
        {"right-to-left override",
         {{"UserId", "u"}, {"Level", "0"}, {"Name", "\u202Egnp.exe"}, {"AppPackage", "com.a"}}},
        {"zero-width space",
         {{"UserId", "u"}, {"Level", "0"}, {"Name", "Ke\u200Bper"}, {"AppPackage", "com.a"}}},
        {"all spaces", {{"UserId", "u"}, {"Level", "0"}, {"Name", "    "}, {"AppPackage", "com.a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = Post("/API/app/leaderboard", c.form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_TRUE(json::parse(res->body).contains("error"));
    }
    for (const char* type : {"application/json", "application/x-www-form-urlencodedXYZ", "text/plain"}) {
        auto wrongType =
            Client().Post("/API/app/leaderboard", "UserId=u&Level=0&Name=N&AppPackage=com.a", type);
        ASSERT_TRUE(wrongType);
        EXPECT_EQ(wrongType->status, 415) << type;
    }
    auto malformed =
        Client().Post("/API/app/leaderboard", "UserId=%zz&Level=0", "application/x-www-form-urlencoded");
    ASSERT_TRUE(malformed);
    EXPECT_EQ(malformed->status, 400);

    const json answer = Leaderboard("keeper", "Keeper");
    ASSERT_EQ(answer["list"].size(), 1u);  // nothing else was stored
}

TEST_P(LeaderboardTest, FormTypeIsMatchedWithoutRegardToCaseAndMayCarryParameters) {
    Start();
    for (const char* type :
         {"Application/X-WWW-Form-Urlencoded", "application/x-www-form-urlencoded; charset=UTF-8"}) {
        auto res = Client().Post("/API/app/leaderboard", "UserId=u&Level=0&Name=N&AppPackage=com.a", type);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << type;
    }
}

TEST_P(LeaderboardTest, NamesFullOfMetacharactersAreStoredVerbatim) {
    Start();
    ASSERT_TRUE(Leaderboard("bystander", "Bystander").is_object());
    ASSERT_EQ(ReportScore("bystander", 5000), 200);
    const std::string names[] = {
        "Robert'); DROP TABLE players;--", "\" OR 1=1 --", "<script>alert(1)</script>",
        "x' UNION SELECT id FROM players", "%27&amp;=+?#", "명예의 전당 ☆",
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ASSERT_TRUE(Leaderboard("odd" + std::to_string(i), names[i]).is_object()) << names[i];
    }
    const json answer = Leaderboard("bystander", "Bystander");
    ASSERT_EQ(answer["list"].size(), std::size(names) + 1);
    EXPECT_EQ(answer["list"][0]["userId"], "bystander");
    EXPECT_EQ(answer["list"][0]["name"], "Bystander");
    EXPECT_EQ(answer["list"][0]["level"], 11);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(answer["list"][i + 1]["name"], names[i]);
    }
}

}  // namespace
}  // namespace service::test
