/*
 * Covers how a country code is obtained and how it becomes a flag. The look-up uses a stored code
 * if there is one, and otherwise asks a web service and stores only a well-formed code from a
 * successful answer. Its result lives both in the preferences and in static state, so cases that
 * need a fresh start must clear both. The icon manager turns a code into an asset path and falls
 * back to a default flag, and a full match shows that bots wear flags from the shipped list.
 */
#include "engine/core/BackgroundWork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestPump.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/MatchFixture.h"
#include "net/CountryIcoManager.h"
#include "net/LocationFromIP.h"
#include "support/LoopbackServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

using engine::LogCapture;
using engine::LogLevel;

class CountriesTest : public testsupport::MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        // The system is added after the base set-up has made the loop and removed before the base
        // tear-down, so the loop never holds it beyond the fixture's life.
        loop->AddSystem(background);
    }
    void TearDown() override {
        loop->RemoveSystem(background);
        MatchFixture::TearDown();
    }
    /// A lookup component pointed at `url`, run until its request is answered (bounded).
    void RunLookup(const std::string& url, testsupport::LoopbackServer* server = nullptr) {
        auto& lookup = scene->CreateObject("lookup").AddComponent<LocationFromIP>();
        // The address is set before the first frame, so the component starts its request with this
        // value and not its default.
        lookup.url = url;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Step(1);
        // Without a server the loop ends as soon as no request is active. With one, it also waits
        // for the first request to arrive, so a slow start is not taken for the end.
        while (std::chrono::steady_clock::now() < deadline &&
               (engine::WebRequestPump::Default().ActiveCount() > 0 || (server && server->requests == 0))) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        Step(2);
    }
    engine::BackgroundWork background;
};

TEST_F(CountriesTest, AStoredCodeIsUsedAndNoRequestIsSent) {
    testsupport::LoopbackServer geo;
    geo.server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"success","countryCode":"FR"})", "application/json");
    });
    geo.Start();
    engine::PlayerPrefs::SetString("countrycode", "DE");
    // The server is deliberately not passed. No request should reach it, and waiting for one would
    // use up the whole ten seconds.
    RunLookup(geo.Url("/json"));
    EXPECT_EQ(geo.requests, 0);
    EXPECT_EQ(LocationFromIP::countrycod(), "DE");
}

TEST_F(CountriesTest, TheLookupStoresOnlyASuccessfulAnswer) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string stored;
        std::string errorLine;  // "" = no error line
    };
    // A code is stored only if the HTTP status, the status field and the form of the code are all
    // good. The 503 case carries a perfect body and still fails, and the last three have a good
    // status but a code that is not two capital letters.
    const std::vector<Case> cases = {
        {"success", 200, R"({"query":"1.2.3.4","status":"success","countryCode":"KR"})", "KR", ""},
        {"failure with a message", 200, R"({"status":"fail","message":"reserved range"})", "",
         "Ip loc:reserved range"},
        {"an error status is a failed look-up", 503, R"({"status":"success","countryCode":"FR"})", "",
         "Ip loc:"},
        {"an error body of another shape", 404, R"({"error":"no route"})", "", "Ip loc:"},
        {"an object without its status", 200, R"({"error":"down","countryCode":"FR"})", "", "Ip loc:"},
        {"not JSON", 200, "<html>hello</html>", "", "Ip loc:"},
        {"a code in small letters", 200, R"({"status":"success","countryCode":"de"})", "", "Ip loc:"},
        {"a code that is a path", 200, R"({"status":"success","countryCode":"../x"})", "", "Ip loc:"},
        {"a code with a digit", 200, R"({"status":"success","countryCode":"D1"})", "", "Ip loc:"},
    };
    for (const Case& c : cases) {
        // The code is held in two places. Clearing only one would let the KR of the first case
        // satisfy or spoil the cases after it.
        engine::PlayerPrefs::DeleteKey("countrycode");
        LocationFromIP::ResetForTests();
        testsupport::LoopbackServer geo;
        geo.server.Get("/json", [&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        geo.Start();
        LogCapture log;
        RunLookup(geo.Url("/json"), &geo);
        EXPECT_EQ(engine::PlayerPrefs::GetString("countrycode"), c.stored) << c.name;
        EXPECT_EQ(LocationFromIP::countrycod(), c.stored) << c.name;
        if (c.errorLine.empty()) {
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << c.name;
        } else {
            ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
            // Only the start of the line is compared, because the text after the prefix depends on
            // the kind of failure.
            EXPECT_EQ(log.Messages(LogLevel::Error).front().rfind(c.errorLine, 0), 0u) << c.name;
        }
    }
}

TEST_F(CountriesTest, ADeadServiceLeavesTheCodeAbsentWithOneLine) {
    LogCapture log;
    RunLookup("http://127.0.0.1:1/json");
    EXPECT_EQ(LocationFromIP::countrycod(), "");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // A connection that fails has its own prefix, which tells it apart from an answer that arrived
    // but could not be used.
    EXPECT_EQ(log.Messages(LogLevel::Error).front().rfind("Download Error:", 0), 0u);
}

TEST_F(CountriesTest, FlagsByCodeFallBackToTheDefaultFlag) {
    CountryIcoManager icons;
    struct Case {
        std::string code;
        std::string path;
        int errors;
    };
    // The match is exact: small letters do not find the DE flag, and a code that climbs out of the
    // folder gets the default instead of another asset.
    const std::vector<Case> cases = {
        {"DE", "CountryIcos/DE@2x", 0},
        {"", CountryIcoManager::kDefaultFlag, 1},
        {"XX", CountryIcoManager::kDefaultFlag, 1},
        {"de", CountryIcoManager::kDefaultFlag, 1},
        {"../../UI/heart", CountryIcoManager::kDefaultFlag, 1},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(icons.GetCountryIcoPathByCode(c.code), c.path) << c.code;
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors) << c.code;
        if (c.errors) {
            // The code is put in front of the text unchanged, so an empty code gives a line that
            // starts with a space.
            EXPECT_EQ(log.Messages(LogLevel::Error).front(), c.code + " country ico is null");
        }
    }
    // The path checks do not load anything, so this one also asks for the icon itself.
    EXPECT_NE(icons.GetCountryIcoByCode("JP"), nullptr);
}

TEST_F(CountriesTest, EveryShippedCountryHasAFlagAndBotsWearThem) {
    // Reads the shipped list directly from the assets. A missing or broken file makes the parser
    // throw, which fails the test.
    std::ifstream in(std::string(RINGBLADE_TEST_ASSETS) + "/Resources/Cfg/CountryToCode.json");
    const auto codes = nlohmann::json::parse(in).get<std::vector<std::string>>();
    // Without a minimum size, an empty list would let the loop below pass having checked nothing.
    ASSERT_GE(codes.size(), 20u);
    CountryIcoManager icons;
    // The fallback logs an error, so a count of zero after the loop confirms that no code ended up
    // on the default flag.
    LogCapture log;
    for (const std::string& code : codes)
        EXPECT_EQ(icons.GetCountryIcoPathByCode(code), "CountryIcos/" + code + "@2x");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    Build();
    gm->StartGame();
    Step(1);
    for (PlayerController* p : gm->Roster()) {
        if (p == &Human())
            continue;
        // The prefix check allows any flag in the folder, and the next one ties the bot's code to
        // the shipped list. The human player is left out of both.
        EXPECT_EQ(p->countrySP.rfind("CountryIcos/", 0), 0u) << p->name << " wears " << p->countrySP;
        EXPECT_NE(std::find(codes.begin(), codes.end(), p->countryCode), codes.end());
    }
}

}  // namespace
