// Start-up, the geolocation answer, the connectivity page and the command line.

#include <cstdlib>

#include "service/CommandLine.h"
#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;

// Service tests set config_ before calling Start(), which builds the Service from it, and then
// query it over loopback HTTP through Client(). They run once per database backend. The
// CommandLine tests need neither fixture nor database: one calls Parse directly, the other runs
// the built binary and checks its exit codes.
class ServiceBasicsTest : public ServiceFixture {};
RINGBLADE_BOTH_BACKENDS(ServiceBasicsTest);

TEST_P(ServiceBasicsTest, GeolocationAnswerCarriesTheConfiguredCountry) {
    config_.country = "DE";
    config_.city = "Berlin";
    Start();
    auto res = Client().Get("/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const json info = json::parse(res->body);
    // Both sides are sorted, so this compares the exact set of members: a missing one fails, and
    // so does an extra one.
    EXPECT_EQ(Keys(info),
              Sorted({"query", "status", "countryCode", "region", "regionName", "city", "message"}));
    for (const auto& [key, value] : info.items())
        EXPECT_TRUE(value.is_string()) << key;
    EXPECT_EQ(info["status"], "success");
    EXPECT_EQ(info["countryCode"], "DE");
    EXPECT_EQ(info["city"], "Berlin");
    // The client connects over loopback, so the address reported back is 127.0.0.1.
    EXPECT_EQ(info["query"], "127.0.0.1");
}

TEST_P(ServiceBasicsTest, ProbePageAnswersNonEmptyAndUnknownPathsAnswer404) {
    Start();
    auto page = Client().Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_FALSE(page->body.empty());
    auto unknown = Client().Get("/API/nothing");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
    // The fixture posts to this same path; a GET on it must give 404, not 405.
    auto wrongMethod = Client().Get("/API/app/leaderboard");
    ASSERT_TRUE(wrongMethod);
    EXPECT_EQ(wrongMethod->status, 404);
}

TEST_P(ServiceBasicsTest, StartFailsClearlyAndStopIsSafeTwice) {
    Start();
    Config clash = config_;
    clash.port = service_->Port();
    // A database path of its own leaves the port as the thing the two services compete for.
    clash.dbPath = (temp_.Path() / "other.db").string();
    Service second(clash);
    const auto busy = second.Start();
    EXPECT_FALSE(busy);
    EXPECT_NE(busy.error.find("cannot listen"), std::string::npos) << busy.error;
    EXPECT_EQ(second.Port(), 0);

    Config badDb = config_;
    // Neither parent folder exists, so the database file cannot be created there.
    badDb.dbPath = (temp_.Path() / "missing" / "folder" / "x.db").string();
    Service third(badDb);
    const auto noDb = third.Start();
    EXPECT_FALSE(noDb);
    EXPECT_NE(noDb.error.find("database"), std::string::npos) << noDb.error;

    Config badCountry = config_;
    badCountry.country = "germany";
    EXPECT_FALSE(Service(badCountry).Start());

    // TearDown stops the same service once more, so Stop() in fact runs three times here.
    service_->Stop();
    service_->Stop();
    EXPECT_FALSE(service_->Running());
}

TEST(CommandLine, LayersDefaultsSettingsFileAndOptions) {
    TempFolder temp;
    const auto settings = temp.Path() / "settings.json";
    WriteFile(settings, R"({"port": 9000, "country": "FR", "db": "from-file.db", "rateBurst": 9})");
    Config defaults;
    defaults.port = 8080;
    defaults.dbPath = "default.db";

    const auto parsed =
        CommandLine::Parse({"--config", settings.string(), "--db", "cli.db", "--bind", "0.0.0.0"}, defaults);
    ASSERT_EQ(parsed.action, CommandLineResult::Action::Run) << parsed.error;
    // Options beat the file and the file beats the defaults: port goes 8080 to 9000, db goes
    // default.db to from-file.db to cli.db.
    EXPECT_EQ(parsed.config.port, 9000);
    EXPECT_EQ(parsed.config.country, "FR");
    EXPECT_EQ(parsed.config.rateBurst, 9);
    EXPECT_EQ(parsed.config.dbPath, "cli.db");
    EXPECT_EQ(parsed.config.bindAddress, "0.0.0.0");

    EXPECT_EQ(CommandLine::Parse({"--help"}, defaults).action, CommandLineResult::Action::Help);
    // In order: unknown option, missing value, port above 65535, trailing characters after a
    // number, empty value, unreadable settings file.
    const std::vector<std::vector<std::string>> failing = {
        {"--verbose"},     {"--port"},   {"--port", "70000"},
        {"--port", "80x"}, {"--db", ""}, {"--config", "/nonexistent"},
    };
    for (const auto& args : failing) {
        EXPECT_EQ(CommandLine::Parse(args, defaults).action, CommandLineResult::Action::Fail) << args[0];
    }
    // A value of the wrong type must fail the parse instead of falling back to the default port
    // 8080.
    WriteFile(settings, R"({"port": "nine"})");
    EXPECT_EQ(CommandLine::Parse({"--config", settings.string()}, defaults).action,
              CommandLineResult::Action::Fail);
}

TEST(CommandLine, BinaryExitsWithTwoOnAnUnknownOptionAndZeroOnHelp) {
    const std::string binary = std::string(RINGBLADE_TEST_BINARY_DIR) + "/service/ringblade-service";
    // std::system returns a wait status, not the exit code, so WIFEXITED has to hold before
    // WEXITSTATUS means anything.
    const int unknown = std::system((binary + " --frobnicate >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(unknown));
    EXPECT_EQ(WEXITSTATUS(unknown), 2);
    const int help = std::system((binary + " --help >/dev/null 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(help));
    EXPECT_EQ(WEXITSTATUS(help), 0);
}

}  // namespace
}  // namespace service::test
