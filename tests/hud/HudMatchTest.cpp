// The interface over the shipped scene: the board and clock of a running match, its end, the
// panels that follow, leaving, and the arena's tint following the bounds as the arena shrinks.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/OutlinedRect2D.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/InGameUIManager.h"
#include "hud/ItemForRankPanel.h"
#include "hud/PauseScreen.h"
#include "hud/PlayerStatisticPanel.h"
#include "hud/SuccessPanelCtrl.h"
#include "match/MatchFixture.h"
#include "profile/UserData.h"

#include <algorithm>
#include <cmath>

namespace {

using GM = GameManager;

// Keeps the levels reported as failed, so a test can check both the name and the number of
// reports.
struct RecordedPlatform : IPlatform {
    void LevelFail(const std::string& level) override { fails.push_back(level); }
    std::vector<std::string> fails;
};

struct HudRecordedThrow : IHumanThrow {
    void Throw(PlayerController&, std::optional<glm::vec3> direction) override {
        throws.push_back(direction);
    }
    std::vector<std::optional<glm::vec3>> throws;
};

// Drives whole matches against the built scene and reads the results from the interface, the game
// manager and the recorded sounds and events. Most tests begin with StartMatch, then set scores or
// deaths directly and step time until the interface has caught up.
class HudTest : public testsupport::MatchFixture {
  protected:
    InGameUIManager& Hud() { return *InGameUIManager::instance(); }
    PauseScreen& Pause() { return *scene->Find("PauseScreenHost")->GetComponent<PauseScreen>(); }
    // The mode must be set before StartGame, which starts the match with it. The extra step gives
    // the new match its first frame before the test looks at it.
    GM& StartMatch(GM::GameMode mode) {
        GM& g = Build();
        g.currentGameMode = mode;
        g.StartGame();
        // The tests' machine has no network: the connection stays up for the match.
        g.CancelInvoke("CheckInternetConnectionInGame");
        Step(1);
        return g;
    }
    // Lowers the shield and the invincibility first, so that the damage gets through even just
    // after a spawn.
    static void Kill(PlayerController& victim, PlayerController& killer) {
        victim.isHaveShield = false;
        victim.isInvincible = false;
        victim.TakingDamage(&killer, 100);
    }
    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(ctx->sounds.begin(), ctx->sounds.end(), sound));
    }
    // Read from the profile singleton, not from the match, so tests compare the amount before and
    // after instead of expecting a fixed total.
    int Coins() const { return Zanth::UserData::Instance().SelfData().CoinCount; }
    static std::string Text(const engine::WeakRef<engine::Text>& t) { return t.Get() ? t->text : "<none>"; }
};

TEST_F(HudTest, ABoardRowsFlagFollowsTheCharacterShownThere) {
    GM& g = StartMatch(GM::GameMode::FFA);
    auto roster = g.Roster();
    ASSERT_GE(roster.size(), 5u);
    // 500 puts this character in the first row, ahead of the others, which have at most what they
    // have eaten.
    roster[2]->SetCurrentScore(500);
    roster[3]->countrySP.clear();  // shown with the default flag
    // The board refreshes on a timer, so a changed score shows after a wait and not at once.
    StepSeconds(1.3);
    ASSERT_EQ(Text(Hud().barNameTexts[0]), roster[2]->name);
    // An empty flag name would make the next check compare against nothing useful, so the test
    // stops here if the character has none.
    ASSERT_FALSE(roster[2]->countrySP.empty());
    EXPECT_EQ(Hud().countryIcos[0]->sprite, engine::SpriteAssets::Get(roster[2]->countrySP));
    // 900 beats 500 and the two characters change places. The first row must drop the old flag for
    // the default one, and the old flag must move down with its character to the second row.
    roster[3]->SetCurrentScore(900);
    StepSeconds(1.3);
    ASSERT_EQ(Text(Hud().barNameTexts[0]), roster[3]->name);
    EXPECT_EQ(Hud().countryIcos[0]->sprite, engine::SpriteAssets::Get("UI/flag_default"));
    EXPECT_EQ(Hud().countryIcos[1]->sprite, engine::SpriteAssets::Get(roster[2]->countrySP));
}

