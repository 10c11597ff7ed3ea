/*
 * Drives the leaderboard from its web request down to the rows on screen. The fetch tests set the
 * answer and status of a loopback server, call LoadAndWait, and then read the effects from the
 * profile, the cache file and the parsed data. The panel test talks to the embedded service
 * instead, then stops it to see the cached board. The figure, name and medal tests call their code
 * directly without a fetch. Ranking, profile and rate-limit state is shared by the whole process,
 * so the fixture resets it before and after each test.
 */
#include "engine/core/BackgroundWork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestPump.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "profile/TimeSpanManager.h"
#include "profile/UserData.h"
#include "progression/ItemforRank.h"
#include "progression/RankingData.h"
#include "progression/RankingPanel.h"
#include "service/Service.h"
#include "shell/AppInfo.h"
#include "support/FileBytes.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using Zanth::RankingData;
using Zanth::RankingPanel;
using Zanth::UserData;

// Keeps the tips in order, so a test can check both their number and their text.
struct TipRecorder : ITips {
    std::vector<std::string> shown;
    void ShowTips(const std::string& text) override { shown.push_back(text); }
};

class LeaderboardTest : public testsupport::SceneFixture {
  protected:
    // One temporary folder holds the settings store and the ranking cache, so a test starts with
    // neither. The server's address is set after ResetState because it lives on the RankingData
    // instance which that call discards; a test that resets again must set it again.
    void SetUp() override {
        SceneFixture::SetUp();
        loop->AddSystem(background);
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::DataFolder::Set(folder.Path());
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder / "settings.db"));
        ResetState();
        server.server.Post("/API/app/leaderboard",
                           [this](const httplib::Request& req, httplib::Response& res) {
                               bodies.push_back(req.body);
                               res.status = status;
                               res.set_content(answer, "application/json");
                           });
        server.Start();
        RankingData::Instance().baseUrl = server.Url();
        ctx.context.services.tips.Set(tips, &scene->CreateObject("tips"));
    }
    // The server stops first, so that no request reaches the handler while the state is being torn
    // down. The singletons are reset while the settings store is still open, and the background
    // system leaves the loop before the base class takes its scene down.
    void TearDown() override {
        server.Stop();
        ResetState();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Resources::SetRoot("assets");
        loop->RemoveSystem(background);
        SceneFixture::TearDown();
    }
    // isHadLoadLoc is a class static and is cleared by hand beside the instance. The time-span
    // state goes too, so that a Load is not refused on account of an earlier one.
    static void ResetState() {
        RankingData::ResetForTests();
        RankingData::isHadLoadLoc = false;
        Zanth::TimeSpanManager::ResetForTests();
        UserData::ResetForTests();
        UserData::ResetClassStateForTests();
        AppInfo::ResetForTests();
    }
    /// One Load, run to its end; how many times the completion ran.
    int LoadAndWait() {
        // Expects the Load to be accepted, since a refused one never runs its completion and the
        // count would stay 0. The wait ends at the first completion, so a result of 1 means that
        // it did not run twice by then.
        int finished = 0;
        EXPECT_TRUE(RankingData::Instance().Load([&] { ++finished; }));
        RunUntil([&] { return finished > 0; });
        return finished;
    }
    std::filesystem::path CacheFile() const { return folder / "RankingData.json"; }
    /// The cache's text (the file ends with a line feed the answer did not have).
    std::string Cached() const {
        std::string text = testsupport::ReadFileBytes(CacheFile());
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    // The service's own position is fixed at 7, while the second row carries the rank passed in. A
    // test can thus tell which of the two was used: with the player's id and rank 2 the profile
    // must become 2, with a stranger's id it must become 7.
    static std::string Answer(const std::string& selfId, int selfRank) {
        return R"({"userCurRank": 7, "list": [{"userId": "a", "rank": 1, "name": "Ann", "level": 9},)"
               R"({"userId": ")" +
               selfId + R"(", "rank": )" + std::to_string(selfRank) + R"(, "name": "Me", "level": 3}]})";
    }

    testsupport::TestContext ctx;
    testsupport::TempFolder folder;
    engine::BackgroundWork background;
    testsupport::LoopbackServer server;
    TipRecorder tips;
    std::vector<std::string> bodies;
    // The handler reads answer and status at each request, so a change takes effect from the next
    // one.
    std::string answer;
    int status = 200;
};

