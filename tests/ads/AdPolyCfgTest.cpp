/*
 * Drives the ad configuration loader through its whole life: fetch, parse, cache, fallback and the
 * narrowing to one network. Most loads go to a loopback server that returns whatever status and
 * body the test has set; the last test puts the embedded service in its place. Each load runs
 * through LoadAndWait, after which the tests look at the current configuration, the cache file and
 * the logged errors. ResetState stands for a new run of the game: it drops what is held in memory,
 * while the cache file stays on disk for the next load to find.
 */
#include "ads/AdPolyCfg.h"
#include "ads/AdsFixture.h"
#include "engine/json/Json.h"
#include "profile/LocalData.h"
#include "service/Service.h"
#include "support/LoopbackServer.h"

#include <nlohmann/json.hpp>

namespace {

using Zanth::OwnAd::AdNetwork;
using Zanth::OwnAd::AdPolyCfg;
using Zanth::OwnAd::AutoAdLoadingMode;
using Zanth::OwnAd::DPPolymer;
using Zanth::OwnAd::Flow;

// Three flows on two networks, with Aurora on both sides of Beacon, so a test can tell a list of
// flows (3) from a list of networks (2) and see whether order is kept.
const std::string kFlowsAB =
    R"([{"key":"a1","platform":"Aurora","weight":1},{"key":"b1","platform":"Beacon","weight":2},{"key":"a2","platform":"Aurora","weight":5}])";

// Points the loader at a local server. A test sets `answer` and `status` before it loads, and
// reads `queries` to see how many requests really went out.
class AdPolyCfgTest : public adstest::AdsFixture {
  protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The handler reads `status` and `answer` when a request arrives, so a test can change
        // them between two loads without registering the route again.
        server.server.Get("/API/adConfig", [this](const httplib::Request& req, httplib::Response& res) {
            queries.push_back(req.target);
            res.status = status;
            res.set_content(answer, "application/json");
        });
        server.Start();
        // Set after the base SetUp, whose ResetState resets the loader and could otherwise undo
        // it.
        AdPolyCfg::Instance().baseUrl = server.Url();
    }
    void TearDown() override {
        // The handler uses this fixture's members, so the server stops before anything else is
        // taken down.
        server.Stop();
        AdsFixture::TearDown();
    }
    /// One LoadDpPoly run to its end; whether its completion ran.
    bool LoadAndWait() {
        bool finished = false;
        AdPolyCfg::Instance().LoadDpPoly([&] { finished = true; });
        // The completion runs only as the loop steps, so the wait has to pump frames. A false
        // return means it had not run by the time RunUntil gave up, which is also how a load that
        // is not due looks.
        RunUntil([&] { return finished; });
        return finished;
    }
    // Lets a cached text be compared with the answer whether or not the file ends in line breaks.
    // Only trailing ones go; white space inside the text still counts.
    static std::string Trimmed(std::string text) {
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

    testsupport::LoopbackServer server;
    std::vector<std::string> queries;
    std::string answer;
    int status = 200;
};

TEST_F(AdPolyCfgTest, AGoodAnswerIsAppliedCachedVerbatimStoredAndHeldUntilItsRefreshTime) {
    answer = adstest::Config("LoadAllDefinedPlacements", kFlowsAB, kFlowsAB);
    answer.insert(1, "\n  ");  // white space the cache keeps and the parse drops
    // Switched off first, so that finding it on afterwards proves that applying the configuration
    // did it.
    Zanth::AdDisplayer::adState = false;
    ASSERT_TRUE(LoadAndWait());
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0], "/API/adConfig?appPackage=com.ringblade.game&versionCode=1");
    const DPPolymer* cfg = AdPolyCfg::Instance().Current();
    ASSERT_NE(cfg, nullptr);
    EXPECT_TRUE(Zanth::AdDisplayer::adState);
    ASSERT_TRUE(cfg->interConfig);
    EXPECT_EQ(cfg->interConfig->flow.size(), 3u);
    EXPECT_EQ(Trimmed(Cached()), answer);
    // The fallback value is 0 and the settings are new for each test, so a 2 can only have been
    // stored by this load.
    EXPECT_EQ(Zanth::Helper::LocalData::GetData<int>(AdPolyCfg::kDefaultPlatformKey, false, 0), 2);
    EXPECT_EQ(Zanth::Helper::LocalData::GetData<int>(AdPolyCfg::kLoadingModeKey, false, 0), 2);

    // Within the refresh time nothing is fetched and the completion does not run.
    bool finished = false;
    AdPolyCfg::Instance().LoadDpPoly([&] { finished = true; });
    // Thirty frames are far less than the 600 seconds that Config sets as the refresh time, so a
    // second request here would mean the time is being ignored.
    Step(30);
    EXPECT_FALSE(finished);
    EXPECT_EQ(queries.size(), 1u);
}

