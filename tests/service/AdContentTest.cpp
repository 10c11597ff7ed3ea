// Ad configuration and the promoted-game list: wire members, lookup order, "[]", broken content.

#include "service/ServiceLog.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;

// The helpers hand back the raw result, so a test can check the connection, the status and the
// body separately. `AdConfig` takes the query as text, which lets tests send missing, doubled or
// malformed parameters.
class AdContentTest : public ServiceFixture {
  protected:
    httplib::Result AdConfig(const std::string& query) { return Client().Get("/API/adConfig?" + query); }
    httplib::Result GameList(const std::string& package) {
        return Post("/API/adAppList", {{"package", package}, {"version_code", "1"}, {"type", "1"}});
    }
};

// Every `TEST_P` below runs once per storage backend, so the answers must not depend on which one
// is in use.
RINGBLADE_BOTH_BACKENDS(AdContentTest);

// Compares whole key sets, so an extra member fails just as a missing one does, while their order
// does not matter. The loops accept empty lists; a caller that needs entries has to check the size
// itself.
void ExpectAdKind(const json& kind, bool withFrequency) {
    EXPECT_EQ(Keys(kind),
              withFrequency ? Sorted({"enable", "flow", "frequency"}) : Sorted({"enable", "flow"}));
    EXPECT_TRUE(kind["enable"].is_boolean());
    for (const json& flow : kind["flow"]) {
        EXPECT_EQ(Keys(flow), Sorted({"key", "platform", "weight"}));
        EXPECT_TRUE(flow["key"].is_string() && flow["platform"].is_string() &&
                    flow["weight"].is_number_integer());
    }
    // For these kinds the key check above has already shown that there is no `frequency` to walk
    // through.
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
    // The names are compared letter for letter, as the game reads them. Changing the spelling of
    // one on the service side alone would break the game's reading and fails here.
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
    // `ExpectAdKind` would pass with an empty flow, so the shipped content is held to at least two
    // entries here.
    EXPECT_GE(cfg["interConfig"]["flow"].size(), 2u);
}

// Three files answer three queries. Package com.a with version 7 finds its own file, version 8
// falls back to the package default, and com.b, which has no folder, falls back to the default at
// the root.
TEST_P(AdContentTest, MostSpecificConfigurationWinsAndGapsAreFilled) {
    const auto root = temp_.Path() / "content" / "adconfig";
    WriteFile(root / "default.json", R"({"versionDesc":"global","defultInitAdPlatform":"Halo"})");
    WriteFile(root / "com.a" / "default.json", R"({"versionDesc":"package","defultInitAdPlatform":"Halo"})");
    // This file leaves out the reborn and skin sections and adds an unknown member, so one answer
    // shows both the filling of gaps and the dropping of extras.
    WriteFile(
        root / "com.a" / "7.json",
        R"({"versionDesc":"version","enable":true,"defultInitAdPlatform":"Beacon","interConfig":{"enable":true,
        "flow":[{"key":"k","platform":"Beacon","weight":2}],"frequency":[{"key":0,"value":3}]},"extra":1})");
    // Has to be set before `Start`, which brings the service up with this configuration.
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
        // Members are picked by name for the answer; the file is not passed through as it stands.
        EXPECT_FALSE(cfg.contains("extra"));
        ExpectAdKind(cfg["skinConfig"], false);  // missing in the file, present on the wire
        ExpectAdKind(cfg["rebornConfig"], true);
    }
    // Filling gaps must not overwrite what the file does give: the weight 2 written above has to
    // come back as 2.
    EXPECT_EQ(json::parse(AdConfig(cases[0].query)->body)["interConfig"]["flow"][0]["weight"], 2);
}

