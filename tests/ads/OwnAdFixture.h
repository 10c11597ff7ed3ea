#pragma once
// OwnAdFixture: a headless scene with the web pump and the worker hand-back running, a temporary data
// folder and a loopback file host serving small GIF banners written for the test. It resets the
// banner's run-wide state before and after.

#include "ads/BestGifCache.h"
#include "ads/GIFPlay.h"
#include "ads/OwnAdLocaData.h"
#include "engine/core/BackgroundWork.h"
#include "engine/net/WebRequestPump.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/threads/WorkerRunner.h"
#include "shell/AppInfo.h"
#include "support/GifWriter.h"
#include "support/LoopbackServer.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"

#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

/// A GIF of `frames` frames on a 8 x 4 screen, frame i filled with palette colour i % 4.
inline std::vector<std::uint8_t> BannerGif(int frames, int delayCs = 5) {
    std::vector<GifFrameSpec> specs;
    specs.reserve(static_cast<std::size_t>(frames > 0 ? frames : 0));
    for (int i = 0; i < frames; ++i)
        specs.push_back({0, 0, 8, 4, std::vector<std::uint8_t>(32, static_cast<std::uint8_t>(i % 4)),
                         DISPOSAL_UNSPECIFIED, NO_TRANSPARENT_COLOR, delayCs});
    return WriteGif(8, 4, {{10, 10, 10}, {200, 40, 40}, {40, 200, 40}, {40, 40, 200}}, specs).bytes;
}

/// One game of the game-list answer, as the service writes it.
inline std::string GameJson(const std::string& name, const std::string& package, const std::string& gif,
                            const std::string& icon = "") {
    return R"({"appName":")" + name + R"(","iconURL":")" + icon + R"(","title":")" + name +
           R"( line","packageName":")" + package + R"(","link":"","gifLink":")" + gif + R"("})";
}

class OwnAdFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The shipped assets: scene data (the application's identity, the widget's values) and texts.
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        AppInfo::ResetForTests();
        (void)AppInfo::Instance();
        ResetRunState();
        engine::DataFolder::Set(folder.Path());
        loop->AddSystem(background);
        server.server.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
            const auto it = files.find(req.matches[1]);
            if (it == files.end()) {
                res.status = 404;
                res.set_content("<html>not found</html>", "text/html");
                return;
            }
            res.set_content(std::string(it->second.begin(), it->second.end()), "image/gif");
        });
        server.server.Post("/API/adAppList", [this](const httplib::Request& req, httplib::Response& res) {
            lastForm = req.body;
            res.status = listStatus;
            res.set_content(listBody, "application/json");
        });
        server.Start();
    }
    void TearDown() override {
        server.Stop();
        RunIdle();
        loop->RemoveSystem(background);
        ResetRunState();
        engine::DataFolder::Reset();
        AppInfo::ResetForTests();
        SceneFixture::TearDown();
        engine::Resources::SetRoot("assets");
    }
    static void ResetRunState() {
        Zanth::BestGifCache::ResetForTests();
        Zanth::GIFPlay::ResetClassStateForTests();
        Zanth::OwnAd::OwnAdLocaData::ResetForTests();
    }
    std::string FileUrl(const std::string& name) { return server.Url("/files/" + name); }

    /// Frames (of one fixed step each) until `done` holds; bounded so a hang fails instead.
    template <class F>
    void RunUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Until no request, decode or hand-back is pending.
    void RunIdle() {
        RunUntil([] {
            return engine::WebRequestPump::Default().ActiveCount() == 0 &&
                   engine::WorkerRunner::Default().PendingJobs() == 0 && !Zanth::GIFPlay::isAsync;
        });
        Step(1, 0.02);
    }

    TempFolder folder;
    LoopbackServer server;
    engine::BackgroundWork background;
    std::map<std::string, std::vector<std::uint8_t>> files;
    // The game-list service's answer.
    int listStatus = 200;
    std::string listBody = "[]";
    std::string lastForm;
};

}  // namespace testsupport