TEST_F(HudTest, AnFfaMatchShowsTheBoardAndClockAndEndsOnTimeWithTheResults) {
    GM& g = StartMatch(GM::GameMode::FFA);
    auto roster = g.Roster();
    ASSERT_GE(roster.size(), 5u);
    roster[2]->SetCurrentScore(500);  // the human is second, ahead of bots that have only eaten
    Human().SetCurrentScore(400);
    int over = 0;
    engine::Object owner;
    // ActOnGameOver is static and the handler writes to a local by reference. The subscription is
    // given owner, which is declared after the counter and so destroyed before it.
    GM::ActOnGameOver().Subscribe(owner, [&] { ++over; });
    StepSeconds(1.3);
    ASSERT_TRUE(Hud().hudRoot->activeInHierarchy());
    EXPECT_EQ(Text(Hud().txtTime), "02:28");
    EXPECT_EQ(Text(Hud().scoreBarTexts[0]), "1");
    EXPECT_EQ(Text(Hud().barNameTexts[0]), roster[2]->name);
    EXPECT_EQ(Text(Hud().scoreBarScoreText[0]), "500");
    EXPECT_EQ(Text(Hud().scoreBarTexts[1]), "2");
    // The human's row stands out by its colour, so the second row differs from the bot in the
    // first.
    EXPECT_EQ(Hud().scoreBarTexts[1]->color, Hud().settings().humanRankColor);
    EXPECT_EQ(Hud().scoreBarTexts[0]->color, Hud().settings().botRankColor);
    EXPECT_FALSE(Hud().teamBar->activeSelf());

    // The clock showed 148 seconds left, so 150 more take the match past its end. The end and its
    // sounds must still come just once.
    StepSeconds(150.0);
    EXPECT_EQ(Text(Hud().txtTime), "00:00");
    EXPECT_EQ(over, 1);
    EXPECT_EQ(Count("HaveNoTime"), 1);
    EXPECT_EQ(Count("Success"), 1);
    EXPECT_FALSE(Hud().isTiming());
    SuccessPanelCtrl& results = *Hud().successPanel.Get();
    ASSERT_TRUE(results.IsShown());
    EXPECT_EQ(ctx->screens.Top(), &results);
    EXPECT_EQ(g.currentGameState(), GM::GameState::Game) << "the results stand until they are closed";
    const auto& rows = results.GetItems();
    ASSERT_EQ(rows.size(), 8u);
    // The panel has eight rows whatever the size of the roster. Those without a character are
    // hidden, not removed.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->gameObject().activeSelf(), i < roster.size()) << "rows past the roster are hidden";
    }
    EXPECT_EQ(Text(rows[0]->txtName), roster[2]->name);
    EXPECT_EQ(Text(rows[0]->txtCoint), std::to_string(roster[2]->GetCoins));

    // Closing the results is what returns the game to the menu and hides the board.
    results.ClickExit();
    EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
    EXPECT_FALSE(results.IsShown());
    EXPECT_FALSE(Hud().hudRoot->activeSelf());
}

// The match can end in two ways, by the last survivor or by the clock. Once the first has happened
// the second must not end it again, or the human would be paid twice.
TEST_F(HudTest, ALastAliveFinishPaysOnceWhileTheResultsStayUp) {
    GM& g = StartMatch(GM::GameMode::FFA);
    int over = 0;
    engine::Object owner;
    GM::ActOnGameOver().Subscribe(owner, [&] { ++over; });
    StepSeconds(0.5);
    Human().SetCurrentScore(200);
    // No attacker is named, so no character is credited with these deaths. The human is skipped
    // and remains the last one alive.
    for (PlayerController* p : g.Roster()) {
        if (p != &Human())
            p->TakingDamage(nullptr, 1);  // every bot leaves at once
    }
    StepSeconds(2.0);
    ASSERT_EQ(over, 1);
    EXPECT_FALSE(Hud().isTiming());
    // Taken after the match has ended, so that a second payment would show up as a difference.
    const int paid = Coins();
    EXPECT_GT(Human().GetCoins, 0);

    // The clock's time runs out behind the results: nothing more is paid.
    StepSeconds(150.0);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(Coins(), paid);
    EXPECT_EQ(Count("Success"), 1);
}

