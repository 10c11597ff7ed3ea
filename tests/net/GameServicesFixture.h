/*
 * Gives each test a complete client and service pair: requests under /API go from the game code to
 * the front server, and Forward repeats them to the service on the port it reported at start. The
 * front's handlers run on server threads while the test thread steps frames, so the recorded posts
 * and the planned failures are shared under one mutex. SignIn and Board step frames until their
 * callback has run; FailNext and Posts steer and read what the front does with POST requests.
 * SetUp starts the service before the front, and TearDown stops them in the opposite order once
 * the client is idle.
 */
#pragma once
// A headless scene with the game's context, stored settings in a temporary folder and the real web
// service on loopback. In front of it stands a second loopback server that passes every request on,
// except that it can answer the next reports with a chosen failure status: the client sees a service
// that fails for a while and then recovers.

#include "engine/core/BackgroundWork.h"
#include "engine/net/WebRequestPump.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "net/GooglePlayManager.h"
#include "net/ServiceEndpoints.h"
#include "service/Service.h"
#include "shell/AppInfo.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class GameServicesFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        loop->AddSystem(background);
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::DataFolder::Set(folder.Path());
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder / "settings.db"));
        AppInfo::ResetForTests();
        ctx = std::make_unique<TestContext>();
        // The service has to be up first: Forward connects to servicePort_, which is 0 until
        // StartService has stored the real port.
        StartService();
        // GET requests are neither recorded nor counted against failNext; planned failures hit
        // POST requests only.
        front.server.Get(R"(/API/.*)",
                         [this](const httplib::Request& req, httplib::Response& res) { Forward(req, res); });
        front.server.Post(R"(/API/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // The lock ends with the inner block, before Forward waits for the service; held
                // longer, it would block Posts and FailNext on the test thread.
                std::lock_guard lock(mutex);
                posts.push_back(req.path + "?" + req.body);
                // After FailNext(1, 503) the first report lowers the count to 0 and gets 503, and
                // the second is forwarded. A refused report is still recorded but never reaches
                // the service.
                if (failNext > 0) {
                    --failNext;
                    res.status = failStatus;
                    res.set_content(R"({"error": "failing on purpose"})", "application/json");
                    return;
                }
            }
            Forward(req, res);
        });
        front.Start();
        ServiceEndpoints::Current().service = front.Url();
    }
    void TearDown() override {
        // Requests in flight finish first, while both servers can still answer and the context and
        // settings are still open.
        WaitIdle();
        front.Stop();
        service_->Stop();
        service_.reset();
        ServiceEndpoints::Current().service.clear();
        ctx.reset();
        AppInfo::ResetForTests();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Resources::SetRoot("assets");
        loop->RemoveSystem(background);
        SceneFixture::TearDown();
    }

    void WaitIdle() {
        // Waits for the manager as well as the pump, so a moment without active requests does not
        // end the wait while the manager is still busy.
        RunUntil([] {
            return !GooglePlayManager::Busy() && engine::WebRequestPump::Default().ActiveCount() == 0;
        });
    }
    /// Signs in and waits for the answer; true when it succeeded.
    bool SignIn() {
        // Counting answers, rather than watching ok, lets a failed sign-in end the wait too.
        int answers = 0;
        bool ok = false;
        GooglePlayManager::Authenticating([&](bool success, const std::string&) {
            ++answers;
            ok = success;
        });
        RunUntil([&] { return answers > 0; });
        return ok;
    }
    /// The board as the service answers it, straight from the service.
    std::optional<GooglePlayManager::Board> Board(const std::string& lbid) {
        std::optional<GooglePlayManager::Board> board;
        // Kept apart from board because an empty optional is also an answer and must end the wait.
        bool answered = false;
        GooglePlayManager::FetchLeaderboard(lbid, 10, [&](std::optional<GooglePlayManager::Board> b) {
            board = std::move(b);
            answered = true;
        });
        RunUntil([&] { return answered; });
        return board;
    }
    // Replaces the earlier plan instead of adding to it, so FailNext(0, 503) ends a run of
    // failures at once.
    void FailNext(int count, int status) {
        std::lock_guard lock(mutex);
        failNext = count;
        failStatus = status;
    }
    std::vector<std::string> Posts() {
        // Returns a copy made under the lock, so a test can walk it while handler threads append
        // more.
        std::lock_guard lock(mutex);
        return posts;
    }
    int ServicePort() const { return servicePort_; }

    TempFolder folder;
    TempFolder serviceFolder;
    engine::BackgroundWork background;
    std::unique_ptr<TestContext> ctx;
    LoopbackServer front;
    std::mutex mutex;
    std::vector<std::string> posts;  // path?body of every report the front saw
    int failNext = 0;
    int failStatus = 503;

  private:
    void StartService() {
        service::Config config;
        config.dbPath = (serviceFolder / "service.db").string();
        std::filesystem::create_directories(serviceFolder / "content");
        std::filesystem::create_directories(serviceFolder / "files");
        config.contentDir = (serviceFolder / "content").string();
        config.filesDir = (serviceFolder / "files").string();
        config.rateBurst = 0;
        service_ = std::make_unique<service::Service>(config);
        // If the start fails, the assertion leaves this function and servicePort_ stays 0.
        const auto started = service_->Start();
        ASSERT_TRUE(started) << started.error;
        servicePort_ = started.port;
    }
    void Forward(const httplib::Request& req, httplib::Response& res) {
        // A client per call, so handler threads running at the same time share no connection. A
        // POST body is passed on as it came; a GET's query was already parsed, so it is encoded
        // again.
        httplib::Client client("127.0.0.1", servicePort_);
        httplib::Result answer =
            req.method == "POST"
                ? client.Post(req.path, req.body, req.get_header_value("Content-Type"))
                : client.Get(req.path + "?" + httplib::detail::params_to_query_str(req.params));
        if (!answer) {
            res.status = 502;
            return;
        }
        res.status = answer->status;
        res.set_content(answer->body, answer->get_header_value("Content-Type"));
    }

    std::unique_ptr<service::Service> service_;
    int servicePort_ = 0;
};

}  // namespace testsupport
