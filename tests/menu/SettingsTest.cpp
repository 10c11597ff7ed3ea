// The settings panel over restarts: volumes, the language, the desktop values and the key bindings
// each come back as the player left them.

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/CommonButtonsCtrl.h"
#include "menu/KeyBindingsPanel.h"
#include "menu/MenuFixture.h"
#include "shell/DesktopSettings.h"
#include "shell/Languages.h"
#include "support/SdlEvents.h"

namespace {

// Restart is the dividing line in most of these tests. Values are set through the live panel, then
// read again from a session started on the same stored preferences.
class SettingsTest : public testsupport::MenuFixture {
  protected:
    // Opens the panel through the menu, as a player would, and runs 60 frames before handing out
    // its controller. The reference is good only until Restart, so tests call this again
    // afterwards.
    CommonButtonsCtrl& OpenSettings() {
        Menu().ClickSettingPanel();
        Frames(60);
        return *Menu().settingPanel.Get()->GetComponent<CommonButtonsCtrl>();
    }
    // Finds the panel by type and takes the first match, so the scene must hold at least one.
    // Tests call it before Show, which means the search has to reach a panel that is still hidden.
    KeyBindingsPanel& Bindings() {
        return *session->scene().FindObjectsOfType<KeyBindingsPanel>(true).front();
    }
    // Reads the button's own active flag through the weak reference, which must still point to a
    // live button.
    static bool Shown(const engine::WeakRef<engine::Button>& b) { return b.Get()->gameObject().activeSelf(); }
};

TEST_F(SettingsTest, MutedMusicStaysMutedAfterARestartAndThePairShowsIt) {
    CommonButtonsCtrl& settings = OpenSettings();
    EXPECT_TRUE(Shown(settings.btnMucNor));
    EXPECT_FALSE(Shown(settings.btnMucMute));
    settings.SetMusicMuted(true);
    // The volume is stored as text, so the exact string is compared and a change in number format
    // would fail here.
    EXPECT_EQ(engine::PlayerPrefs::GetString("Ringblade_musicVolume"), "0.0");
    EXPECT_TRUE(Shown(settings.btnMucMute));
    // The sound volume is set through the controller and not through the panel, so the slider
    // check after the restart proves that the panel reads the stored value.
    Zanth::AudioController::Instance().SetSoundVolume(0.4f);
    EXPECT_FLOAT_EQ(session->context().audio->Volume(engine::AudioKind::Sound), 0.4f);

    Restart();
    EXPECT_FLOAT_EQ(session->context().audio->Volume(engine::AudioKind::Music), 0.0f) << "applied at start";
    EXPECT_FLOAT_EQ(session->context().audio->Volume(engine::AudioKind::Sound), 0.4f);
    CommonButtonsCtrl& again = OpenSettings();
    EXPECT_TRUE(Shown(again.btnMucMute)) << "the muted state shows at once";
    EXPECT_FALSE(Shown(again.btnMucNor));
    EXPECT_TRUE(Shown(again.btnSoundNor)) << "a quiet sound is not a muted one";
    EXPECT_FLOAT_EQ(again.soundSlider.Get()->value(), 0.4f);
}

TEST_F(SettingsTest, ButtonsShowOnlyWhileTheirFeaturesAnswerAndTheControlSideIsStored) {
    CommonButtonsCtrl& settings = OpenSettings();
    // Sharing, the game-services screens, vibration and the rating prompt all answer.
    for (const auto* button : {&settings.btnShareLink, &settings.btnRankingBoard, &settings.btnAchv})
        EXPECT_TRUE(Shown(*button));
    EXPECT_TRUE(Shown(settings.btnRate)) << "the rating prompt answers";
    EXPECT_TRUE(Shown(settings.btnNoShake)) << "vibration on: its switch-off button";
    // Each button of a pair offers the opposite of the current state: with vibration off, the
    // button that switches it on is shown.
    settings.SetVibration(false);
    EXPECT_TRUE(Shown(settings.btnShake));
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ISVIBRATE", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CommonButtonsCtrl::kControlSideKey, -1), 1) << "stored at start";
    EXPECT_TRUE(Shown(settings.btnRightOpt));
    // Moving the controls to the right leaves the left button on offer, while the tag marks the
    // side now in use. Button and tag therefore name opposite sides.
    settings.SetControlsLeft(false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CommonButtonsCtrl::kControlSideKey, -1), 0);
    EXPECT_TRUE(Shown(settings.btnLeftOpt));
    EXPECT_TRUE(settings.OpRightTag.Get()->activeSelf());
    EXPECT_FALSE(settings.OpLeftTag.Get()->activeSelf());
    Restart();
    CommonButtonsCtrl& again = OpenSettings();
    EXPECT_TRUE(again.OpRightTag.Get()->activeSelf());
    EXPECT_TRUE(Shown(again.btnShake)) << "vibration stays off";
}