TEST_F(HudTest, TeamsBoardShowsSidesAndAnEvenBarWhileNobodyHasScored) {
    GM& g = StartMatch(GM::GameMode::Teams);
    for (PlayerController* p : g.Roster())
        p->SetCurrentScore(0);  // whatever was eaten on the way in
    // Called directly, so the board is read straight after the scores are set and no bot can eat
    // in between.
    Hud().CheckScoreBoard();
    EXPECT_TRUE(Hud().teamBar->activeSelf());
    EXPECT_FALSE(Hud().timePanel->activeSelf()) << "no clock in Teams";
    // With no points on either side the share would be 0 / 0, which is not a number. The bar has
    // to fall back to the middle.
    const float share = Hud().TeamScoreBar->value();
    EXPECT_FALSE(std::isnan(share));
    EXPECT_FLOAT_EQ(share, 0.5f);
    EXPECT_EQ(Text(Hud().txtT1Score), "0");
    EXPECT_EQ(Text(Hud().txtT2Score), "0");
    const auto roster = g.Roster();
    // In Teams the first label holds both place and name, and the separate name label stays empty.
    EXPECT_EQ(Text(Hud().scoreBarTexts[0]), "1: " + roster[0]->name + " ") << "ties keep roster order";
    EXPECT_EQ(Text(Hud().barNameTexts[0]), "");
    const auto& s = Hud().settings();
    // Which side the human gets is not fixed here, so the expected colour is worked out from the
    // character.
    const engine::Color own = Human().currentTeamModeColor == PlayerController::TeamModeColor::Red
                                  ? s.scoreBoardRedColor
                                  : s.scoreBoardBlueColor;
    EXPECT_EQ(Hud().scoreBarBackgrounds[0]->color, own);
    EXPECT_EQ(Hud().t1->color, own);

    roster.back()->SetCurrentScore(30);
    Human().SetCurrentScore(10);
    Hud().CheckScoreBoard();
    // The last character may be on either side. As an opponent it leaves the human's side with 10
    // of 40 points, a share of 0.25. On the same side the two hold all 40, a share of 1.
    const bool sameSide = roster.back()->currentTeamModeColor == Human().currentTeamModeColor;
    EXPECT_FLOAT_EQ(Hud().TeamScoreBar->value(), sameSide ? 1.0f : 0.25f);
}

// The win comes while the human is dying, so the pending respawn and the end of the match overlap.
// The match must still be left once and the human must stay out of the arena.
TEST_F(HudTest, TagWinIsAnnouncedOnceAndEndsTheMatchEvenForADeadHuman) {
    GM& g = StartMatch(GM::GameMode::Tag);
    int left = 0;
    ctx->context.events.matchLeft.Subscribe([&](const MatchLeftEvent&) { ++left; });
    StepSeconds(2.0);
    auto roster = g.Roster();
    Kill(Human(), *roster[1]);  // the human is dying when the match is won
    // Giving everyone the same colour is the winning condition, which the board check finds on its
    // next run.
    for (PlayerController* p : roster)
        p->currentTagModeColor = PlayerController::TagModeColor::Red;
    int notices = 0;
    std::string last;
    // Eight seconds at 60 frames each, read frame by frame. A notice counts when the text becomes
    // something new, and an empty frame resets the comparison, so the same notice shown twice
    // would count as two.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step(1);
        const std::string now = Hud().NoticeText();
        if (!now.empty() && now != last)
            ++notices;
        last = now;
    }
    EXPECT_EQ(notices, 1);
    // If the board check kept running it would find the same win again and announce it again.
    EXPECT_FALSE(Hud().IsInvoking(InGameUIManager::kCheckScoreBoard));
    EXPECT_EQ(left, 1);
    EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
    EXPECT_EQ(g.lastGameMode, GM::GameMode::Last);
    // Time for a late timer to fire. Neither the state nor the number of leaves may change any
    // more.
    StepSeconds(3.0);
    // The menu shows the human's character again; what must not happen is a respawn into the arena.
    EXPECT_FALSE(Human().IsInvoking("AiSpawnAgain")) << "the human does not respawn alone";
    EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
    EXPECT_EQ(left, 1);
}

