/*
 * Runs the city look-up against a local HTTP server and checks both the request it sends and the
 * lines it logs. Configure adds the component only when it has an address and a key. RunLookup
 * then steps frames until the request has ended, because the transfer runs beside the frame loop
 * and its result is handled during a frame. The key has to appear in the request and must stay out
 * of every log record, whether the look-up succeeds or fails.
 */
#include "engine/core/BackgroundWork.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequestPump.h"
#include "net/BaiduIPLocation.h"
#include "net/Countries.h"
#include "net/ServiceEndpoints.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TestContext.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Zanth::Net::BaiduIPLocation;

// A made-up key of the interface's shape: it must reach the request and no log line.
constexpr const char* kKey = "Qz7Lk2Vt9Rb4Xw1Mn8Hs3Pd6Yc5Jf0Ga";

class BaiduIPLocationTest : public testsupport::SceneFixture {
  protected:
    // The base class provides the loop, so the background system joins it after the base set-up.
    // It leaves before the base tear-down, while both the loop and this member still exist.
    void SetUp() override {
        SceneFixture::SetUp();
        loop->AddSystem(background);
    }
    void TearDown() override {
        loop->RemoveSystem(background);
        SceneFixture::TearDown();
    }
    /// Adds the look-up aimed at `base` and runs frames until its request has ended (bounded).
    void RunLookup(const std::string& base, testsupport::LoopbackServer* server) {
        // A failed assertion here leaves only this helper, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(BaiduIPLocation::Configure(scene->CreateObject("where"), base, kKey));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        Step(1);
        // An active count of zero can also mean that the request has not been sent yet. With a
        // server given, the loop therefore also waits until the server has seen a request.
        while (std::chrono::steady_clock::now() < deadline &&
               (engine::WebRequestPump::Default().ActiveCount() > 0 || (server && server->requests == 0))) {
            Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Extra frames let the component handle the finished request and write its log line before
        // the caller looks.
        Step(2);
    }
    static void ExpectNoKeyIn(const LogCapture& log) {
        for (const auto& record : log.Records())
            EXPECT_EQ(record.message.find(kKey), std::string::npos) << record.message;
    }
    engine::BackgroundWork background;
};

TEST_F(BaiduIPLocationTest, NothingIsAddedWithoutBothTheAddressAndTheKey) {
    engine::GameObject& host = scene->CreateObject("where");
    EXPECT_FALSE(BaiduIPLocation::Configure(host, "", kKey));
    EXPECT_FALSE(BaiduIPLocation::Configure(host, "http://127.0.0.1:9", ""));
    EXPECT_EQ(host.GetComponent<BaiduIPLocation>(), nullptr);
}

TEST_F(BaiduIPLocationTest, TheCountriesFeatureAddsItOnlyWhenTheSettingsGiveAddressAndKey) {
    struct Case {
        const char* url;
        const char* key;
        bool added;
    };
    // One complete pair and two with a single part missing, so neither the address nor the key is
    // enough alone.
    const Case cases[] = {
        {"http://127.0.0.1:9", kKey, true}, {"http://127.0.0.1:9", "", false}, {"", kKey, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.key);
        testsupport::TestContext ctx;
        ServiceEndpoints endpoints;
        endpoints.ipLocation = c.url;
        endpoints.ipLocationKey = c.key;
        // The context keeps a pointer to the endpoints of this pass. The countries object is
        // destroyed and a frame is run before they go out of scope.
        ctx.context.endpoints = &endpoints;
        Countries& countries = Countries::Build(*scene, ctx.context);
        EXPECT_EQ(countries.gameObject().GetComponent<BaiduIPLocation>() != nullptr, c.added);
        scene->Destroy(countries.gameObject());
        Step(1);
    }
}

TEST_F(BaiduIPLocationTest, AsksWithTheKeyInOrderAndLogsOnlyTheCity) {
    testsupport::LoopbackServer baidu;
    std::string target;
    // The handler saves the raw request target, so the order of the parameters can be checked as
    // well as their values.
    baidu.server.Get("/location/ip", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        res.set_content(R"({"address":"CN|x","status":0,"content":{"address":"x",)"
                        R"("address_detail":{"city":"Hangzhou","city_code":179},"point":{"x":"1","y":"2"}}})",
                        "application/json");
    });
    baidu.Start();
    LogCapture log;
    // The base address ends in a slash here and has none in the failure test, yet the request must
    // still arrive at the same path.
    RunLookup(baidu.Url("/"), &baidu);
    // Searching backwards from position 0 is a test for a prefix. The value after ip= is left
    // open, and the end is checked separately.
    ASSERT_EQ(target.rfind(std::string("/location/ip?ak=") + kKey + "&ip=", 0), 0u) << target;
    // The expected ending is 12 characters long, so the last 12 of the target are compared.
    EXPECT_EQ(target.substr(target.size() - 12), "&coor=bd09ll");
    EXPECT_TRUE(log.Contains(LogLevel::Info, BaiduIPLocation::kFoundLine));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Hangzhou"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ExpectNoKeyIn(log);
}

TEST_F(BaiduIPLocationTest, AFailureIsOneErrorLineWithoutTheKey) {
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    // Each case fails at a different stage: the HTTP status, the JSON parser, and the reading of a
    // content field that is text where an object is expected.
    const Case cases[] = {
        {"error status", 500, R"({"status":1})"},
        {"not JSON", 200, "<html>"},
        {"wrong shape", 200, R"({"content":"x"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LoopbackServer baidu;
        baidu.server.Get("/location/ip", [&c](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        baidu.Start();
        LogCapture log;
        RunLookup(baidu.Url(), &baidu);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(log.Contains(LogLevel::Info, BaiduIPLocation::kFoundLine));
        ExpectNoKeyIn(log);
    }
    LogCapture log;
    // Nothing is expected to answer at this address. No server is passed, so RunLookup waits on
    // the active count alone and does not wait for a request that cannot be counted.
    RunLookup("http://127.0.0.1:1", nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ExpectNoKeyIn(log);
}

}  // namespace
