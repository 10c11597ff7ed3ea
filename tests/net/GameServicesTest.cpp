/*
 * Checks the game services client against the real service: signing in, reporting scores and
 * achievements, keeping refused reports for later, and reading boards and achievement lists. The
 * tests on the fixture let the front refuse chosen reports, post through GooglePlayManager, wait
 * until idle, and compare the waiting list with what the service then returns. The
 * GameServicesAnswers tests need no server and hand text straight to the parsing and encoding
 * functions. The waiting reports live in the stored settings, so a test that plays a second run
 * resets the manager and opens the settings file again.
 */
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/GameSettings.h"
#include "net/GameServicesFixture.h"
#include "net/GooglePlayManager.h"
#include "net/PlatformServices.h"
#include "profile/UserData.h"
#include "service/Config.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace {

using Zanth::UserData;
constexpr const char* kFfa = GameServicesIds::leaderboard_ffa_game_mode_high_score;
constexpr const char* kTeam = GameServicesIds::leaderboard_team_game_mode_high_score;

class GameServicesTest : public testsupport::GameServicesFixture {};

TEST_F(GameServicesTest, ScoresReachTheBoardWithTheProfileNameOnceSignedInAndAreDroppedBefore) {
    UserData::Instance().SetUserName("Zed_Blade");
    const std::string self = UserData::Instance().SelfData().UserId;

    GooglePlayManager::PostScore(900, kFfa);  // signed out: nothing is sent or kept
    WaitIdle();
    EXPECT_TRUE(Posts().empty());
    EXPECT_TRUE(GooglePlayManager::Pending().empty());

    ASSERT_TRUE(SignIn());
    EXPECT_TRUE(GooglePlayManager::Authenticated());
    GooglePlayManager::PostScore(1200, kFfa);
    GooglePlayManager::PostScore(300, kTeam);
    WaitIdle();
    EXPECT_TRUE(GooglePlayManager::Pending().empty());

    // The dropped 900 could not be seen here even if it had been sent, since the 1200 beats it;
    // the empty Posts() and Pending() above are what prove the drop.
    const auto ffa = Board(kFfa);
    ASSERT_TRUE(ffa);
    ASSERT_EQ(ffa->entries.size(), 1u);
    EXPECT_EQ(ffa->entries[0].playerId, self);
    EXPECT_EQ(ffa->entries[0].name, "Zed_Blade");
    EXPECT_EQ(ffa->entries[0].score, 1200);
    ASSERT_TRUE(ffa->player);
    EXPECT_EQ(ffa->player->rank, 1);
    const auto team = Board(kTeam);
    ASSERT_TRUE(team && team->entries.size() == 1u);
    EXPECT_EQ(team->entries[0].score, 300);
}

// What becomes of a report the service does not take: kept (and sent again) or given up.
TEST_F(GameServicesTest, AFailedReportIsKeptOnlyWhenTheServiceMayTakeItLater) {
    struct Case {
        int status;
        bool kept;
    };
    // The first three statuses can pass with time, so the report waits. A 400 or 404 would come
    // back for the same report again, so keeping it would only fill the list.
    const Case cases[] = {{503, true}, {500, true}, {429, true}, {400, false}, {404, false}};
    ASSERT_TRUE(SignIn());
    // Rises by one per case, from 101 to 105. Each kept score therefore beats the one already on
    // the board, and the board check can tell the resent score from an earlier case's.
    std::int64_t score = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // One refusal only: the first send uses it up, so the Retry below reaches the service.
        FailNext(1, c.status);
        GooglePlayManager::PostScore(++score, kFfa);
        WaitIdle();
        const auto pending = GooglePlayManager::Pending();
        EXPECT_EQ(pending.size(), c.kept ? 1u : 0u);
        if (c.kept) {
            // The service answers again: the waiting score goes through and leaves the list.
            GooglePlayManager::Retry();
            WaitIdle();
            EXPECT_TRUE(GooglePlayManager::Pending().empty());
            const auto board = Board(kFfa);
            ASSERT_TRUE(board && !board->entries.empty());
            EXPECT_EQ(board->entries[0].score, score);
        }
    }
}