TEST_F(HudTest, TheTagWinNoticeReadsTheWinningColour) {
    GM& g = StartMatch(GM::GameMode::Tag);
    // With everyone green, the green row must count the whole player list and the blue row nobody.
    for (PlayerController* p : g.Roster())
        p->currentTagModeColor = PlayerController::TagModeColor::Green;
    Hud().CheckScoreBoard();
    EXPECT_EQ(Hud().NoticeText(), "GREEN Has Won The Game !");
    EXPECT_EQ(Text(Hud().scoreBarTexts[2]), "GREEN - " + std::to_string(g.playerList.size()) + " Player");
    EXPECT_EQ(Text(Hud().scoreBarTexts[0]), "BLUE - 0 Player");
    Kill(*g.Roster()[2], *g.Roster()[1]);
    EXPECT_EQ(Hud().NoticeText(), "GREEN Has Won The Game !") << "no kill notice cuts the win short";
}

TEST_F(HudTest, ThePausePanelAsksAndLeavingEndsTheMatchWithItsStatistics) {
    GM& g = StartMatch(GM::GameMode::FFA);
    RecordedPlatform platform;
    engine::Object owner;
    // Set before the leave, so that the failure it reports reaches this recorder.
    context().services.platform.Set(platform, &owner);
    StepSeconds(0.5);
    Human().SetCurrentScore(30);
    PauseScreen& pause = Pause();
    context().services.pauseMenu->Pause();
    EXPECT_TRUE(pause.IsPaused());
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.0f);
    // These frames pass with a time scale of 0, so the panel can reach its place only if it moves
    // on real time.
    Step(60);
    EXPECT_EQ(pause.exitPanel->GetComponent<engine::RectTransform>()->anchoredPosition(), glm::vec2(0.0f))
        << "the panel slides in while the game stands still";
    // A pause halts the clock but does not end the timing.
    EXPECT_TRUE(Hud().isTiming());

    pause.ClickExitPanelAnswer(true);
    // The time scale is restored at once, because the leave that follows needs game time to run.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(platform.fails, std::vector<std::string>{"1"});
    // A second pause now would stop game time again while the leave depends on it, so the request
    // must be refused.
    context().services.pauseMenu->Pause();
    EXPECT_FALSE(pause.IsPaused()) << "no pause while the leave runs";
    StepSeconds(2.5);
    EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
    EXPECT_FALSE(Hud().isTiming());
    PlayerStatisticPanel& stats = *Hud().playerStatisticPanel.Get();
    ASSERT_TRUE(stats.IsShown());
    // The score is kept from the match that was left, although the game is already back in the
    // menu.
    EXPECT_EQ(Text(stats.txtScore), "Score : 30");
    EXPECT_EQ(Text(stats.txtCoins), "Earned Coin : 0");
    // The pause action closes the statistics when they are on top, instead of opening the pause
    // panel.
    stats.OnAction(engine::GameAction::Pause);
    EXPECT_FALSE(stats.IsShown());
    EXPECT_FALSE(pause.overlay->activeSelf());
}