TEST_F(SettingsTest, TheLanguageSwitchTranslatesTheMenuAndIsKept) {
    ASSERT_EQ(engine::Localization::CurrentLanguage(), "English");
    CommonButtonsCtrl& settings = OpenSettings();
    // The argument is a step from the current language, not an index. It equals Korean's index
    // here only because the switch starts at English, which is index 0.
    settings.ChangeLanguage(static_cast<int>(Languages::Korean));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Korean");
    EXPECT_EQ(Menu().gameModeText.Get()->text, "게임 모드 : FFA");
    // From Korean at index k the step is -k - 1, which lands on -1 and wraps to the last language.
    settings.ChangeLanguage(-static_cast<int>(Languages::Korean) - 1);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Portuguese") << "wraps below English";
    // From the last language, one step wraps to English at 0 and the remaining steps, as many as
    // Russian's index, reach Russian.
    settings.ChangeLanguage(static_cast<int>(Languages::Russian) + 1);
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Russian");
    Restart();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Russian");
    // The menu keeps its own language value, so it is checked beside the localization system to
    // show that both were restored.
    EXPECT_EQ(Menu().currentLanguage, Languages::Russian);
    EXPECT_EQ(Menu().gameModeText.Get()->text, "Режим игры : FFA");
}

TEST_F(SettingsTest, DesktopValuesAreStoredAndComeBack) {
    CommonButtonsCtrl& settings = OpenSettings();
    settings.SetVsync(false);
    // The argument counts places along the list of caps, so two steps from none arrive at 60.
    settings.ChangeFrameCap(2);  // none, 30, 60
    settings.ChangeUiScale(1);   // 100 % -> 110 %
    settings.SetPauseOnFocusLoss(false);
    settings.SetMuteOnFocusLoss(true);
    EXPECT_FLOAT_EQ(engine::Canvas::uiScale(), 1.1f) << "applied at once";
    Restart();
    // Loads a fresh copy from the preferences, so these checks cover what was stored and not what
    // a panel still holds in memory.
    const DesktopSettings d = DesktopSettings::Load();
    EXPECT_FALSE(d.vsync);
    EXPECT_EQ(d.frameCap, 60);
    EXPECT_FLOAT_EQ(d.uiScale, 1.1f);
    EXPECT_FALSE(d.pauseOnFocusLoss);
    EXPECT_TRUE(d.muteOnFocusLoss);
    EXPECT_FLOAT_EQ(engine::Canvas::uiScale(), 1.1f) << "applied at start";

    // Stored values no build would write fall back one by one.
    engine::PlayerPrefs::SetInt("Desktop_FrameCap", 5);
    engine::PlayerPrefs::SetFloat("Desktop_UiScale", 9.0f);
    EXPECT_EQ(DesktopSettings::Load().frameCap, 0);
    EXPECT_FLOAT_EQ(DesktopSettings::Load().uiScale, 1.0f);
    // The two bad values above must not reset their neighbours, so the flag stored earlier in this
    // test is still true.
    EXPECT_TRUE(DesktopSettings::Load().muteOnFocusLoss);
}

// Focus events are fed straight to the session, so no real window has to lose focus.
TEST_F(SettingsTest, LosingFocusPausesAMatchAndMutesWhenAsked) {
    OpenSettings().SetMuteOnFocusLoss(true);
    Online();
    Gm().StartGame();
    Frames(2);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    session->HandleEvent(lost);
    Frames(1);
    EXPECT_TRUE(session->context().audio->Muted());
    // Some screen must now be on top, and the menu beneath it must no longer receive input.
    EXPECT_NE(session->screens().Top(), nullptr);
    EXPECT_FALSE(session->screens().Receives(Menu()));
    // Copying the first event keeps every other field equal, so only the kind of window event
    // differs.
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    session->HandleEvent(gained);
    // No frame runs after the event, so sound has to come back while the event is being handled.
    EXPECT_FALSE(session->context().audio->Muted());
    EXPECT_EQ(Gm().currentGameState(), GameState::Game) << "a short absence keeps the match";
}

