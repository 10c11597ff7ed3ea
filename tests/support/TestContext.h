#pragma once
// TestContext: a run's game context for a test, built the way the session builds it: fresh game-wide
// tables and profile, a silent audio system that records the sounds asked for, an input system and a
// screen stack. Creating one and letting it go resets the game's singletons, so no test has to.

#include "common/GameContext.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/ui/ScreenStack.h"
#include "match/AniAttributesManager.h"
#include "match/AttributesManager.h"
#include "match/GameCfg.h"
#include "menu/AudioController.h"
#include "net/CountryIcoManager.h"
#include "net/CustomAnalytics.h"
#include "net/FireAnalytices.h"
#include "net/GooglePlayManager.h"
#include "net/LocationFromIP.h"
#include "net/PlatformSettings.h"
#include "net/ServiceEndpoints.h"
#include "net/VibrationController.h"
#include "profile/UserData.h"
#include "shell/Singleton.h"

#include <string>
#include <vector>

namespace testsupport {

class TestContext {
  public:
    TestContext() {
        ResetGameSingletons();
        context.profile = &Zanth::UserData::Instance();
        context.tables = &Singleton<GameCfg>::Instance();
        context.endpoints = &ServiceEndpoints::Current();
        context.audio = &audio;
        context.input = &input;
        context.screens = &screens;
        context.seed = 1;
        audio.onSoundRequested.Subscribe([this](const std::string& name) { sounds.push_back(name); });
    }
    ~TestContext() { ResetGameSingletons(); }
    TestContext(const TestContext&) = delete;
    TestContext& operator=(const TestContext&) = delete;

    static void ResetGameSingletons() {
        Singleton<GameCfg>::ResetForTests();
        Singleton<AttributesManager>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
        Zanth::UserData::ResetForTests();
        Zanth::UserData::ResetClassStateForTests();
        Singleton<CountryIcoManager>::ResetForTests();
        LocationFromIP::ResetForTests();
        Singleton<CustomAnalytics>::ResetForTests();
        Singleton<FireAnalytices>::ResetForTests();
        FireAnalytices::ResetForTests();
        // The menu attaches the context's audio system; it must not outlive the context.
        Zanth::AudioController::ResetForTests();
        GooglePlayManager::ResetForTests();
        VibrationController::ResetForTests();
        PlatformSettings::ResetForTests();
    }

    engine::AudioSystem audio{engine::AudioOptions{true, {}, 16}};
    engine::Input input;
    engine::ScreenStack screens;
    GameContext context;
    /// The sounds asked for, in order.
    std::vector<std::string> sounds;
};

}  // namespace testsupport