// A death starts a respawn and a leave ends the match. Whichever stage the death has reached, the
// leave must win, report once and still name the killer.
TEST_F(HudTest, LeavingWhileDeadFinishesOnceAsALeaveAndKeepsTheMurderer) {
    for (double afterDeath : {0.1, 2.0}) {  // dying; then dead and waiting to respawn
        SCOPED_TRACE(afterDeath);
        GM& g = StartMatch(GM::GameMode::FFA);
        std::vector<std::string> murderers;
        ctx->context.events.matchLeft.Subscribe(
            [&](const MatchLeftEvent& e) { murderers.push_back(e.murdererName); });
        StepSeconds(2.0);
        PlayerController& killer = *g.Roster()[1];
        Kill(Human(), killer);
        StepSeconds(afterDeath);
        context().services.pauseMenu->Pause();
        Pause().ClickExitPanelAnswer(true);
        // Long enough for a respawn or a second finish that was still pending to show itself.
        StepSeconds(6.0);
        // Comparing the whole list checks two things at once: a single report, and the killer's
        // name in it.
        EXPECT_EQ(murderers, std::vector<std::string>{killer.name});
        EXPECT_EQ(g.currentGameState(), GM::GameState::Menu);
        EXPECT_FALSE(Human().IsInvoking("AiSpawnAgain")) << "no respawn after the leave";
        // The next pass builds its own scene, so this one is cleared first.
        ClearScene();
    }
}

TEST_F(HudTest, ResultsShowTheWinnerCardOnATieAndTheLastHumanInTheLastRow) {
    GM& g = StartMatch(GM::GameMode::FFA);
    auto roster = g.Roster();
    SuccessPanelCtrl& results = *Hud().successPanel.Get();
    // Fewer rows than characters.
    engine::GameObject* root = results.Root.Get();
    ASSERT_NE(root, nullptr);
    // Counts down from the last child to index 3, so the first three rows stay. With eight
    // children it removes 7, 6, 5, 4 and 3, and working from the end keeps the lower indices
    // valid.
    for (std::size_t i = root->childCount(); i-- > 3;)
        scene->Destroy(*root->GetChild(i));
    // The destroyed rows are gone after the next step, which is why the count is checked after it.
    Step(1);
    ASSERT_EQ(root->childCount(), 3u);

    // Levels the field first. Then the human and one bot share the lead at 80, so the tie decides
    // the first place and nothing else does.
    for (PlayerController* p : roster)
        p->SetCurrentScore(10);
    Human().SetCurrentScore(80);
    roster[3]->SetCurrentScore(80);
    EXPECT_EQ(Hud().ShowSuccessPanel(), 1) << "the human wins the tie";
    EXPECT_TRUE(results.superSettlt->activeSelf());
    EXPECT_EQ(Text(results.txtSuperScore), "80");
    // The throw action closes the winner card, and the list of rows takes its place.
    results.OnAction(engine::GameAction::Throw);
    EXPECT_FALSE(results.superSettlt->activeSelf());
    EXPECT_TRUE(results.panelRoot->activeSelf());
    ASSERT_EQ(results.GetItems().size(), 3u);
    EXPECT_EQ(results.GetItems()[0]->ranking(), 1);
    // imgSelf marks the human's own row: it is opaque there and fully transparent in the others.
    EXPECT_EQ(results.GetItems()[0]->imgSelf->color.a, 1.0f);
    EXPECT_EQ(Text(results.GetItems()[1]->txtName), roster[3]->name);

    // With 0 points the human comes last, which does not fit in three rows. The last row is then
    // given to the human and shows the real place, while the rows above keep their usual ranking.
    Human().SetCurrentScore(0);
    EXPECT_EQ(Hud().ShowSuccessPanel(), 0);
    EXPECT_FALSE(results.superSettlt->activeSelf());
    const auto& rows = results.GetItems();
    EXPECT_EQ(rows[1]->ranking(), 2);
    EXPECT_EQ(rows[2]->ranking(), static_cast<int>(roster.size())) << "the human's real place";
    EXPECT_EQ(Text(rows[2]->txtName), Human().name);
    EXPECT_EQ(rows[2]->imgSelf->color.a, 1.0f);
    EXPECT_EQ(rows[1]->imgSelf->color.a, 0.0f);
    EXPECT_TRUE(rows[0]->imgRanking->gameObject().activeSelf()) << "a medal for the first three";
    // The last row stands for a place beyond the third, so it shows a number where the leading
    // rows show a medal.
    EXPECT_FALSE(rows[2]->imgRanking->gameObject().activeSelf());
    EXPECT_TRUE(rows[2]->txtRanking->gameObject().activeSelf());
}

