/*
 * Checks how service addresses are resolved: empty settings are filled in from a service started
 * on this machine, while a fully configured set starts none. The first test then talks to the
 * started service over HTTP, as the game would.
 */
#include "app/EmbeddedService.h"
#include "engine/json/JsonParser.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequestPump.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Sends the request and polls the pump until it is done or 10 s have passed. The request is
// returned in both cases, so callers judge the outcome by its response code or text.
std::shared_ptr<engine::WebRequest> Finish(engine::WebRequestPump& pump,
                                           std::shared_ptr<engine::WebRequest> r) {
    pump.Send(r);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r->IsDone() && std::chrono::steady_clock::now() < deadline) {
        pump.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return r;
}

TEST(EmbeddedServiceTest, FillsEveryEmptyAddressAndAnswersTheGamesClient) {
    testsupport::TempFolder data;
    app::AppSettings settings;
    // The one configured address among empty ones, so a single Resolve shows both cases. Its
    // trailing slash is dropped in the result.
    settings.geoIpUrl = "https://geo.example/";
    // Declared after the folder and therefore destroyed before it, so the service is gone before
    // its data folder object is.
    app::EmbeddedService embedded;
    const ServiceEndpoints e = embedded.Resolve(settings, data.Path());
    ASSERT_TRUE(embedded.Running());
    // The port is asked for after Resolve, once the service is running, instead of being assumed.
    const std::string base = "http://127.0.0.1:" + std::to_string(embedded.Port());
    EXPECT_EQ(e.service, base);
    EXPECT_EQ(e.fileHost, base + "/files");
    EXPECT_EQ(e.probe, base + "/");
    EXPECT_EQ(e.geoIp, "https://geo.example") << "a configured address is kept";

    engine::WebRequestPump pump;
    EXPECT_EQ(Finish(pump, engine::WebRequest::Get(e.probe))->responseCode(), 200);

    auto board = Finish(
        pump,
        engine::WebRequest::PostForm(
            e.service + "/API/app/leaderboard",
            {{"UserId", "p-1"}, {"Level", "0"}, {"Name", "Ann"}, {"AppPackage", "com.ringblade.game"}}));
    ASSERT_EQ(board->responseCode(), 200) << board->text();
    engine::Json answer;
    ASSERT_TRUE(engine::JsonParser::TryParse(board->text(), answer));
    EXPECT_TRUE(answer.contains("userCurRank"));
    EXPECT_TRUE(answer["list"].is_array());

    auto games =
        Finish(pump, engine::WebRequest::PostForm(
                         e.service + "/API/adAppList",
                         {{"package", "com.ringblade.nopromo"}, {"version_code", "1"}, {"type", "1"}}));
    EXPECT_EQ(games->text(), "[]");
}

TEST(EmbeddedServiceTest, ARemoteServiceNeedsNoLocalOne) {
    testsupport::TempFolder data;
    app::AppSettings settings;
    settings.serviceUrl = "https://api.example";
    settings.fileHostUrl = "https://files.example";
    settings.geoIpUrl = "https://geo.example";
    settings.probeUrl = "https://www.example/";
    app::EmbeddedService embedded;
    const ServiceEndpoints e = embedded.Resolve(settings, data.Path());
    EXPECT_FALSE(embedded.Running());
    EXPECT_EQ(e.service, "https://api.example");
    // With all four addresses given, not even the database file of a local service appears.
    EXPECT_FALSE(std::filesystem::exists(data.Path() / "service.db"));
}

}  // namespace