// What a studio's edit must keep for the game to use it; each one breaks the good configuration once.
TEST_P(AdContentTest, AnEditTheGameCannotUseIsRefusedAndTheLastGoodConfigurationIsServed) {
    std::vector<std::string> errors;
    // Keeps error lines only, so the counts below are not disturbed by whatever else the service
    // logs.
    ServiceLog::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    const auto file = temp_.Path() / "content" / "adconfig" / "com.edit" / "default.json";
    const std::string good = R"({"versionDesc":"good","enable":true,"defultInitAdPlatform":"Beacon",
        "autoAdLoadingMode":"LoadDefaultAds",
        "bannerConfig":{"enable":true,"flow":[{"key":"k1","platform":"Beacon","weight":1}]}})";
    WriteFile(file, good);
    config_.contentDir = (temp_.Path() / "content").string();
    Start();
    const std::string query = "appPackage=com.edit&versionCode=3";
    // This answer is the reference for the whole test: each refused edit must give back exactly
    // this body.
    auto first = AdConfig(query);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    EXPECT_TRUE(errors.empty());

    struct Case {
        const char* name;
        std::string from, to;  // the edit: `from` in the good text replaced by `to`
        const char* reason;    // part of the error line
    };
    // Each row breaks one rule. Network names are matched with their case, so "beacon" is refused.
    // The tab row writes the two characters \t into the file, which is still valid JSON; the tab
    // appears once the text is parsed, so the check has to look at decoded values. The last row
    // takes away the opening brace.
    const Case cases[] = {
        {"unknown network", R"("platform":"Beacon")", R"("platform":"Zeppelin")",
         "unknown network \"Zeppelin\""},
        {"unknown default network", R"("defultInitAdPlatform":"Beacon")",
         R"("defultInitAdPlatform":"beacon")", "unknown network"},
        {"no default network", R"("defultInitAdPlatform":"Beacon",)", "", "defultInitAdPlatform"},
        {"a flow without network", R"(,"platform":"Beacon")", "", "names no network"},
        {"a flow without key", R"("key":"k1",)", "", "no placement key"},
        {"unknown mode", "LoadDefaultAds", "LoadEverything", "autoAdLoadingMode"},
        {"a key with a space", R"("k1")", R"("k 1")", "white space"},
        {"a tab in a text", R"("good")", "\"go\\tod\"", "white space"},
        {"not JSON", "{", "", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each edit starts from the good text again, so one error line can be traced to one fault.
        std::string edited = good;
        const auto at = edited.find(c.from);
        // Guards the table itself: if the good text changes and `from` no longer occurs in it, the
        // case would otherwise write an unbroken file.
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, c.from.size(), c.to);
        WriteFile(file, edited);
        // Emptied after the edit and before the requests, so the count below covers this edit
        // alone.
        errors.clear();
        // The second request meets the same refused text. It must get the same answer without
        // another log line.
        for (int ask = 0; ask < 2; ++ask) {
            auto res = AdConfig(query);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200);
            EXPECT_EQ(res->body, first->body) << "the last good configuration";
        }
        ASSERT_EQ(errors.size(), 1u) << "one line per edit, not per request";
        // The line has to name the file, the reason and what is served instead, which is what
        // someone editing the content needs to find the mistake.
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("last good"), std::string::npos) << errors[0];
    }

    // A mended edit is served at once.
    WriteFile(file, std::string(good).replace(good.find("good"), 4, "mended"));
    // Served by the running service without a restart, so a refused edit does not block later
    // ones.
    EXPECT_EQ(json::parse(AdConfig(query)->body)["versionDesc"], "mended");
    // Takes the lambda out while `errors`, which it refers to, still exists.
    ServiceLog::SetSink({});
}

// Nothing good was ever loaded for this package, so there is no earlier configuration to fall back
// on. The answer is 500 although a usable default lies at the root: a broken specific file is
// reported and not covered up by a more general one.
TEST_P(AdContentTest, AConfigurationRefusedFromTheStartIsReportedAtStartAndAnsweredAsJsonError) {
    std::vector<std::string> errors;
    ServiceLog::SetSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error)
            errors.emplace_back(line);
    });
    const auto root = temp_.Path() / "content" / "adconfig";
    WriteFile(root / "com.zep" / "default.json", R"({"enable":true,"defultInitAdPlatform":"Zeppelin"})");
    WriteFile(root / "default.json", R"({"enable":true,"defultInitAdPlatform":"Beacon"})");
    config_.contentDir = (temp_.Path() / "content").string();
    Start();
    // No request has been made yet, so the line can only come from the check at start.
    ASSERT_EQ(errors.size(), 1u) << "checked when the service starts";
    EXPECT_NE(errors[0].find("none is served"), std::string::npos) << errors[0];
    auto res = AdConfig("appPackage=com.zep&versionCode=1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    const json body = json::parse(res->body);
    EXPECT_TRUE(body.contains("error") && body["error"].is_string());
    EXPECT_EQ(errors.size(), 1u) << "the same refused text is not reported again";
    ServiceLog::SetSink({});
}

TEST_P(AdContentTest, BadRequestsMissingAndBrokenConfigurations) {
    const auto root = temp_.Path() / "content" / "adconfig";
    // Valid JSON with a wrong type, while the next file is not JSON at all. Both must end as 500.
    WriteFile(root / "com.broken" / "default.json", R"({"enable":"yes"})");
    WriteFile(root / "com.garbled" / "default.json", "{not json");
    config_.contentDir = (temp_.Path() / "content").string();
    Start();
    struct Case {
        const char* query;
        int status;
    };
    // The 400 rows are refused for their shape, before any file is looked for: com.a has no file
    // here and would give 404 otherwise. Package names become part of a path, so dots and slashes
    // that climb out of the folder are refused. 404 means no file applies, and 500 means one
    // applies but cannot be used.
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
    // Built from the running service's own port, which is known only after `Start`.
    const std::string files = "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/";
    for (const json& game : games) {
        EXPECT_EQ(Keys(game), Sorted({"appName", "iconURL", "title", "showMore", "moreText", "packageName",
                                      "link", "bannerLink", "interLink", "gifLink", "videoLink"}));
        for (const auto& [key, value] : game.items())
            EXPECT_TRUE(value.is_string()) << key;
        // `rfind` with position 0 can match at the very beginning only, so this is a test for the
        // prefix.
        EXPECT_EQ(game["iconURL"].get<std::string>().rfind(files, 0), 0u) << game["iconURL"];
        EXPECT_EQ(game["gifLink"].get<std::string>().rfind(files, 0), 0u) << game["gifLink"];
        // Each address the list names is really served.
        for (const char* key : {"iconURL", "gifLink"}) {
            // Cuts off the scheme, host and port but keeps the leading /files/. With port 8080 the
            // prefix is 28 characters long and /files/ is 7, so the path starts at 21.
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
    // A game with nothing to promote still gets status 200, and the body is compared as text
    // because the two brackets are the agreed empty answer.
    auto none = GameList("com.ringblade.nopromo");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->status, 200);
    EXPECT_EQ(none->body, "[]");

    auto self = GameList("com.ringblade.lanternkeep");
    ASSERT_TRUE(self);
    const json games = json::parse(self->body);
    // The shipped list has three games; the asking one is taken out, which leaves two.
    ASSERT_EQ(games.size(), 2u);
    for (const json& game : games)
        EXPECT_NE(game["packageName"], "com.ringblade.lanternkeep");

    // Posted directly because `GameList` always sends a package. Without one the service could not
    // leave the asking game out, so the request is refused.
    auto missing = Post("/API/adAppList", {{"version_code", "1"}, {"type", "1"}});
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 400);
}