TEST_F(GameServicesTest, WaitingReportsSurviveARestartKeepTheBestScoreAndGoOutAfterTheNextSignIn) {
    UserData::Instance().SetUserName("Keeper");
    ASSERT_TRUE(SignIn());
    // Far more refusals than this run sends, so the service stays unavailable until FailNext(0,
    // 503) below.
    FailNext(100, 503);
    GooglePlayManager::PostScore(700, kFfa);
    // Stored before the answer: a crash now would lose nothing.
    ASSERT_EQ(GooglePlayManager::Pending().size(), 1u);
    WaitIdle();
    GooglePlayManager::PostScore(400, kFfa);  // lower: the waiting 700 stays
    GooglePlayManager::UnlockingAchievement(GameServicesIds::achievement_collector);
    WaitIdle();
    // Three reports were made but two wait: the FFA scores 700 and 400 share one place, which
    // keeps the better, and the achievement comes after it.
    auto pending = GooglePlayManager::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_TRUE(pending[0].isScore);
    EXPECT_EQ(pending[0].score, 700);
    EXPECT_FALSE(pending[1].isScore);

    // A new run: the stored settings are read again from their file.
    GooglePlayManager::ResetForTests();
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder / "settings.db"));
    EXPECT_FALSE(GooglePlayManager::Authenticated());
    EXPECT_EQ(GooglePlayManager::Pending().size(), 2u);
    FailNext(0, 503);
    // The posts refused in the first run are in the record too, so only those from this index on
    // belong to the second run.
    const std::size_t before = Posts().size();
    // Nothing calls Retry here: the sign-in itself has to send the waiting reports.
    ASSERT_TRUE(SignIn());
    WaitIdle();
    EXPECT_TRUE(GooglePlayManager::Pending().empty());
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), before + 2);
    // Both go out at once; either may arrive first.
    const auto score = std::find_if(posts.begin() + static_cast<std::ptrdiff_t>(before), posts.end(),
                                    [](const std::string& p) { return p.starts_with("/API/games/score?"); });
    ASSERT_NE(score, posts.end());
    // The query proves what was sent: the kept 700 instead of the later 400, together with the
    // profile's name.
    EXPECT_NE(score->find("score=700"), std::string::npos) << *score;
    EXPECT_NE(score->find("name=Keeper"), std::string::npos) << *score;
    const auto board = Board(kFfa);
    ASSERT_TRUE(board && board->entries.size() == 1u);
    EXPECT_EQ(board->entries[0].score, 700);
    ASSERT_TRUE(SignIn());  // the achievement list now holds the unlock
    ASSERT_EQ(GooglePlayManager::UnlockedAchievements().size(), 1u);
    EXPECT_EQ(GooglePlayManager::UnlockedAchievements()[0].achievementId,
              GameServicesIds::achievement_collector);
}

TEST_F(GameServicesTest, TheWaitingListIsBoundedAndDropsTheOldest) {
    ASSERT_TRUE(SignIn());
    FailNext(1000, 503);
    // The ids run from 0 to kMaxPending + 2, three more than fit. Numbers 0, 1 and 2 fall out,
    // which leaves achievement_3 in front and the last one added at the back.
    for (std::size_t i = 0; i < GooglePlayManager::kMaxPending + 3; ++i)
        GooglePlayManager::UnlockingAchievement("achievement_" + std::to_string(i));
    WaitIdle();
    const auto pending = GooglePlayManager::Pending();
    ASSERT_EQ(pending.size(), GooglePlayManager::kMaxPending);
    EXPECT_EQ(pending.front().id, "achievement_3");
    EXPECT_EQ(pending.back().id, "achievement_" + std::to_string(GooglePlayManager::kMaxPending + 2));
}