// A failure answer, or a body that is not a configuration, must leave a good cache and the ads on it.
TEST_F(AdPolyCfgTest, ACachedConfigurationSurvivesErrorAnswersWithOneLogLine) {
    // Its rewarded list has three flows, and that count is what identifies the cached
    // configuration further down.
    const std::string good = adstest::Config("LoadAllDefinedPlacements", kFlowsAB, kFlowsAB);
    const struct {
        int status;
        std::string body;
    } cases[] = {
        {400, R"({"error": "appPackage is not a package id"})"},
        {404, R"({"error": "no ad configuration"})"},
        {500, R"({"error": "the ad configuration is broken"})"},
        {200, R"({"error": "something else"})"},
        {200, R"({"enable": true})"},
        {200, "not json at all"},
        {200, ""},
    };
    // The bodies cover error statuses, and status 200 with an error object, with an object lacking
    // the placements, with plain text and with nothing at all. A good status alone must therefore
    // not be enough to replace the cache.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // Each case starts as a new run. The base URL is set again after the reset, and the log is
        // emptied so that the single expected error belongs to this case alone.
        ResetState();
        AdPolyCfg::Instance().baseUrl = server.Url();
        lines.clear();
        WriteCache(good);
        status = c.status;
        answer = c.body;
        ASSERT_TRUE(LoadAndWait());
        EXPECT_EQ(Cached(), good);
        const DPPolymer* cfg = AdPolyCfg::Instance().Current();
        ASSERT_NE(cfg, nullptr);
        EXPECT_TRUE(cfg->enable);
        ASSERT_TRUE(cfg->rebornConfig);
        // `enable` proves little by itself, since one of the bad bodies also says true. Three
        // rewarded flows can only come from the cached text.
        EXPECT_EQ(cfg->rebornConfig->flow.size(), 3u);
        EXPECT_TRUE(Zanth::AdDisplayer::adState);
        EXPECT_EQ(Errors().size(), 1u);
    }
}

// With neither a usable answer nor a cache, the loader takes the table shipped with the game,
// recognised here by its version description.
TEST_F(AdPolyCfgTest, WithoutCacheAFailedFetchFallsBackToTheShippedConfigurationOncePerRun) {
    status = 500;
    answer = R"({"error": "the ad configuration is broken"})";
    ASSERT_TRUE(LoadAndWait());
    const DPPolymer* cfg = AdPolyCfg::Instance().Current();
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->versionDesc, "desktop-defaults");
    EXPECT_EQ(cfg->DefultInitAdPlatform_enum(), AdNetwork::Beacon);
    // The shipped table is applied but not written to the cache, so the cache file only ever
    // appears after a good answer.
    EXPECT_FALSE(std::filesystem::exists(CacheFile()));

    // The fallback is read once: a cache appearing later in the run is not read again.
    WriteCache(adstest::Config("LoadAllDefinedPlacements", kFlowsAB, kFlowsAB));
    // Only the held configuration is dropped. ResetState is left out on purpose, because it would
    // begin a new run and allow the fallback again.
    AdPolyCfg::Instance().dPPolymer.reset();
    ASSERT_TRUE(LoadAndWait());
    // The completion ran although nothing was applied, so a caller has to check Current() for null
    // even after a finished load.
    EXPECT_EQ(AdPolyCfg::Instance().Current(), nullptr);
}

