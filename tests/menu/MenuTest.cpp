// The main menu in a real session: what a fresh start shows, Play into each mode and back, the
// nickname, the wallet, the rate-us panel and the panels' buttons.

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "support/SdlEvents.h"

#include <algorithm>
#include <stdexcept>
#include "menu/DialogTips.h"
#include "menu/MenuFixture.h"

namespace {

using testsupport::MenuFixture;

class MenuTest : public MenuFixture {};

TEST_F(MenuTest, AFreshStartShowsTheMenuAndPlayStartsTheChosenModeAndLeavingComesBack) {
    ASSERT_TRUE(MenuShown());
    EXPECT_EQ(Gm().currentGameState(), GameState::Menu);
    EXPECT_EQ(session->screens().Top(), static_cast<engine::Screen*>(&Menu()));
    EXPECT_EQ(Menu().gameModeText.Get()->text, "Game Mode : FFA");
    EXPECT_TRUE(Gm().Human()->gameObject().activeInHierarchy()) << "the player's character is on show";

    // Each right click moves one mode on, so 0, 1 and 2 clicks from FFA reach FFA, Teams and Tag.
    const struct {
        int rightClicks;
        GameMode mode;
    } cases[] = {{0, GameMode::FFA}, {1, GameMode::Teams}, {2, GameMode::Tag}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The mode survives a match, so every pass has to start again from FFA. Without this the
        // third pass would start at Teams, and two clicks would end on FFA instead of Tag.
        Gm().currentGameMode = GameMode::FFA;
        for (int i = 0; i < c.rightClicks; ++i)
            Menu().ClickGameModeRightArrowButton();
        Frames(10);
        // Must come before Play is pressed, because the connection step looks for a network and
        // would otherwise end in the tip.
        Online();
        Menu().ClickPlayButton();
        EXPECT_TRUE(Menu().IsConnecting());
        // 30 frames are half a second, so the wait is still on. The 40 after them bring it to
        // about 1.17 seconds, past the end of the step.
        Frames(30);
        EXPECT_EQ(Gm().currentGameState(), GameState::Menu) << "the connection step takes a second";
        Frames(40);
        EXPECT_EQ(Gm().currentGameState(), GameState::Game);
        EXPECT_EQ(Gm().currentGameMode, c.mode);
        EXPECT_FALSE(MenuShown());
        EXPECT_FALSE(session->screens().Contains(Menu()));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstPlay", 0), 1);

        // Ending the match must bring the menu back both on screen and on the screen stack, since
        // the next pass presses its buttons again.
        Gm().EndGame(10, 0, 5.0f, "");
        Frames(2);
        EXPECT_TRUE(MenuShown());
        EXPECT_EQ(Gm().currentGameState(), GameState::Menu);
        EXPECT_TRUE(session->screens().Receives(Menu()));
    }
}

TEST_F(MenuTest, PlayWithoutANetworkShowsTheTipAndTheMenuStays) {
    Frames(10);
    // 70 frames carry the run past the one-second connection step, so the state checked below is
    // the outcome and not the wait.
    Gm().isNetWork = false;
    Menu().ClickPlayButton();
    Frames(70);
    EXPECT_EQ(Gm().currentGameState(), GameState::Menu);
    EXPECT_TRUE(MenuShown());
    Zanth::DialogTips* tips = Zanth::DialogTips::Existing();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->IsShown());
    EXPECT_EQ(tips->txtContent.Get()->text, "Net Connet fail !");
    EXPECT_EQ(session->screens().Top(), static_cast<engine::Screen*>(tips)) << "the tip takes the keys";
    EXPECT_TRUE(session->screens().DispatchAction(engine::GameAction::Pause));
    EXPECT_FALSE(tips->IsShown());
}