TEST_F(GameServicesTest, SignInFailsWhenTheServiceIsGoneAndTheScreensOpenOnlySignedInWithoutAnId) {
    int leaderboards = 0;
    int achievements = 0;
    // The callbacks stand in for the two screens and count how often each would open.
    GooglePlayManager::SetScreens([&] { ++leaderboards; }, [&] { ++achievements; });
    GooglePlayManager::ShowLeaderboard();
    GooglePlayManager::ShowAchievementsUI();
    EXPECT_EQ(leaderboards + achievements, 0) << "signed out";

    ASSERT_TRUE(SignIn());
    GooglePlayManager::ShowLeaderboard(kFfa);  // a single board's screen: none
    GooglePlayManager::IncrementAchievement(GameServicesIds::achievement_collector, 50.0);
    EXPECT_EQ(leaderboards, 0);
    GooglePlayManager::ShowLeaderboard();
    GooglePlayManager::ShowAchievementsUI();
    EXPECT_EQ(leaderboards, 1);
    EXPECT_EQ(achievements, 1);
    WaitIdle();
    EXPECT_TRUE(Posts().empty()) << "an increment sends nothing";

    // Back to signed out, so that the attempt below has to ask the service again instead of
    // resting on the earlier success.
    GooglePlayManager::ResetForTests();
    front.Stop();
    // Capturing starts after the front has stopped, so the warnings counted come from the one
    // failing sign-in. It must log exactly one such line.
    engine::LogCapture log;
    EXPECT_FALSE(SignIn());
    EXPECT_FALSE(GooglePlayManager::Authenticated());
    const auto warnings = log.Messages(engine::LogLevel::Warning);
    EXPECT_EQ(
        std::count_if(warnings.begin(), warnings.end(),
                      [](const std::string& m) { return m.starts_with("game services: sign-in failed"); }),
        1);
}

TEST_F(GameServicesTest, TheProfilesAchievementsReachTheServiceOnceThePlatformServicesRun) {
    // From here on the test makes no call to sign in or to unlock: the platform services must do
    // both by themselves.
    PlatformServices::Build(*scene, ctx->context);
    Step(1);
    WaitIdle();  // the silent sign-in at start
    ASSERT_TRUE(GooglePlayManager::Authenticated());
    UserData& profile = UserData::Instance();
    profile.BuySkinByCoin(1, 0, false);  // owned now, whether or not it was before
    // Changing the skin in use is what earns the achievement. The unlock has to travel from the
    // profile to the service without a direct GooglePlayManager call.
    ASSERT_TRUE(profile.SetCurUseSkinId(1));
    WaitIdle();
    bool answered = false;
    GooglePlayManager::FetchAchievements([&](std::optional<std::vector<GooglePlayManager::Unlocked>> list) {
        // Set before the assertions, because a failing ASSERT returns from the callback at once
        // and the wait below would miss the answer.
        answered = true;
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 1u);
        EXPECT_EQ((*list)[0].achievementId, GameServicesIds::achievement_first_change);
        EXPECT_GT((*list)[0].unlockedAtMs, 0);
    });
    RunUntil([&] { return answered; });
    EXPECT_TRUE(answered);
}

