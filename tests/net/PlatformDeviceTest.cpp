/*
 * Checks the platform features that need no web service: vibration, the share link on the
 * clipboard, and the analytics file. The fixture swaps the rumble output for a recorder and the
 * share test swaps the clipboard, so no device is touched. The match tests build the match and the
 * analytics first and step one frame, then act through the services in the context, as the game
 * does. Both replacements are global and have to be taken out again after each test.
 */
#include "engine/platform/Clipboard.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/MatchFixture.h"
#include "net/Analytics.h"
#include "net/CustomAnalytics.h"
#include "net/ShareLink.h"
#include "net/VibrationController.h"
#include "shell/AppInfo.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Rumble = std::pair<float, float>;

class PlatformDeviceTest : public testsupport::MatchFixture {
  protected:
    void SetUp() override {
        MatchFixture::SetUp();
        VibrationController::SetRumbleForTests([this](float s, float t) { rumbles.emplace_back(s, t); });
    }
    void TearDown() override {
        // The recorder captures this fixture, so it must be gone before the fixture is destroyed;
        // otherwise a later rumble would write into a dead vector.
        VibrationController::SetRumbleForTests(nullptr);
        engine::Clipboard::SetForTests(nullptr);
        MatchFixture::TearDown();
    }
    // Strength first, seconds second, in the order the rumbles came.
    std::vector<Rumble> rumbles;
};

TEST_F(PlatformDeviceTest, TheSwitchRaisesAndStoresOnlyChangesAndStartsFromTheStoredValue) {
    VibrationController::Create(*scene);
    Step(1);
    std::vector<bool> heard;
    VibrationController::ShakeMute().Subscribe([&](bool on) { heard.push_back(on); });
    VibrationController::SetVibrate(false);
    // The same value again: nothing changes, so listeners must hear a single event for the two
    // calls.
    VibrationController::SetVibrate(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    // The fallback is 1, so reading 0 proves that the value was really stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(VibrationController::ISVIBRATE, 1), 0);
    VibrationController::GetShakeState();  // listeners hear the state once more
    EXPECT_EQ(heard, (std::vector<bool>{false, false}));

    // A new run with "off" stored: no rumble from the first frame, settings panel or not.
    scene->Clear();
    VibrationController::ResetForTests();
    // The reset puts the switch back to on without reading the store. The stored "off" takes
    // effect only once the new controller has run its first frame.
    EXPECT_TRUE(VibrationController::vibrate());
    VibrationController& second = VibrationController::Create(*scene);
    Step(1);
    EXPECT_FALSE(VibrationController::vibrate());
    second.Impact(HapticTypes::Success);
    EXPECT_TRUE(rumbles.empty());
}

TEST_F(PlatformDeviceTest, TheMatchsHapticsRumbleAsTheShippedSceneDataSays) {
    Build(1, false);
    Analytics::Build(*scene, context(), data.Path());
    Step(1);
    // The expected values are read from the shipped file, so retuning a haptic there needs no
    // change here.
    const nlohmann::json shipped = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Platform.json"));
    struct Case {
        const char* kind;
        const char* shape;
    };
    const Case cases[] = {{"success", "Success"},
                          {"light", "LightImpact"},
                          {"medium", "MediumImpact"},
                          {"heavy", "HeavyImpact"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        rumbles.clear();
        context().services.platform->Haptic(c.kind);
        ASSERT_EQ(rumbles.size(), 1u);
        EXPECT_FLOAT_EQ(rumbles[0].first, shipped[c.shape]["strength"].get<float>());
        EXPECT_FLOAT_EQ(rumbles[0].second, shipped[c.shape]["seconds"].get<float>());
    }
    rumbles.clear();
    // An unknown kind is ignored; it does not fall back to some default rumble.
    context().services.platform->Haptic("no such kind");
    EXPECT_TRUE(rumbles.empty());
    // The settings panel's switch, through the links the menu registered.
    context().services.settingsLinks->SetVibration(false);
    context().services.platform->Haptic("success");
    EXPECT_TRUE(rumbles.empty());
    EXPECT_FALSE(context().services.settingsLinks->VibrationOn());
}

TEST_F(PlatformDeviceTest, TheShareMessageNamesTheGameAndItsLinkAndLandsOnTheClipboard) {
    // Brackets in the name must come through unchanged, and the link follows directly after the #.
    EXPECT_EQ(GameShare::ConstructShareLinkMessage("N [x]", "L"),
              "Awesome! I'm playing N [x]! Let's play together#L");
    const AppInfo& info = AppInfo::Instance();
    const std::string expected = "Awesome! I'm playing " + info.APP_NAME + "! Let's play together#" +
                                 info.playStoreShareLinkPrefix + info.BUNDLE_ID;
    EXPECT_EQ(GameShare::ConstructShareLinkMessage(), expected);

    std::vector<std::string> copied;
    // The answer of the replaced clipboard. When it turns to false, sharing must report failure,
    // although the text was offered both times.
    bool accept = true;
    engine::Clipboard::SetForTests([&](const std::string& text) {
        copied.push_back(text);
        return accept;
    });
    EXPECT_TRUE(ScreenshotSharer::OneStepSharingLink());
    accept = false;
    EXPECT_FALSE(ScreenshotSharer::OneStepSharingLink());
    EXPECT_EQ(copied, (std::vector<std::string>{expected, expected}));
}

TEST_F(PlatformDeviceTest, ALeftMatchIsReportedAsALevelFail) {
    Build(1, false);
    Analytics::Build(*scene, context(), data.Path());
    Step(1);
    context().services.platform->LevelFail("4");
    Step(1);
    std::ifstream in(data.Path() / CustomAnalytics::kFileName);
    // The file holds one JSON object per line, so each line is parsed by itself.
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // Searched for rather than compared with the whole file, since other events may have been
    // written around it.
    EXPECT_NE(std::find(lines.begin(), lines.end(), nlohmann::json{{"level_fail", "4"}}), lines.end());
}

}  // namespace