// The cycle is FFA, Teams, Tag and back to FFA. The six cases cover each mode in both directions,
// including the two wraps between FFA and Tag.
TEST_F(MenuTest, ModeArrowsWrapBothWays) {
    const struct {
        GameMode from;
        bool right;
        GameMode to;
    } cases[] = {
        {GameMode::FFA, false, GameMode::Tag},   {GameMode::Tag, true, GameMode::FFA},
        {GameMode::FFA, true, GameMode::Teams},  {GameMode::Teams, true, GameMode::Tag},
        {GameMode::Tag, false, GameMode::Teams}, {GameMode::Teams, false, GameMode::FFA},
    };
    // Indexed by the enum's value, so the names must stay in the order of GameMode.
    const char* names[] = {"FFA", "Teams", "Tag"};
    for (const auto& c : cases) {
        Gm().currentGameMode = c.from;
        c.right ? Menu().ClickGameModeRightArrowButton() : Menu().ClickGameModeLeftArrowButton();
        EXPECT_EQ(Gm().currentGameMode, c.to);
        EXPECT_EQ(Menu().gameModeText.Get()->text,
                  std::string("Game Mode : ") + names[static_cast<int>(c.to)]);
    }
}

TEST_F(MenuTest, ANicknameIsCutToTheLimitStoredAndShownOnTheCharacter) {
    // The cases below are written for a limit of 12: 16 Latin letters lose four, and 14 Korean
    // letters lose two. The 12 Korean letters kept take 36 bytes, so a cut by bytes would leave
    // far fewer.
    ASSERT_EQ(Gm().MaxNameLength, 12);
    EXPECT_EQ(Menu().nameInputField.Get()->text(), "Player") << "the stored default";
    const struct {
        std::string typed;
        std::string kept;
    } cases[] = {
        {"Abcdefghijklmnop", "Abcdefghijkl"},
        {"가나다라마바사아자차카타파하", "가나다라마바사아자차카타"},  // letters, not bytes
        {"Short", "Short"},
    };
    // One change has to reach four places that must agree: the input field, the stored preference,
    // the character and the name service.
    for (const auto& c : cases) {
        Menu().ChangeName(c.typed);
        EXPECT_EQ(Menu().nameInputField.Get()->text(), c.kept);
        EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName"), c.kept);
        EXPECT_EQ(Gm().Human()->name, c.kept);
        EXPECT_EQ(session->context().services.playerName->PlayerName(), c.kept);
    }
    // The session is destroyed and built again on the same data folder, so the name can only come
    // from storage. Menu() is asked again afterwards because the earlier menu is gone.
    Restart();
    EXPECT_EQ(Menu().nameInputField.Get()->text(), "Short") << "the name is kept for the next run";

    Menu().ClickRamdonName();
    // The name is not predictable here, so the test asks only that there is one and that the
    // stored name matches it.
    const std::string random = Menu().nameInputField.Get()->text();
    EXPECT_FALSE(random.empty());
    EXPECT_EQ(engine::PlayerPrefs::GetString("PlayerName"), random);
}

TEST_F(MenuTest, ExitButtonsCloseTheirPanelAndOtherIndicesDoNothing) {
    Menu().ClickSettingPanel();
    // One second of frames lets the slide finish. Position, dimming and blocker are checked at
    // rest, not on the way.
    Frames(60);
    engine::GameObject* settings = Menu().settingPanel.Get();
    ASSERT_TRUE(settings->activeSelf());
    EXPECT_EQ(settings->transform().localPosition().y, 0.0f) << "slid in";
    EXPECT_TRUE(Menu().blackPanel.Get()->activeSelf());
    EXPECT_FALSE(Menu().ignoreRaycastPanel.Get()->activeSelf()) << "the blocker goes once the panel arrives";

    // Index 3 is not the one for this panel, so the open panel, the settings button and the
    // wallet's layer must all stay as they were.
    Menu().ClickExitButton(3);
    Frames(60);
    EXPECT_TRUE(settings->activeSelf());
    EXPECT_EQ(settings->transform().localPosition().y, 0.0f);
    EXPECT_TRUE(Menu().settingBtnRoot.Get()->activeSelf());
    EXPECT_EQ(Menu().coinDiamondLayer.Get()->sortingOrder, 0);

    // Index 8 closes the settings panel. It is deactivated and also left at the hidden height, and
    // the dimming behind it goes too.
    Menu().ClickExitButton(8);
    Frames(60);
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_EQ(settings->transform().localPosition().y, MenuUIManager::kPanelHiddenY);
    EXPECT_FALSE(Menu().blackPanel.Get()->activeSelf());
}