TEST_F(AdPolyCfgTest, UnknownNetworkAndModeNamesReadAsNoneWithALogLine) {
    const std::string text =
        R"({"enable":true,"defultInitAdPlatform":"Zeppelin","autoAdLoadingMode":"LoadSome",)"
        R"("interConfig":{"enable":true,"flow":[{"key":"z","platform":"Zeppelin","weight":1}]}})";
    std::string why;
    const std::optional<DPPolymer> cfg = AdPolyCfg::Parse(text, why);
    ASSERT_TRUE(cfg) << why;
    EXPECT_EQ(cfg->DefultInitAdPlatform_enum(), AdNetwork::None);
    EXPECT_EQ(cfg->AutoAdLoadingMode_enum(), AutoAdLoadingMode::None);
    EXPECT_EQ(cfg->interConfig->flow[0].adNet(), AdNetwork::None);
    // Logged compares whole messages, so rewording either log line in the loader breaks this test.
    EXPECT_TRUE(Logged("unknown ad network \"Zeppelin\": read as none"));
    EXPECT_TRUE(Logged("unknown ad loading mode \"LoadSome\": read as None"));
    // Parsed once: the second read logs nothing more.
    lines.clear();
    EXPECT_EQ(cfg->interConfig->flow[0].adNet(), AdNetwork::None);
    EXPECT_TRUE(lines.empty());
}