TEST_F(LeaderboardTest, AGoodAnswerIsCachedVerbatimAndMovesTheProfileThenTheRateLimitHolds) {
    UserData& profile = UserData::Instance();
    profile.SetUserName("ZoeQ");
    const std::string self = profile.SelfData().UserId;
    answer = Answer(self, 2);
    EXPECT_EQ(LoadAndWait(), 1);
    ASSERT_EQ(bodies.size(), 1u);
    // The four fields in order, the stored position as the level.
    EXPECT_EQ(bodies[0], "UserId=" + self + "&Level=0&Name=ZoeQ&AppPackage=com.ringblade.game");
    ASSERT_TRUE(RankingData::Instance().rankData);
    // The answer said 7, but the player's own row says 2: the row wins and is written over the
    // parsed value. The cache below still holds the text as it was sent.
    EXPECT_EQ(RankingData::Instance().rankData->userCurRank, 2);
    EXPECT_EQ(profile.SelfData().Ranking, 2);
    EXPECT_EQ(Cached(), answer);

    // Within ten seconds nothing goes out, and the data is there at once.
    int finished = 0;
    // A refused Load returns false and does not run its completion, so a caller must use the data
    // already held instead of waiting. The 30 steps give a stray request time to show up.
    EXPECT_FALSE(RankingData::Instance().Load([&] { ++finished; }));
    Step(30);
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(finished, 0);
    EXPECT_NE(RankingData::Instance().GetRanking(), nullptr);
}

TEST_F(LeaderboardTest, AListWithoutThePlayerTakesTheServicePosition) {
    answer = Answer("someone-else", 2);
    EXPECT_EQ(LoadAndWait(), 1);
    EXPECT_EQ(UserData::Instance().SelfData().Ranking, 7);
}

// A failed fetch still runs the completion once, logs one error and leaves the cache file as it
// was. Only the shown data comes from the cache; the profile's position does not move.
TEST_F(LeaderboardTest, BadAnswersAndADeadServerLeaveTheProfileAndFallBackAsTheyShould) {
    const std::string cached =
        R"({"userCurRank": 4, "list": [{"userId": "c", "rank": 1, "name": "Cached", "level": 2}]})";
    struct Case {
        const char* name;
        std::string body;
        int status;
        bool dead;
        bool fromCache;
    };
    // Every one is a failed fetch: the cache is kept, the board falls back to it, one error line.
    const Case cases[] = {
        {"empty text", "", 200, false, true},
        {"not JSON", "<html>oops", 200, false, true},
        {"no list", R"({"userCurRank": 3})", 200, false, true},
        {"an error object", R"({"error": "name required"})", 200, false, true},
        {"null", "null", 200, false, true},
        {"an array", "[1, 2]", 200, false, true},
        {"rows of the wrong shape", R"({"userCurRank": 3, "list": [{"rank": "first"}]})", 200, false, true},
        {"a list that is no list", R"({"userCurRank": 3, "list": {"rank": 1}})", 200, false, true},
        {"bad request", R"({"error": "bad"})", 400, false, true},
        {"not found", R"({"error": "no route"})", 404, false, true},
        {"server error", R"({"error": "down"})", 500, false, true},
        {"dead server", "", 200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a clean start, or data loaded by the one before could pass for this
        // one's fallback. The address has to be set again after it.
        ResetState();
        RankingData::Instance().baseUrl = server.Url();
        // 12 appears neither in the bad answers (3) nor in the cache (4), so a position taken from
        // either would show.
        UserData::Instance().SetUserRank(12);
        { std::ofstream(CacheFile(), std::ios::binary) << cached; }
        // The braces around the write above close the stream, so the cache is complete on disk
        // before Load reads it.
        answer = c.body;
        status = c.status;
        if (c.dead)
            RankingData::Instance().baseUrl = "http://127.0.0.1:1";
        // Made anew for each case, so the count covers the errors of this one fetch.
        engine::LogCapture log;
        EXPECT_EQ(LoadAndWait(), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_EQ(UserData::Instance().SelfData().Ranking, 12);
        EXPECT_EQ(Cached(), cached);
        const auto& data = RankingData::Instance().rankData;
        EXPECT_EQ(data.has_value(), c.fromCache);
        if (data && c.fromCache) {
            EXPECT_EQ(data->list.at(0).name, "Cached");
        }
    }
}

TEST(LeaderboardBoardIdTest, TheGameReportsUnderTheBoardTheServiceRanksBy) {
    // The match reports the free-for-all best under its scene setting; the service ranks the
    // leaderboard by its own setting. A mismatch would leave every player unscored.
    std::ifstream in(std::string(RINGBLADE_TEST_ASSETS) + "/Scene/Match.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which the
    // next check reports as a plain failure.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(scene.is_object());
    const auto found = scene.find("ffaModeLeaderboardID");
    ASSERT_NE(found, scene.end());
    EXPECT_EQ(found->get<std::string>(), service::Config{}.rankingLeaderboardId);
}

// The base is a = lastRank - rank, and a random factor raises it. For 600 to 500, a = 100 and
// e^0.7 is about 2.01, so the figure lies between 100 and 201. For 15 to 10, a = 5 and the top is
// 2 x 5 - 1 = 9. The result is 0 when a is 0 or negative (30 to 40 gives -10), and also when the
// rank less the last level is below 1, as in 3 - 5 = -2.
TEST_F(LeaderboardTest, TheFigureOfPlayersPassed) {
    struct Case {
        int rank, lastRank, lastLevel, low, high;
    };
    const Case cases[] = {
        {500, 600, 1, 100, 201},  // a = 100, f in [1, e^0.7]
        {15, 15, 1, 0, 0},        // nobody passed
        {10, 15, 1, 5, 9},        // near the top: a .. 2a - 1
        {3, 9, 5, 0, 0},          // R - Ll < 1
        {40, 30, 1, 0, 0},        // fell back
    };
    // A fixed seed makes the draws the same in each run.
    RankingData::Instance().Seed(3);
    for (const Case& c : cases) {
        // The figure is random, so each case is drawn 50 times against its bounds. The inputs are
        // set again before each draw, so that none depends on what the last call left behind.
        for (int i = 0; i < 50; ++i) {
            UserData::Instance().SetUserRank(c.rank);
            UserData::LastRank = c.lastRank;
            UserData::Lastlevel = c.lastLevel;
            const int n = RankingData::Instance().GeFaketBeyongNumber();
            EXPECT_GE(n, c.low) << c.rank;
            EXPECT_LE(n, c.high) << c.rank;
        }
    }
}

// Cleaning comes before measuring. "a-b" loses its hyphen and is refused with two letters left,
// while "[Zed]!?" passes with three. Sixteen characters are accepted and seventeen refused. The
// name in escaped bytes is three characters in nine bytes, so it is the characters that count.
// Outer blanks are trimmed, a tab inside becomes a space, and "#" and "_" stay.
TEST_F(LeaderboardTest, NamesAreCleanedAndMeasuredInCharacters) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
    };
    const Case cases[] = {
        {"a-b", false, ""},
        {"abcdefghijklmnop", true, "abcdefghijklmnop"},
        {"abcdefghijklmnopq", false, ""},
        {"  Ann#_1  ", true, "Ann#_1"},
        {"Ann\tLee", true, "Ann Lee"},
        {"A\u200Bn\u202E", false, ""},  // format characters go, leaving two letters
        {"\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB8\x80", true, "\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB8\x80"},
        {"[Zed]!?", true, "Zed"},
    };
    // The panel is added directly rather than through Build, as only its name check is called
    // here.
    engine::GameObject& host = scene->CreateObject("panel");
    host.SetActive(false);
    auto& panel = host.AddComponent<RankingPanel>(ctx.context);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        tips.shown.clear();
        // Cleared for each case, so that an empty name after a refusal is not hidden by the one
        // accepted before it.
        panel.iptNameStr.clear();
        panel.OnInputNameFinish(c.typed);
        EXPECT_EQ(panel.isNameCorect, c.accepted);
        EXPECT_EQ(panel.iptNameStr, c.stored);
        EXPECT_EQ(tips.shown.size(), c.accepted ? 0u : 1u);
    }
    // White space alone is not a name attempt at all.
    tips.shown.clear();
    // Unlike a name that is too short, a blank entry raises no tip.
    panel.OnInputNameFinish(" \t ");
    EXPECT_TRUE(tips.shown.empty());
}