TEST_F(HudTest, TheShippedInterfaceLoadsItsArtAndItsButtonsReachTheHuman) {
    const HudSettings s = HudSettings::Load();
    EXPECT_EQ(s.scoreBarCount, 6);
    // Collects the paths from each list of sprites, so that one loop can check them and name the
    // one that fails to load.
    std::vector<std::string> art = s.rankBadges;
    for (const auto* list :
         {&s.activeSkillIcos, &s.passtiveskillIcos, &s.passtiveEffectIcos, &s.rankingSpriteThree})
        art.insert(art.end(), list->begin(), list->end());
    for (const std::string& path : art) {
        // An empty path is allowed and means that the entry has no picture.
        if (!path.empty()) {
            EXPECT_NE(engine::SpriteAssets::Get(path), nullptr) << path;
        }
    }
    EXPECT_EQ(s.rankBadges.size(), 8u);

    StartMatch(GM::GameMode::FFA);
    // The service and the interface must refer to the same image, or the cooldown would be drawn
    // on one that is not shown.
    EXPECT_EQ(context().services.speedButton->SpeedFill(), Hud().speedCDfill.Get());
    HudRecordedThrow combat;
    engine::Object owner;
    context().services.humanThrow.Set(combat, &owner);
    // Called as the button's handler, without a pointer. The throw arrives with no direction, as
    // in a real press.
    Hud().ClickFireButton();
    ASSERT_EQ(combat.throws.size(), 1u);
    EXPECT_FALSE(combat.throws[0].has_value());
    Hud().ClickAddSpeedButton();
    EXPECT_TRUE(Human().isSpeedUsing);

    // The icon is given one second, so the 1.2 seconds stepped below go past its end.
    context().services.skillIcons->ShowPassiveSkill(PasstiveSkillType::Sucker, 1.0f);
    EXPECT_TRUE(Hud().skillIcoNode->gameObject().activeSelf());
    EXPECT_EQ(Hud().skillIco->sprite, engine::SpriteAssets::Get("UI/skill_sucker"));
    StepSeconds(1.2);
    EXPECT_FALSE(Hud().skillIcoNode->gameObject().activeSelf()) << "gone when its countdown ends";
}

}  // namespace

namespace {

TEST_F(HudTest, TheControlSideSettingMirrorsTheButtonsAcrossTheScreen) {
    for (int side : {1, 0}) {
        SCOPED_TRACE(side);
        // Written before StartMatch builds the scene, so the new interface starts with this
        // setting. Each pass clears the scene afterwards, since the next one needs a fresh start.
        engine::PlayerPrefs::SetInt(InGameUIManager::kOptPosKey, side);
        StartMatch(GM::GameMode::FFA);
        const HudSettings& s = Hud().settings();
        for (auto [control, rest] : {std::pair{Hud().btnFire.Get(), s.fireButtonPos},
                                     std::pair{Hud().btnSpeedRight.Get(), s.speedButtonPos},
                                     std::pair{Hud().skillIcoNode.Get(), s.skillIconPos}}) {
            ASSERT_NE(control, nullptr);
            // Side 1 ties the control to the right edge and side 0 to the left. The x offset
            // changes sign with it and y stays, so an offset of -150 from the right edge would
            // become 150 from the left.
            EXPECT_EQ(control->anchorMin.x, side == 1 ? 1.0f : 0.0f);
            EXPECT_EQ(control->anchoredPosition(), glm::vec2(side == 1 ? rest.x : -rest.x, rest.y));
        }
        ClearScene();
    }
}

}  // namespace