TEST(GameServicesAnswers, OnlyAnswersOfTheServicesShapeAreRead) {
    const std::string row = R"({"rank": 1, "playerId": "p", "name": "Ann", "score": 5})";
    struct Case {
        std::string text;
        bool reads;
    };
    // A board is read only if it carries the id asked for, entries is an array whose rows have the
    // right types, and the player key is present, either null or a full row. Leaving player out is
    // refused even when entries is empty, and so is a rank sent as the text "1".
    const Case boards[] = {
        {R"({"leaderboardId": "b", "entries": [)" + row + R"(], "player": null})", true},
        {R"({"leaderboardId": "b", "entries": [], "player": )" + row + "}", true},
        {R"({"error": "no such board"})", false},
        {R"({"leaderboardId": "other", "entries": [], "player": null})", false},
        {R"({"leaderboardId": "b", "entries": [{"rank": "1", "playerId": "p", "name": "A", "score": 5}],
             "player": null})",
         false},
        {R"({"leaderboardId": "b", "entries": [{"rank": 1, "playerId": "p", "name": 7, "score": 5}],
             "player": null})",
         false},
        {R"({"leaderboardId": "b", "entries": {}, "player": null})", false},
        {R"({"leaderboardId": "b", "entries": []})", false},
        {"[]", false},
        {"not json", false},
    };
    for (const Case& c : boards)
        EXPECT_EQ(GooglePlayManager::ParseBoard(c.text, "b").has_value(), c.reads) << c.text;

    // The same strictness for achievement lists: another player's id, a missing list, or a time
    // sent as the text "17" instead of the number 17 gives no result.
    const Case lists[] = {
        {R"({"playerId": "me", "achievements": [{"achievementId": "a", "unlockedAt": 17}]})", true},
        {R"({"playerId": "me", "achievements": []})", true},
        {R"({"playerId": "someone else", "achievements": []})", false},
        {R"({"playerId": "me", "achievements": [{"achievementId": "a", "unlockedAt": "17"}]})", false},
        {R"({"playerId": "me"})", false},
        {R"({"error": "storage error"})", false},
    };
    for (const Case& c : lists)
        EXPECT_EQ(GooglePlayManager::ParseAchievements(c.text, "me").has_value(), c.reads) << c.text;
}

TEST(GameServicesAnswers, QueryValuesArePercentEncoded) {
    EXPECT_EQ(GooglePlayManager::QueryValue("com.ringblade.game"), "com.ringblade.game");
    // Left as it is, the & would end the value and start a second leaderboardId parameter.
    // Escaped, the whole text stays one value.
    EXPECT_EQ(GooglePlayManager::QueryValue("a&leaderboardId=x y"), "a%26leaderboardId%3Dx%20y");
    // Encoding works on UTF-8 bytes, so the single letter é becomes two escapes, %C3%A9.
    EXPECT_EQ(GooglePlayManager::QueryValue("é+/?#"), "%C3%A9%2B%2F%3F%23");
}

// The ranking board (the service's /API/app/leaderboard) ranks the board its settings name; the game
// reports FFA scores under the id in its scene data. Both shipped values must be the same board.
TEST_F(GameServicesTest, TheRankingBoardIsTheBoardTheGameReportsUnder) {
    std::ifstream in(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Match.json");
    const nlohmann::json match = nlohmann::json::parse(in);
    const std::string ffa = match.at("ffaModeLeaderboardID").get<std::string>();
    EXPECT_EQ(ffa, service::Config{}.rankingLeaderboardId);
    EXPECT_EQ(ffa, kFfa);
    EXPECT_EQ(match.at("teamModeLeaderboardID").get<std::string>(), kTeam);
    // The default built into GameSettings has to agree with the scene data as well, for code that
    // uses the settings without loading a scene.
    EXPECT_EQ(GameSettings{}.teamModeLeaderboardID, kTeam);

    // And on the wire: a score reported under the scene's id moves the player on the ranking board.
    UserData::Instance().SetUserName("Ranked_One");
    ASSERT_TRUE(SignIn());
    GooglePlayManager::PostScore(2600, ffa);
    WaitIdle();
    // Connects to the service's own port and not to the front, so this request is neither recorded
    // nor open to planned failures.
    httplib::Client client("127.0.0.1", ServicePort());
    const auto answer = client.Post("/API/app/leaderboard",
                                    httplib::Params{{"UserId", UserData::Instance().SelfData().UserId},
                                                    {"Level", "0"},
                                                    {"Name", "Ranked_One"},
                                                    {"AppPackage", AppInfo::Instance().BUNDLE_ID}});
    ASSERT_TRUE(answer);
    ASSERT_EQ(answer->status, 200) << answer->body;
    const auto doc = nlohmann::json::parse(answer->body);
    ASSERT_EQ(doc.at("list").size(), 1u);
    EXPECT_EQ(doc["list"][0]["name"], "Ranked_One");
    // The level comes from the reported score and not from the Level of 0 sent above: one plus
    // 2600 divided by the configured scorePerLevel.
    EXPECT_EQ(doc["list"][0]["level"], 1 + 2600 / service::Config{}.scorePerLevel);
}

}  // namespace