// In these cases the mask sits one above the wallet, 15 giving 16 and 4 giving 5, except that
// order 0 puts it at 3. The settings button shows only at order 0.
TEST_F(MenuTest, TheWalletLayerRisesOverShopPanelsAndHidesTheSettingsButton) {
    const struct {
        int order;
        bool settingsShown;
        int mask;
    } cases[] = {{15, false, 16}, {0, true, 3}, {4, false, 5}};
    for (const auto& c : cases) {
        Menu().SetCoin_DiamondLay(c.order);
        EXPECT_EQ(Menu().coinDiamondLayer.Get()->sortingOrder, c.order);
        EXPECT_EQ(Menu().maskLayer.Get()->sortingOrder, c.mask);
        EXPECT_EQ(Menu().settingBtnRoot.Get()->activeSelf(), c.settingsShown);
    }
}

TEST_F(MenuTest, TheRateUsPanelOpensOnceAfterALeftMatch) {
    Online();
    Gm().StartGame();
    Frames(2);
    // The left match asks for it after the state went back to the menu.
    Gm().EndGame(0, 0, 20.0f, "");
    // The menu is already back when the request comes, so the panel opens straight away and no
    // request stays pending.
    session->context().events.rateUsRequested.Raise();
    Frames(60);
    engine::GameObject* rate = Menu().rateUsPanel.Get();
    ASSERT_TRUE(rate->activeSelf());
    EXPECT_FALSE(Menu().isShowRateUsPanel);
    EXPECT_EQ(rate->transform().localPosition().y, 0.0f);

    // Pressing this closes the panel and stores PopupRated as 1.
    Menu().ClickRateStarButton(false);
    Frames(60);
    EXPECT_FALSE(rate->activeSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PopupRated", 0), 1);
    // Initialize is where a waiting request would be met. None is waiting now, so the panel must
    // stay shut.
    Menu().Initialize();
    Frames(60);
    EXPECT_FALSE(rate->activeSelf()) << "the next Initialize does not open it again";

    // Asked for while a match runs: it waits for the menu.
    Gm().StartGame();
    Frames(2);
    // During a match the request only sets the flag. The menu opens the panel and clears the flag
    // once the match ends, and it does so here although PopupRated is already 1.
    session->context().events.rateUsRequested.Raise();
    EXPECT_TRUE(Menu().isShowRateUsPanel);
    Gm().EndGame(0, 0, 20.0f, "");
    Frames(60);
    EXPECT_TRUE(rate->activeSelf());
    EXPECT_FALSE(Menu().isShowRateUsPanel);
}

TEST_F(MenuTest, ACoinGrantUpdatesTheWalletWhileShownAndAtTheNextInitializeWhenNot) {
    Zanth::UserData& profile = Zanth::UserData::Instance();
    // The opening balance is read, not assumed, so the checks depend only on what is added.
    const int start = profile.SelfData().CoinCount;
    EXPECT_EQ(Menu().coinText.Get()->text, std::to_string(start));
    profile.AddCoins(50, true, false);
    EXPECT_EQ(Menu().coinText.Get()->text, std::to_string(start + 50)) << "at once";
    profile.AddDaimonds(3, true, false);
    EXPECT_EQ(Menu().diamondText.Get()->text, std::to_string(profile.SelfData().DaimondCount));

    Online();
    Gm().StartGame();
    Frames(2);
    // The coins reach the profile during the match, but the text keeps the old sum. When the menu
    // returns it reads the profile again and shows 50 + 25 = 75 above the start.
    profile.AddCoins(25, true, false);
    EXPECT_EQ(Menu().coinText.Get()->text, std::to_string(start + 50)) << "a hidden menu does not listen";
    Gm().EndGame(0, 0, 5.0f, "");
    Frames(1);
    EXPECT_EQ(Menu().coinText.Get()->text, std::to_string(start + 75));
}

TEST_F(MenuTest, EscapeClosesTheOpenPanelBeforeAnythingElse) {
    Menu().ClickSettingPanel();
    Frames(60);
    // The action goes through the screen stack, as a key press would. The panel slides away before
    // it is deactivated, so the check needs the frames that follow.
    EXPECT_TRUE(session->screens().DispatchAction(engine::GameAction::Pause));
    Frames(60);
    EXPECT_FALSE(Menu().settingPanel.Get()->activeSelf());
    EXPECT_EQ(Gm().currentGameState(), GameState::Menu);
}

}  // namespace