TEST_F(SettingsTest, ARebindingByScancodeDrivesTheGameAndSurvivesARestartUntilReset) {
    KeyBindingsPanel& panel = Bindings();
    panel.Show();
    Frames(1);
    EXPECT_EQ(session->screens().Top(), static_cast<engine::Screen*>(&panel));
    panel.Listen(engine::GameAction::Throw, KeyBindingsPanel::Device::Key);
    EXPECT_EQ(panel.KeyText(engine::GameAction::Throw), "Press a key");
    // The press and the release are separate events with a frame between them, as with a real key.
    // The wait must be over once both have been handled.
    session->HandleEvent(testsupport::Key(SDL_SCANCODE_J, true));
    Frames(1);
    session->HandleEvent(testsupport::Key(SDL_SCANCODE_J, false));
    EXPECT_FALSE(panel.IsListening());
    // The whole list is compared, so the new key has to replace the shipped one and not join it.
    EXPECT_EQ(session->input().Bindings().Keys(engine::GameAction::Throw),
              std::vector<SDL_Scancode>{SDL_SCANCODE_J});
    // A key moved to another action leaves the one it drove.
    panel.BindKey(engine::GameAction::Boost, SDL_SCANCODE_W);
    // SteerUp was driven by both W and the up arrow. Giving W to Boost takes away W alone and
    // leaves the arrow working.
    EXPECT_EQ(session->input().Bindings().Keys(engine::GameAction::SteerUp),
              std::vector<SDL_Scancode>{SDL_SCANCODE_UP});
    panel.BindButton(engine::GameAction::Pause, SDL_CONTROLLER_BUTTON_BACK);
    Frames(1);

    Restart();
    // The bindings are fetched again because they belong to the session that Restart has just
    // started.
    const engine::InputBindings& b = session->input().Bindings();
    EXPECT_EQ(b.Keys(engine::GameAction::Throw), std::vector<SDL_Scancode>{SDL_SCANCODE_J});
    EXPECT_EQ(b.Keys(engine::GameAction::Boost), std::vector<SDL_Scancode>{SDL_SCANCODE_W});
    EXPECT_EQ(b.Keys(engine::GameAction::SteerUp), std::vector<SDL_Scancode>{SDL_SCANCODE_UP});
    EXPECT_EQ(b.Buttons(engine::GameAction::Pause),
              std::vector<SDL_GameControllerButton>{SDL_CONTROLLER_BUTTON_BACK});
    // Rebinding the key of an action must leave its controller triggers as shipped, even after the
    // bindings have been stored and loaded.
    EXPECT_EQ(b.Triggers(engine::GameAction::Throw),
              KeyBindingsPanel::Shipped().Triggers(engine::GameAction::Throw));

    Bindings().ResetToDefaults();
    EXPECT_EQ(session->input().Bindings().Keys(engine::GameAction::Throw),
              std::vector<SDL_Scancode>{SDL_SCANCODE_SPACE});
    // The second restart shows that the reset was stored too. Without that, the earlier J binding
    // would come back here.
    Restart();
    EXPECT_EQ(session->input().Bindings().Keys(engine::GameAction::Throw),
              std::vector<SDL_Scancode>{SDL_SCANCODE_SPACE});
}

TEST_F(SettingsTest, EscapeCancelsAWaitAndThenClosesTheBindings) {
    KeyBindingsPanel& panel = Bindings();
    panel.Show();
    panel.Listen(engine::GameAction::Boost, KeyBindingsPanel::Device::Key);
    // The same action has two meanings in turn. While the panel listens it ends the wait and
    // leaves the panel open, and the next one closes the panel. Both calls must report the action
    // as handled, so it goes no further.
    EXPECT_TRUE(session->screens().DispatchAction(engine::GameAction::Pause));
    EXPECT_FALSE(panel.IsListening());
    EXPECT_TRUE(panel.gameObject().activeSelf());
    EXPECT_TRUE(session->screens().DispatchAction(engine::GameAction::Pause));
    EXPECT_FALSE(panel.gameObject().activeSelf());
    // A cancelled wait must not clear the action's keys, so Boost still has its shipped ones.
    EXPECT_EQ(session->input().Bindings().Keys(engine::GameAction::Boost),
              KeyBindingsPanel::Shipped().Keys(engine::GameAction::Boost));
}

}  // namespace
