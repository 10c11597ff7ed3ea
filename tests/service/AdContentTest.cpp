// Ad configuration and the promoted-game list: wire members, lookup order, "[]", broken content.

#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;

class AdContentTest : public ServiceFixture {
  protected:
    httplib::Result AdConfig(const std::string& query) { return Client().Get("/API/adConfig?" + query); }
    httplib::Result GameList(const std::string& package) {
        return Post("/API/adAppList", {{"package", package}, {"version_code", "1"}, {"type", "1"}});
    }
};

RINGBLADE_BOTH_BACKENDS(AdContentTest);

void ExpectAdKind(const json& kind, bool withFrequency) {
    EXPECT_EQ(Keys(kind),
              withFrequency ? Sorted({"enable", "flow", "frequency"}) : Sorted({"enable", "flow"}));
    EXPECT_TRUE(kind["enable"].is_boolean());
    for (const json& flow : kind["flow"]) {
        EXPECT_EQ(Keys(flow), Sorted({"key", "platform", "weight"}));
        EXPECT_TRUE(flow["key"].is_string() && flow["platform"].is_string() &&
                    flow["weight"].is_number_integer());
    }
    if (!withFrequency)
        return;
    for (const json& row : kind["frequency"]) {
        EXPECT_EQ(Keys(row), Sorted({"key", "value"}));
        EXPECT_TRUE(row["key"].is_number_integer() && row["value"].is_number_integer());
    }
}

TEST_P(AdContentTest, ShippedAdConfigurationHasExactlyThePolymerMembers) {
    Start();
    auto res = AdConfig("appPackage=com.ringblade.game&versionCode=1");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    const json cfg = json::parse(res->body);
    EXPECT_EQ(Keys(cfg), Sorted({"version", "versionDesc", "enable", "defultInitAdPlatform",
                                 "autoAdLoadingMode", "oldUserIdentTime", "refreshFrequencySecond",
                                 "bannerConfig", "interConfig", "rebornConfig", "skinConfig"}));
    EXPECT_EQ(cfg["enable"], true);
    EXPECT_TRUE(cfg["version"].is_string() && cfg["versionDesc"].is_string());
    EXPECT_TRUE(cfg["oldUserIdentTime"].is_number_integer() &&
                cfg["refreshFrequencySecond"].is_number_integer());
    ExpectAdKind(cfg["bannerConfig"], false);
    ExpectAdKind(cfg["interConfig"], true);
    ExpectAdKind(cfg["rebornConfig"], true);
    ExpectAdKind(cfg["skinConfig"], false);
    EXPECT_GE(cfg["interConfig"]["flow"].size(), 2u);
}

TEST_P(AdContentTest, MostSpecificConfigurationWinsAndGapsAreFilled) {
    const auto root = temp_.Path() / "content" / "adconfig";
    WriteFile(root / "default.json", R"({"versionDesc":"global"})");
    WriteFile(root / "com.a" / "default.json", R"({"versionDesc":"package"})");
    WriteFile(root / "com.a" / "7.json",
              R"({"versionDesc":"version","enable":true,"interConfig":{"enable":true,
        "flow":[{"key":"k","platform":"Beacon","weight":2}],"frequency":[{"key":0,"value":3}]},"extra":1})");
    config_.contentDir = (temp_.Path() / "content").string();
    Start();
    struct Case {
        const char* query;
        const char* desc;
    };
    const Case cases[] = {{"appPackage=com.a&versionCode=7", "version"},
                          {"appPackage=com.a&versionCode=8", "package"},
                          {"appPackage=com.b&versionCode=7", "global"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto res = AdConfig(c.query);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200);
        const json cfg = json::parse(res->body);
        EXPECT_EQ(cfg["versionDesc"], c.desc);
        EXPECT_FALSE(cfg.contains("extra"));
        ExpectAdKind(cfg["skinConfig"], false);  // missing in the file, present on the wire
        ExpectAdKind(cfg["rebornConfig"], true);
    }
    EXPECT_EQ(json::parse(AdConfig(cases[0].query)->body)["interConfig"]["flow"][0]["weight"], 2);
}

