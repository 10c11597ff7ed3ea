#pragma once
// A running service on an ephemeral loopback port over a temporary folder (content, files) and a
// database of each backend (a parameter of the test), with a client and small helpers for the form
// posts the game sends. RINGBLADE_BOTH_BACKENDS(Suite) runs a suite's TEST_Ps on both.

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "service/Service.h"
#include "tests/service/TestDatabase.h"

namespace service::test {

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ringblade-service-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ServiceFixture : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        database_ = std::make_unique<TestDatabase>(GetParam(), temp_.Path());
        RINGBLADE_REQUIRE_DATABASE(*database_);
        config_.dbPath = database_->Url();
        config_.contentDir = RINGBLADE_SERVICE_CONTENT_DIR;
        config_.filesDir = RINGBLADE_SERVICE_FILES_DIR;
        config_.rateBurst = 0;  // most tests post freely; the limiter has its own tests
    }
    void TearDown() override { Stop(); }
    bool OnPostgres() const { return GetParam() == Backend::Postgres; }

    void Start() {
        service_ = std::make_unique<Service>(config_);
        const auto started = service_->Start();
        ASSERT_TRUE(started) << started.error;
        client_ = std::make_unique<httplib::Client>("127.0.0.1", started.port);
        client_->set_read_timeout(10, 0);
    }
    void Stop() {
        client_.reset();
        if (service_)
            service_->Stop();
        service_.reset();
    }
    void Restart() {
        Stop();
        Start();
    }

    httplib::Client& Client() { return *client_; }

    httplib::Result Post(const std::string& path, const httplib::Params& form) {
        return client_->Post(path, form);
    }

    /// Posts the game's leaderboard form and answers the parsed JSON (null on a failed request).
    nlohmann::json Leaderboard(const std::string& id, const std::string& name, int level = 0,
                               const std::string& package = "com.ringblade.game") {
        auto res =
            Post("/API/app/leaderboard",
                 {{"UserId", id}, {"Level", std::to_string(level)}, {"Name", name}, {"AppPackage", package}});
        if (!res || res->status != 200)
            return nullptr;
        return nlohmann::json::parse(res->body);
    }

    /// A score report; without `name` it keeps the name the service knows (and is refused without one).
    int ReportScore(const std::string& id, long long score, const std::string& board = kFfa,
                    const std::string& package = "com.ringblade.game", const std::string& name = {}) {
        httplib::Params form{{"appPackage", package},
                             {"playerId", id},
                             {"leaderboardId", board},
                             {"score", std::to_string(score)}};
        if (!name.empty())
            form.emplace("name", name);
        auto res = Post("/API/games/score", form);
        return res ? res->status : -1;
    }

    static constexpr const char* kFfa = "leaderboard_ffa_game_mode_high_score";

    TempFolder temp_;
    std::unique_ptr<TestDatabase> database_;
    Config config_;
    std::unique_ptr<Service> service_;
    std::unique_ptr<httplib::Client> client_;
};

/// The member names of a JSON object, sorted.
inline std::vector<std::string> Keys(const nlohmann::json& obj) {
    std::vector<std::string> keys;
    for (auto it = obj.begin(); it != obj.end(); ++it)
        keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    return keys;
}

inline std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace service::test

#define RINGBLADE_BOTH_BACKENDS(Suite) \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, ::service::test::BothBackends(), ::service::test::BackendName)