TEST_F(LeaderboardTest, MedalsForTheFirstThreePlacesWithTheImagesThereAre) {
    engine::GameObject& row = scene->CreateObject("row");
    auto& item = row.AddComponent<Zanth::ItemforRank>();
    auto& ico = scene->CreateObject("ico", &row).AddComponent<engine::Image>();
    auto& text = scene->CreateObject("rank", &row).AddComponent<engine::Text>();
    item.ico = &ico;
    item.txtRank = &text;
    const auto m1 = engine::SpriteAssets::Get("UI/medal1");
    const auto m2 = engine::SpriteAssets::Get("UI/medal2");
    const auto m3 = engine::SpriteAssets::Get("UI/medal3");
    ASSERT_TRUE(m1 && m2 && m3);
    // The sprite for place n is at index n - 1.
    item.RankThreeSprit = {m1, m2, m3};
    item.SetRank(2);
    EXPECT_EQ(ico.sprite, m2);
    EXPECT_EQ(ico.color.a, 1.0f);
    EXPECT_EQ(text.text, "");
    // Past third place the medal is hidden through its alpha and the number is shown instead.
    item.SetRank(4);
    EXPECT_EQ(ico.color.a, 0.0f);
    EXPECT_EQ(text.text, "4");
    // With only two images, third place has none and must fall back to its number rather than read
    // past the end of the list.
    item.RankThreeSprit = {m1, m2};
    item.SetRank(3);
    EXPECT_EQ(text.text, "3");
    // The same row goes from a number back to a medal, so SetRank must also clear the text it
    // wrote before.
    item.SetRank(1);
    EXPECT_EQ(ico.sprite, m1);
    EXPECT_EQ(text.text, "");
}

