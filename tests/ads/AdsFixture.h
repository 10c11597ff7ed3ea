/*
 * Gives every ad test its own data folder and settings file and puts process-wide state back
 * afterwards. SetUp works from the outside in: asset roots, data folder, settings, class state,
 * and the log sink last; TearDown takes the sink away first and resets the class state while the
 * settings are still open. Tests also call ResetState halfway through to play a second run over
 * the same files.
 */
#pragma once
// AdsFixture: a headless scene with a data folder, stored settings, the web pump and the game's
// context, and the ad layer's class-wide state reset around each test. Logged lines are kept.

#include "ads/AdDisplayer.h"
#include "ads/AdPolyCfg.h"
#include "ads/AdUtilites.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "profile/TimeSpanManager.h"
#include "shell/AppInfo.h"
#include "support/FileBytes.h"
#include "support/SceneFixture.h"
#include "support/TempFolder.h"
#include "support/TestContext.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

// A derived fixture calls this SetUp before its own work, and stops whatever still uses the state
// before calling this TearDown.
class AdsFixture : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        loop->AddSystem(background);
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::SpriteAssets::SetRoot(RINGBLADE_TEST_ASSETS);
        engine::DataFolder::Set(folder.Path());
        // A failure here is fatal, so googletest skips the test body instead of running it without
        // settings.
        ASSERT_TRUE(engine::PlayerPrefs::Open(folder / "settings.db"));
        ResetState();
        // Added after the reset, so lines logged during preparation are not counted. Anything
        // below Info is dropped.
        sink = engine::Log::AddSink([this](const engine::LogRecord& r) {
            if (r.level >= engine::LogLevel::Info)
                lines.push_back(r);
        });
    }
    void TearDown() override {
        engine::Log::RemoveSink(sink);
        ResetState();
        engine::PlayerPrefs::Close();
        engine::DataFolder::Reset();
        engine::Resources::SetRoot("assets");
        loop->RemoveSystem(background);
        SceneFixture::TearDown();
    }
    // Clears memory only: the cache file and the lines kept so far survive, so a test that counts
    // errors per run clears `lines` itself.
    static void ResetState() {
        Zanth::OwnAd::AdPolyCfg::ResetForTests();
        Zanth::OwnAd::AdPolyCfg::isHadLoad = false;
        Zanth::AdDisplayer::ResetClassState();
        Zanth::TimeSpanManager::ResetForTests();
        // A fixed seed makes the random choices repeat from run to run.
        Zanth::AdUtilites::Seed(7);
        AppInfo::ResetForTests();
    }
    // Messages logged at exactly the Error level, oldest first.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& r : lines)
            if (r.level == engine::LogLevel::Error)
                out.push_back(r.message);
        return out;
    }
    // Needs the whole message to match; part of one is not found.
    bool Logged(const std::string& text) const {
        for (const auto& r : lines)
            if (r.message == text)
                return true;
        return false;
    }
    std::filesystem::path CacheFile() const { return folder / "ownPolyCfg.json"; }
    // Binary mode keeps the bytes as given, so Cached() can be compared exactly. The temporary
    // stream closes at the end of the statement, so the text is on disk before the next load.
    void WriteCache(const std::string& text) const { std::ofstream(CacheFile(), std::ios::binary) << text; }
    std::string Cached() const { return testsupport::ReadFileBytes(CacheFile()); }

    testsupport::TestContext ctx;
    testsupport::TempFolder folder;
    engine::BackgroundWork background;
    std::vector<engine::LogRecord> lines;
    int sink = 0;
};

/// A configuration text: banner, interstitial and rewarded flows as "Name:weight" lists.
inline std::string Config(const std::string& mode, const std::string& inter, const std::string& reborn,
                          const std::string& banner = R"([{"key":"b1","platform":"Beacon","weight":1}])",
                          const std::string& frequency = R"([{"key":0,"value":3}])", int refresh = 600) {
    // The flow and frequency arguments are pasted in unquoted, so each must be a JSON array; "[]"
    // gives an empty list. `mode` goes between quotes, so it is a bare name.
    return R"({"version":"7","enable":true,"defultInitAdPlatform":"Beacon","autoAdLoadingMode":")" + mode +
           R"(","refreshFrequencySecond":)" + std::to_string(refresh) +
           R"(,"bannerConfig":{"enable":true,"flow":)" + banner +
           R"(},"interConfig":{"enable":true,"flow":)" + inter + R"(,"frequency":)" + frequency +
           R"(},"rebornConfig":{"enable":true,"flow":)" + reborn +
           R"(,"frequency":[{"key":0,"value":1}]},"skinConfig":{"enable":false,"flow":[{"key":"s","platform":"Kite","weight":1}]}})";
}

}  // namespace adstest