// Checks which flows survive in each placement. In the first case Aurora stays, although the
// configuration's default network is Beacon, because the interstitial flows decide; the rewarded
// list has no Aurora flow and ends up empty. In the second the interstitial list is empty and
// Beacon stays. The other two modes keep every flow in its order.
TEST_F(AdPolyCfgTest, RemoveOtherAdPlatformKeepsOnlyTheNetworkInUseUnderLoadDefaultAds) {
    const std::string banner =
        R"([{"key":"b","platform":"Beacon","weight":1},{"key":"c","platform":"Cinder","weight":1},{"key":"a","platform":"Aurora","weight":1}])";
    const std::string bc =
        R"([{"key":"b2","platform":"Beacon","weight":1},{"key":"c2","platform":"Cinder","weight":1}])";
    const struct {
        std::string mode, inter, reborn;
        std::vector<std::string> bannerKept, interKept, rebornKept;
    } cases[] = {
        {"LoadDefaultAds", kFlowsAB, bc, {"a"}, {"a1", "a2"}, {}},
        {"LoadDefaultAds", "[]", bc, {"b"}, {}, {"b2"}},
        {"LoadAllDefinedPlacements", kFlowsAB, bc, {"b", "c", "a"}, {"a1", "b1", "a2"}, {"b2", "c2"}},
        {"None", kFlowsAB, bc, {"b", "c", "a"}, {"a1", "b1", "a2"}, {"b2", "c2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode + " " + c.inter);
        std::string why;
        std::optional<DPPolymer> cfg =
            AdPolyCfg::Parse(adstest::Config(c.mode, c.inter, c.reborn, banner), why);
        ASSERT_TRUE(cfg) << why;
        // The result is a separate value, so the expectations below are read from `out` and not
        // from `cfg`.
        const DPPolymer out = AdPolyCfg::RemoveOtherAdPlatform(*cfg);
        auto keys = [](const std::vector<Flow>& flows) {
            std::vector<std::string> k;
            k.reserve(flows.size());
            for (const Flow& f : flows)
                k.push_back(f.key);
            return k;
        };
        EXPECT_EQ(keys(out.bannerConfig->flow), c.bannerKept);
        EXPECT_EQ(keys(out.interConfig->flow), c.interKept);
        EXPECT_EQ(keys(out.rebornConfig->flow), c.rebornKept);
        // The skin placement holds one Kite flow and is disabled in Config. It keeps that flow in
        // every case, even when another network is in use.
        EXPECT_EQ(out.skinConfig->flow.size(), 1u);
    }
}

TEST_F(AdPolyCfgTest, TheFirstFlowOfEachNetworkTakesPartAndSpacesAreStripped) {
    std::string why;
    const std::string inter =
        R"([{"key":"k 1","platform":"Aurora","weight":1},{"key":"k2","platform":"Beacon",)"
        R"("weight":2},{"key":"k3","platform":"Aurora","weight":5}])";
    const std::optional<DPPolymer> cfg =
        AdPolyCfg::Parse(adstest::Config("LoadAllDefinedPlacements", inter, "[]"), why);
    ASSERT_TRUE(cfg) << why;
    // Of k1, k2 and k3 the last is left out, because Aurora already has k1. The kept flow has its
    // own weight of 1, not the sum 1 + 5.
    const std::vector<Flow>* firsts = cfg->interConfig->PlatformFirstPlc();
    ASSERT_NE(firsts, nullptr);
    ASSERT_EQ(firsts->size(), 2u);
    EXPECT_EQ((*firsts)[0].key, "k1");
    EXPECT_EQ((*firsts)[0].weight, 1);
    EXPECT_EQ((*firsts)[1].platform, "Beacon");
    // An empty flow list gives a null pointer, not an empty list, so callers must test it before
    // use.
    EXPECT_EQ(cfg->rebornConfig->PlatformFirstPlc(), nullptr);
}

// The game's shipped table and the service's default file have to change together.
TEST_F(AdPolyCfgTest, TheShippedTableIsTheServicesDefaultConfiguration) {
    const std::optional<std::string> shipped = engine::Resources::LoadText(AdPolyCfg::kBuiltInPath);
    ASSERT_TRUE(shipped);
    std::string why;
    ASSERT_TRUE(AdPolyCfg::Parse(*shipped, why)) << why;
    const std::string serviceDefault =
        testsupport::ReadFileBytes(std::filesystem::path(RINGBLADE_TEST_ASSETS) / ".." / "service" /
                                   "content" / "adconfig" / "default.json");
    ASSERT_FALSE(serviceDefault.empty());
    // Compared as parsed JSON, so spacing and key order may differ while any difference in a value
    // fails.
    EXPECT_EQ(nlohmann::json::parse(*shipped), nlohmann::json::parse(serviceDefault));
}

// The embedded service as the game meets it: its configuration, then the same file broken by hand.
TEST_F(AdPolyCfgTest, WithTheServicesFileBrokenTheGameKeepsItsCachedConfiguration) {
    // The service runs on a temporary copy, so breaking the file below leaves the repository's own
    // content alone.
    testsupport::TempFolder serviceFolder;
    std::filesystem::create_directories(serviceFolder / "content" / "adconfig");
    std::filesystem::create_directories(serviceFolder / "files");
    const auto file = serviceFolder / "content" / "adconfig" / "default.json";
    std::filesystem::copy_file(
        std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Resources" / "Cfg" / "DPPolymerCfg.json", file);
    service::Config config;
    config.dbPath = (serviceFolder / "service.db").string();
    config.contentDir = (serviceFolder / "content").string();
    config.filesDir = (serviceFolder / "files").string();
    config.rateBurst = 0;
    auto svc = std::make_unique<service::Service>(config);
    const auto started = svc->Start();
    ASSERT_TRUE(started) << started.error;
    AdPolyCfg::Instance().baseUrl = svc->BaseUrl();

    ASSERT_TRUE(LoadAndWait());
    ASSERT_NE(AdPolyCfg::Instance().Current(), nullptr);
    const std::string cached = Cached();
    ASSERT_FALSE(cached.empty());

    // Broken by hand while the service is down: a service that never loaded a good configuration
    // answers with an error (a running one keeps serving the last good one).
    svc.reset();
    std::ofstream(file, std::ios::trunc) << "{ broken";
    svc = std::make_unique<service::Service>(config);
    const auto restarted = svc->Start();
    ASSERT_TRUE(restarted) << restarted.error;
    // A new run for the game: memory is cleared but the cache file from the first load remains.
    // The URL is then taken from the restarted service, whose address need not be the old one.
    ResetState();
    AdPolyCfg::Instance().baseUrl = svc->BaseUrl();
    lines.clear();
    ASSERT_TRUE(LoadAndWait());
    EXPECT_EQ(Cached(), cached);
    const DPPolymer* cfg = AdPolyCfg::Instance().Current();
    ASSERT_NE(cfg, nullptr);
    EXPECT_TRUE(cfg->enable);
    EXPECT_EQ(cfg->DefultInitAdPlatform_enum(), AdNetwork::Beacon);
    // One line from the game (the service may log its own side into the same log).
    std::vector<std::string> game;
    // Drops messages that begin with "service", leaving the game's own errors to be counted.
    for (const std::string& e : Errors())
        if (e.rfind("service", 0) != 0)
            game.push_back(e);
    ASSERT_EQ(game.size(), 1u);
    EXPECT_NE(game[0].find("status 500"), std::string::npos) << game[0];
}

}  // namespace
