// Several services over one PostgreSQL database, as a studio runs them behind a load balancer: they
// agree on players, first appearances and best scores however their posts interleave, share each
// client's post allowance, and a wrong password stops a service at start with a clear reason.

#include <libpq-fe.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <barrier>
#include <cstdio>
#include <set>
#include <thread>
#include <vector>

#include "tests/service/ServiceFixture.h"

namespace service::test {
namespace {

using nlohmann::json;
constexpr const char* kSharedPackage = "com.ringblade.game";
constexpr const char* kSharedFfa = "leaderboard_ffa_game_mode_high_score";

class SharedDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(Backend::Postgres, temp_.Path());
        RINGBLADE_REQUIRE_DATABASE(*database_);
        config_.dbPath = database_->Url();
        config_.contentDir = RINGBLADE_SERVICE_CONTENT_DIR;
        config_.filesDir = RINGBLADE_SERVICE_FILES_DIR;
        config_.rateBurst = 0;
        config_.maxConnectionsPerClient = 0;
    }

    // Two services over the one database, each on its own port.
    void StartTwo() {
        for (auto& instance : instances_) {
            instance = std::make_unique<Service>(config_);
            const auto started = instance->Start();
            ASSERT_TRUE(started) << started.error;
        }
    }
    int Port(int instance) const { return instances_[static_cast<std::size_t>(instance)]->Port(); }

    static json Visit(httplib::Client& client, const std::string& id) {
        auto res = client.Post(
            "/API/app/leaderboard",
            httplib::Params{{"UserId", id}, {"Level", "0"}, {"Name", id}, {"AppPackage", kSharedPackage}});
        if (!res || res->status != 200)
            return nullptr;
        return json::parse(res->body);
    }

    TempFolder temp_;
    std::unique_ptr<TestDatabase> database_;
    Config config_;
    std::array<std::unique_ptr<Service>, 2> instances_;
};

TEST_F(SharedDatabaseTest, TwoServicesPostingTheSamePlayersAtOnceAgree) {
    config_.leaderboardLength = 1000;
    StartTwo();
    constexpr int kPerInstance = 4;  // threads per service
    constexpr int kRounds = 30;
    std::barrier together(2 * kPerInstance);
    std::atomic<int> failures{0};
    std::atomic<long long> lowBests{0};
    std::vector<std::thread> threads;
    threads.reserve(2 * kPerInstance);
    for (int t = 0; t < 2 * kPerInstance; ++t) {
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", Port(t % 2));
            for (int round = 0; round < kRounds; ++round) {
                together.arrive_and_wait();  // every thread's posts of this round start at once
                // The same new player's first appearance, through both services at the same moment.
                if (!Visit(client, "race-" + std::to_string(round)).is_object())
                    ++failures;
                // One shared player's best, raised from both services.
                const long long score = round * 2 * kPerInstance + t;
                auto res = client.Post("/API/games/score", httplib::Params{{"appPackage", kSharedPackage},
                                                                           {"playerId", "shared"},
                                                                           {"name", "Shared"},
                                                                           {"leaderboardId", kSharedFfa},
                                                                           {"score", std::to_string(score)}});
                if (!res || res->status != 200) {
                    ++failures;
                    continue;
                }
                const json answer = json::parse(res->body);
                if (answer["best"].get<long long>() < score)
                    ++lowBests;  // a best below a score just reported would be a lost update
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    ASSERT_EQ(failures.load(), 0);
    EXPECT_EQ(lowBests.load(), 0);

    httplib::Client first("127.0.0.1", Port(0));
    httplib::Client second("127.0.0.1", Port(1));
    const json fromFirst = Visit(first, "race-0");
    const json fromSecond = Visit(second, "race-0");
    ASSERT_TRUE(fromFirst.is_object());
    EXPECT_EQ(fromFirst, fromSecond);
    // Every racing player appears once, the shared scorer first, positions without gaps.
    const json& list = fromFirst["list"];
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kRounds + 1));
    EXPECT_EQ(list[0]["userId"], "shared");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i]["rank"], static_cast<int>(i) + 1);
        ids.insert(list[i]["userId"].get<std::string>());
    }
    EXPECT_EQ(ids.size(), list.size());
    // Unscored players keep their first-appearance order: race-0 came before race-1, and so on.
    for (int round = 0; round < kRounds; ++round)
        EXPECT_EQ(list[static_cast<std::size_t>(round + 1)]["userId"], "race-" + std::to_string(round));

    auto board = second.Get(std::string("/API/games/leaderboard?appPackage=") + kSharedPackage +
                            "&leaderboardId=" + kSharedFfa + "&playerId=shared");
    ASSERT_TRUE(board);
    EXPECT_EQ(json::parse(board->body)["player"]["score"], kRounds * 2 * kPerInstance - 1);
}