TEST_P(AdContentTest, BadRequestsMissingAndBrokenConfigurations) {
    const auto root = temp_.Path() / "content" / "adconfig";
    WriteFile(root / "com.broken" / "default.json", R"({"enable":"yes"})");
    WriteFile(root / "com.garbled" / "default.json", "{not json");
    config_.contentDir = (temp_.Path() / "content").string();
    Start();
    struct Case {
        const char* query;
        int status;
    };
    const Case cases[] = {
        {"versionCode=1", 400},
        {"appPackage=com.a", 400},
        {"appPackage=..&versionCode=1", 400},
        {"appPackage=com.a/../../x&versionCode=1", 400},
        {"appPackage=com.a&versionCode=1a", 400},
        {"appPackage=com.a&appPackage=com.b&versionCode=1", 400},
        {"appPackage=com.nothing&versionCode=1", 404},  // no global default in this content folder
        {"appPackage=com.broken&versionCode=1", 500},
        {"appPackage=com.garbled&versionCode=1", 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto res = AdConfig(c.query);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
    }
}

TEST_P(AdContentTest, GameListHasTheGameMembersAndAbsoluteFileAddresses) {
    Start();
    auto res = GameList("com.ringblade.game");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json games = json::parse(res->body);
    ASSERT_EQ(games.size(), 3u);
    const std::string files = "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/";
    for (const json& game : games) {
        EXPECT_EQ(Keys(game), Sorted({"appName", "iconURL", "title", "showMore", "moreText", "packageName",
                                      "link", "bannerLink", "interLink", "gifLink", "videoLink"}));
        for (const auto& [key, value] : game.items())
            EXPECT_TRUE(value.is_string()) << key;
        EXPECT_EQ(game["iconURL"].get<std::string>().rfind(files, 0), 0u) << game["iconURL"];
        EXPECT_EQ(game["gifLink"].get<std::string>().rfind(files, 0), 0u) << game["gifLink"];
        // Each address the list names is really served.
        for (const char* key : {"iconURL", "gifLink"}) {
            const auto path =
                game[key].get<std::string>().substr(files.size() - std::string("/files/").size());
            auto file = Client().Get(path);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->status, 200) << path;
        }
    }
}

TEST_P(AdContentTest, GameListAnswersEmptyBracketsAndNeverPromotesTheAskingGame) {
    Start();
    auto none = GameList("com.ringblade.nopromo");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 200);
    EXPECT_EQ(none->body, "[]");

    auto self = GameList("com.ringblade.lanternkeep");
    ASSERT_TRUE(self);
    const json games = json::parse(self->body);
    ASSERT_EQ(games.size(), 2u);
    for (const json& game : games)
        EXPECT_NE(game["packageName"], "com.ringblade.lanternkeep");

    auto missing = Post("/API/adAppList", {{"version_code", "1"}, {"type", "1"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
}

TEST_P(AdContentTest, PublicAddressReplacesTheHostInFileLinks) {
    config_.publicBaseUrl = "https://ads.example.test/";
    Start();
    const json games = json::parse(GameList("com.ringblade.game")->body);
    EXPECT_EQ(games[0]["iconURL"], "https://ads.example.test/files/icons/pebble-drift.png");
}

TEST_P(AdContentTest, FileLinksNeverTakeTheAddressFromTheHostHeader) {
    Start();
    const std::string own = "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/";
    auto res = Client().Post("/API/adAppList", {{"Host", "evil.example:666"}},
                             "package=com.ringblade.game&version_code=1&type=1",
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json games = json::parse(res->body);
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games[0]["iconURL"], own + "icons/pebble-drift.png");
    EXPECT_EQ(res->body.find("evil"), std::string::npos);

    // Listening on every interface, the links name the address the client actually reached.
    Stop();
    config_.bindAddress = "0.0.0.0";
    Start();
    auto wide = Client().Post("/API/adAppList", {{"Host", "evil.example"}},
                              "package=com.ringblade.game&version_code=1&type=1",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(wide);
    EXPECT_EQ(json::parse(wide->body)[0]["iconURL"],
              "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/icons/pebble-drift.png");
}

TEST_P(AdContentTest, NoGameListFileMeansNoPromotion) {
    config_.contentDir = temp_.Path().string();
    Start();
    auto res = GameList("com.ringblade.game");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "[]");
}

}  // namespace
}  // namespace service::test