namespace {

TEST_F(HudTest, TheHumansKillsAndHitsFlashOnScreen) {
    GM& g = StartMatch(GM::GameMode::FFA);
    StepSeconds(2.0);  // past the spawn shields
    PlayerController& victim = *g.Roster()[1];
    Kill(victim, Human());
    EXPECT_EQ(Hud().NoticeText(), "Killed : " + victim.name);
    EXPECT_TRUE(Hud().bloodImage->gameObject().activeSelf());
    // The blood must be gone after 0.6 seconds. With the next 1.6 the total is 2.2 seconds, past
    // the two seconds of the notice.
    StepSeconds(0.6);
    EXPECT_FALSE(Hud().bloodImage->gameObject().activeSelf()) << "the blood goes after half a second";
    StepSeconds(1.6);
    EXPECT_EQ(Hud().NoticeText(), "") << "the notice goes after two seconds";

    // A bot's kill shows nothing; a hit the human survives flashes red, then fades.
    Kill(*g.Roster()[2], *g.Roster()[3]);
    EXPECT_EQ(Hud().NoticeText(), "");
    Human().isHaveShield = false;
    // One point of damage has to leave the human alive, which the next line makes sure of. A death
    // here would test something other than the flash.
    Human().TakingDamage(g.Roster()[3], 1);
    ASSERT_GT(Human().currentHealth(), 0);
    Step(1);
    // One frame after the hit the flash is still at its full strength. The fade is checked later
    // against a small limit, since it need not reach exactly 0.
    EXPECT_FLOAT_EQ(Hud().damageImage->color.a, Hud().settings().flashDamageColour.a);
    StepSeconds(1.5);
    EXPECT_LT(Hud().damageImage->color.a, 0.01f);
}

TEST_F(HudTest, TheArenaTintFollowsTheBoundsThroughAShrinkAndBack) {
    GM& g = StartMatch(GM::GameMode::FFA);
    const engine::OutlinedRect2D& tint = *Hud().MapSpriteRenderer.Get();
    // Worked out anew at each call, because the ranges change during the shrink. The arena is
    // centred on zero, so twice the upper limit is its full width or height.
    const auto bounds = [&g] { return glm::vec2(2.0f * g.areaRangeX.y, 2.0f * g.areaRangeY.y); };
    const glm::vec2 full = bounds();
    EXPECT_EQ(tint.size, full);
    EXPECT_EQ(tint.fillColor, Hud().settings().arenaTintColor) << "the shipped colours reach it";
    EXPECT_GT(tint.fillColor.a, 0.0f);
    EXPECT_GT(tint.outlineWidth, 0.0f);

    g.ShrinkMap();
    // The waits add up to 1, 2.5 and 5 seconds after the shrink began.
    for (double seconds : {1.0, 1.5, 2.5}) {  // inside the five-second shrink, then past its end
        StepSeconds(seconds);
        SCOPED_TRACE(engine::Time::TimeSinceLevelLoad());
        EXPECT_EQ(tint.size, bounds()) << "the tint matches the bounds of the same frame";
        const engine::GameObject* rightWall = g.Walls[1].Get();
        ASSERT_NE(rightWall, nullptr);
        // The tint's right edge is its centre plus half its width, and it must meet the wall at
        // each stage. This would catch a tint of the right size in the wrong place.
        EXPECT_FLOAT_EQ(tint.transform().position().x + tint.size.x / 2.0f,
                        rightWall->transform().position().x);
    }
    EXPECT_LT(tint.size.x, full.x) << "it has shrunk";
    // After the reset, one frame is enough for the tint to return to exactly the size it had at
    // the start.
    g.SetDefaultMapSize();
    Step(1);
    EXPECT_EQ(tint.size, full);
}

}  // namespace