// Follows one panel through a live board, a rename and a run without the service. The service
// keeps its database and directories in a folder of its own, apart from the game's settings and
// cache.
TEST_F(LeaderboardTest, ThePanelShowsTheEmbeddedServiceRankingWithThePlayersRowAndFallsBackOffline) {
    testsupport::TempFolder serviceFolder;
    service::Config config;
    config.dbPath = (serviceFolder / "service.db").string();
    std::filesystem::create_directories(serviceFolder / "content");
    std::filesystem::create_directories(serviceFolder / "files");
    config.contentDir = (serviceFolder / "content").string();
    config.filesDir = (serviceFolder / "files").string();
    config.rateBurst = 0;
    auto service = std::make_unique<service::Service>(config);
    const auto started = service->Start();
    ASSERT_TRUE(started) << started.error;
    RankingData::Instance().baseUrl = service->BaseUrl();

    // Another player first, with a score, so the player is second.
    httplib::Client client("127.0.0.1", started.port);
    // Only the rival has a score when the board is first shown, which puts the player second and
    // makes the row order predictable.
    ASSERT_TRUE(client.Post("/API/games/score",
                            httplib::Params{{"appPackage", "com.ringblade.game"},
                                            {"playerId", "rival"},
                                            {"leaderboardId", "leaderboard_ffa_game_mode_high_score"},
                                            {"score", "1200"},
                                            {"name", "Rival"}}));

    const std::string defaultName = UserData::Instance().SelfData().Name;
    RankingPanel& panel = RankingPanel::Build(*scene, scene->CreateObject("root"), ctx.context);
    // Build also registers the panel as the ranking board, so the test opens it through the
    // services as other code would.
    EXPECT_TRUE(ctx.context.services.rankingBoard->HasRankingBoard());
    ctx.context.services.rankingBoard->ShowRankingBoard();
    // The rows arrive with the service's answer some frames later, so their number is awaited
    // before they are read.
    RunUntil([&] { return panel.ActiveRows().size() == 2; });
    const auto rows = panel.ActiveRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->tetName->text, "Rival");
    EXPECT_EQ(rows[0]->txtLv->text, "LV:3");
    EXPECT_EQ(rows[1]->tetName->text, defaultName);
    // The player's own row is told apart by its background sprite alone.
    EXPECT_EQ(rows[1]->back->sprite, rows[1]->selfRowSprite);
    EXPECT_NE(rows[0]->back->sprite, rows[0]->selfRowSprite);
    EXPECT_EQ(UserData::Instance().SelfData().Ranking, 2);
    EXPECT_EQ(panel.txtCurRank->text, "Your current ranking: 2");
    EXPECT_FALSE(std::filesystem::is_empty(CacheFile()));

    // A rename shows in the player's row at once, through the service.
    panel.OnClickIptName();
    ASSERT_TRUE(panel.iptNamePanel->activeSelf());
    panel.iptName->SetText("Blade_Runner");
    // The end of editing is reported by hand, because SetText only fills the field. The name must
    // pass this check before OK is clicked, which closes the entry panel and sends the rename.
    panel.OnInputNameFinish(panel.iptName->text());
    panel.OnClickIptNameOk();
    EXPECT_FALSE(panel.iptNamePanel->activeSelf());
    RunUntil([&] { return panel.ActiveRows().at(1)->tetName->text == "Blade_Runner"; });
    EXPECT_EQ(panel.ActiveRows().at(1)->tetName->text, "Blade_Runner");
    EXPECT_EQ(panel.txtName->text, "NAME:Blade_Runner");

    // A new run with the service gone: the cached board still shows.
    panel.OnClickBack();
    service->Stop();
    // Drops the loaded board and the rate limit but keeps the profile and the cache file, so what
    // the panel shows next can only come from the file. The new instance needs the old address
    // again, where nothing answers now.
    RankingData::ResetForTests();
    RankingData::isHadLoadLoc = false;
    Zanth::TimeSpanManager::ResetForTests();
    RankingData::Instance().baseUrl = "http://127.0.0.1:" + std::to_string(started.port);
    panel.ShowRankingBoard();
    // Waits for the request to end as well as for the data: cached data may be there before the
    // failure is known, and the offline tip is checked below.
    RunUntil([] {
        return engine::WebRequestPump::Default().ActiveCount() == 0 && RankingData::Instance().rankData;
    });
    Step(2);
    EXPECT_TRUE(RankingData::Instance().rankData);
    EXPECT_EQ(panel.ActiveRows().size(), 2u);
    // The offline hint is the only tip of the whole test, so neither the first load nor the
    // accepted rename raised one.
    EXPECT_EQ(tips.shown, (std::vector<std::string>{RankingPanel::notInternetHint}));
}

}  // namespace