TEST_P(AdContentTest, AnEditedGameListThatDoesNotFitKeepsTheLastGoodList) {
    // The refusals are expected here, so their log lines are swallowed.
    ServiceLog::SetSink([](LogLevel, std::string_view) {});
    const auto file = temp_.Path() / "content" / "games.json";
    WriteFile(file,
              R"({"games":[{"appName":"A","packageName":"com.a"},{"appName":"B","packageName":"com.b"}]})");
    config_.contentDir = (temp_.Path() / "content").string();
    Start();
    // Taken before the first edit. It lists two games, so a broken file that was accepted in spite
    // of its single game would change the body.
    const std::string good = GameList("com.x")->body;
    ASSERT_EQ(json::parse(good).size(), 2u);
    // The second edit gives a plain text where a list belongs, and the third a list holding a
    // number. The third concerns com.y and not the asking com.x, yet one bad entry refuses the
    // whole file.
    const char* edits[] = {
        R"({"games":[{"appName":"A"}]})",  // no package: the game could not tell it from itself
        R"({"games":[{"appName":"A","packageName":"com.a"}],"promote":{"com.x":"com.a"}})",
        R"({"games":[{"appName":"A","packageName":"com.a"}],"promote":{"com.y":[1]}})",
        "[",
    };
    for (const char* edit : edits) {
        SCOPED_TRACE(edit);
        WriteFile(file, edit);
        auto res = GameList("com.x");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        EXPECT_EQ(res->body, good);
    }
    ServiceLog::SetSink({});
}

TEST_P(AdContentTest, PublicAddressReplacesTheHostInFileLinks) {
    // The setting ends in a slash and the expected link has a single one before files, so joining
    // the two must not double it.
    config_.publicBaseUrl = "https://ads.example.test/";
    Start();
    const json games = json::parse(GameList("com.ringblade.game")->body);
    EXPECT_EQ(games[0]["iconURL"], "https://ads.example.test/files/icons/pebble-drift.png");
}

TEST_P(AdContentTest, FileLinksNeverTakeTheAddressFromTheHostHeader) {
    Start();
    const std::string own = "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/";
    // Sends a Host header that differs from the address connected to. A link built from that
    // header would send the game elsewhere for its files.
    auto res = Client().Post("/API/adAppList", {{"Host", "evil.example:666"}},
                             "package=com.ringblade.game&version_code=1&type=1",
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json games = json::parse(res->body);
    ASSERT_FALSE(games.empty());
    EXPECT_EQ(games[0]["iconURL"], own + "icons/pebble-drift.png");
    // Searches the whole body, so the links not compared one by one are covered too.
    EXPECT_EQ(res->body.find("evil"), std::string::npos);

    // Listening on every interface, the links name the address the client actually reached.
    Stop();
    config_.bindAddress = "0.0.0.0";
    Start();
    auto wide = Client().Post("/API/adAppList", {{"Host", "evil.example"}},
                              "package=com.ringblade.game&version_code=1&type=1",
                              "application/x-www-form-urlencoded");
    ASSERT_TRUE(wide);
    // The port is asked for again instead of reusing `own`, since the restart may have picked
    // another one.
    EXPECT_EQ(json::parse(wide->body)[0]["iconURL"],
              "http://127.0.0.1:" + std::to_string(service_->Port()) + "/files/icons/pebble-drift.png");
}

TEST_P(AdContentTest, NoGameListFileMeansNoPromotion) {
    // This folder holds no games.json. The same request gets three games from the shipped content,
    // so the missing file alone makes the list empty.
    config_.contentDir = temp_.Path().string();
    Start();
    auto res = GameList("com.ringblade.game");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "[]");
}

}  // namespace
}  // namespace service::test