namespace {

// Drives the menu with mouse events through the session instead of calling its handlers, so hit
// testing, panels that cover buttons and click sounds are tested too.
class MenuClickTest : public testsupport::MenuFixture {
  protected:
    /// A click at the centre of a widget, as the mouse makes it (window and output pixels agree here).
    void Click(const engine::Component& widget) {
        // The widget must have a RectTransform and be laid out already, since its rectangle on
        // screen gives the point to click. Converting to whole pixels drops the fraction, so 640.5
        // becomes 640.
        const engine::UiRect r = widget.gameObject().GetComponent<engine::RectTransform>()->screenRect();
        const glm::ivec2 at(r.center());
        // The pointer moves to the spot before the press, and press and release fall in separate
        // frames, so the interface sees the button held and then let go.
        session->HandleEvent(testsupport::MouseMotion(at.x, at.y));
        session->HandleEvent(testsupport::MouseButton(true, at.x, at.y));
        Frames(1);
        session->HandleEvent(testsupport::MouseButton(false, at.x, at.y));
        Frames(1);
    }
    // Returns the first button found with the name. The function returns a reference and has
    // nothing to return when none matches, so it records the failure and throws to end the test.
    engine::Button& Find(const char* name) {
        for (engine::Button* b : session->scene().FindObjectsOfType<engine::Button>()) {
            if (b->gameObject().name() == name)
                return *b;
        }
        ADD_FAILURE() << "no button " << name;
        throw std::runtime_error(name);
    }
};

TEST_F(MenuClickTest, ThePlayersClicksReachTheArrowsTheSettingsAndPlay) {
    std::vector<std::string> sounds;
    // Subscribed before the first click, so the counts at the end cover the whole sequence.
    session->context().audio->onSoundRequested.Subscribe([&](const std::string& s) { sounds.push_back(s); });
    Click(Find("modeRight"));
    EXPECT_EQ(Gm().currentGameMode, GameMode::Teams);
    Click(Find("settings"));
    Frames(60);
    EXPECT_TRUE(Menu().settingPanel.Get()->activeSelf());
    // This click would move Teams back to FFA if it reached the arrow.
    Click(Find("modeLeft"));
    EXPECT_EQ(Gm().currentGameMode, GameMode::Teams) << "the dimmed menu under a panel takes no clicks";
    Click(Find("done"));
    Frames(60);
    EXPECT_FALSE(Menu().settingPanel.Get()->activeSelf());
    Online();
    Click(Find("play"));
    EXPECT_TRUE(Menu().IsConnecting());
    Frames(70);
    EXPECT_EQ(Gm().currentGameState(), GameState::Game);
    EXPECT_EQ(Gm().currentGameMode, GameMode::Teams);
    // Five clicks are made. The mode arrow, settings and play give the three Button sounds, the
    // covered left arrow gives none, and done gives ButtonClose.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Button"), 3) << "every button that took the click";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "ButtonClose"), 1) << "closing sounds apart";
}

}  // namespace