TEST_F(SharedDatabaseTest, APostAllowanceIsSharedByEveryService) {
    config_.rateBurst = 4;
    config_.ratePerSecond = 0.01;  // no token returns during the test
    config_.trustedProxies = {"127.0.0.1"};
    StartTwo();
    httplib::Client first("127.0.0.1", Port(0));
    httplib::Client second("127.0.0.1", Port(1));
    const auto post = [](httplib::Client& client, const std::string& forwardedFor) {
        httplib::Headers headers;
        if (!forwardedFor.empty())
            headers.emplace("X-Forwarded-For", forwardedFor);
        auto res = client.Post("/API/app/leaderboard", headers,
                               "UserId=u&Level=0&Name=N&AppPackage=com.ringblade.game",
                               "application/x-www-form-urlencoded");
        return res ? res->status : -1;
    };
    // One client's four posts spread over both services spend its one bucket.
    EXPECT_EQ(post(first, "198.51.100.7"), 200);
    EXPECT_EQ(post(second, "198.51.100.7"), 200);
    EXPECT_EQ(post(first, "198.51.100.7"), 200);
    EXPECT_EQ(post(second, "198.51.100.7"), 200);
    EXPECT_EQ(post(first, "198.51.100.7"), 429);
    EXPECT_EQ(post(second, "198.51.100.7"), 429);
    // Another client behind the same balancer has a bucket of its own.
    EXPECT_EQ(post(second, "203.0.113.9"), 200);
    EXPECT_EQ(post(first, "203.0.113.9"), 200);
}

// RINGBLADE_PG_URL's server, user and database with another password.
std::string WithWrongPassword(const std::string& url, const std::string& password) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(url.c_str(), &error);
    if (options == nullptr) {
        PQfreemem(error);
        return {};
    }
    std::string user, host, port, dbname;
    for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
        const std::string value = o->val != nullptr ? o->val : "";
        const std::string keyword = o->keyword;
        if (keyword == "user")
            user = value;
        else if (keyword == "host")
            host = value;
        else if (keyword == "port")
            port = value;
        else if (keyword == "dbname")
            dbname = value;
    }
    PQconninfoFree(options);
    std::string wrong = "postgresql://" + user + ":" + password + "@/" + dbname + "?";
    if (!host.empty())
        wrong += "host=" + host + "&";
    if (!port.empty())
        wrong += "port=" + port + "&";
    return wrong + "connect_timeout=5";
}

TEST_F(SharedDatabaseTest, AWrongPasswordStopsTheServiceAtStartWithoutShowingIt) {
    const std::string secret = "not-the-password-7Qx";
    const std::string url = WithWrongPassword(PostgresServerUrl(), secret);
    ASSERT_FALSE(url.empty());
    {
        std::string error;
        if (auto open = PgConnection::Open(url, error))
            GTEST_SKIP() << "this server accepts any password (trust authentication)";
    }
    Config wrong = config_;
    wrong.dbPath = url;
    Service service(wrong);
    const auto started = service.Start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.error.find("password authentication failed"), std::string::npos) << started.error;
    EXPECT_EQ(started.error.find(secret), std::string::npos) << started.error;
    EXPECT_FALSE(service.Running());

    // The standalone binary says so and exits with 1, its log free of the password too.
    const std::string binary = std::string(RINGBLADE_TEST_BINARY_DIR) + "/service/ringblade-service";
    const std::string command = binary + " --port 0 --db '" + url + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1) << output;
    EXPECT_NE(output.find("password authentication failed"), std::string::npos) << output;
    EXPECT_EQ(output.find(secret), std::string::npos) << output;
}

}  // namespace
}  // namespace service::test
