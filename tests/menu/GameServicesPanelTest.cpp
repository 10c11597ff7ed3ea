/*
 * Runs the leaderboard and achievement panel against a local HTTP service and checks what the
 * player would see. The fixture puts a tip recorder into the game context, builds the panel from
 * that context and waits for the silent sign-in. A test then feeds scores or achievements to the
 * service, opens the panel through the settings links and reads its rows. Answers arrive later, so
 * WaitIdle() has to come between a request and the checks that depend on it. The last test needs
 * none of this and calls the panel's static text helpers directly.
 */
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clipboard.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "menu/GameServicesPanel.h"
#include "menu/MenuWidgets.h"
#include "net/GameServicesFixture.h"
#include "profile/UserData.h"

#include <httplib.h>

#include <string>
#include <vector>

namespace {

using Zanth::UserData;
constexpr const char* kFfa = GameServicesIds::leaderboard_ffa_game_mode_high_score;

// Stands in for the tip service and keeps the texts in the order shown, so a test can check both
// which tips came and that no others did.
struct TipRecorder : ITips {
    std::vector<std::string> shown;
    void ShowTips(const std::string& text) override { shown.push_back(text); }
};

class GameServicesPanelTest : public testsupport::GameServicesFixture {
  protected:
    void SetUp() override {
        GameServicesFixture::SetUp();
        // The recorder goes into the context before the panel is built from it and before the
        // sign-in runs, so a tip from either is caught.
        ctx->context.services.tips.Set(tips, &scene->CreateObject("tips"));
        panel = &GameServicesPanel::Build(*scene, ctx->context);
        Step(1);
        WaitIdle();  // the silent sign-in at start
    }
    void TearDown() override {
        // The clipboard hook is static and may hold references to a finished test's local
        // variables, so it must not outlive the test.
        engine::Clipboard::SetForTests(nullptr);
        GameServicesFixture::TearDown();
    }
    // Posts a score under any player id straight to the service, because
    // GooglePlayManager::PostScore takes no player. The call blocks until the answer comes, so it
    // needs no WaitIdle(). A failed ASSERT leaves only this helper; the calling test goes on.
    void ReportDirectly(const std::string& player, const std::string& name, int score,
                        const std::string& board = kFfa) {
        httplib::Client client("127.0.0.1", ServicePort());
        const auto answer =
            client.Post("/API/games/score", httplib::Params{{"appPackage", "com.ringblade.game"},
                                                            {"playerId", player},
                                                            {"leaderboardId", board},
                                                            {"score", std::to_string(score)},
                                                            {"name", name}});
        ASSERT_TRUE(answer && answer->status == 200);
    }
    ISettingsLinks& Links() { return ctx->context.services.settingsLinks.Get(); }
    // The panel holds a set of rows and hides those it does not need, so a row counts as shown
    // when its background object is active. The pointers lead into panel->rows, in its order.
    std::vector<const GameServicesPanel::Row*> ShownRows() const {
        std::vector<const GameServicesPanel::Row*> out;
        for (const auto& row : panel->rows) {
            if (row.back->gameObject().activeSelf())
                out.push_back(&row);
        }
        return out;
    }
    static bool Gold(const GameServicesPanel::Row& row) { return row.back->color == MenuWidgets::kGold; }

    TipRecorder tips;
    GameServicesPanel* panel = nullptr;
};

TEST_F(GameServicesPanelTest, TheLeaderboardsShowTheTopRowsWithThePlayersRowInGoldAndCloseWithEscape) {
    EXPECT_TRUE(GooglePlayManager::Authenticated()) << "signed in silently at start";
    ASSERT_TRUE(Links().HasGameServices());
    UserData::Instance().SetUserName("Me_Myself");
    ReportDirectly("rival", "Rival_One", 900);
    // 400 against the rival's 900 puts the player second, which gives the order, the rank text and
    // the gold row expected below.
    GooglePlayManager::PostScore(400, kFfa);
    WaitIdle();

    Links().ShowLeaderboard();
    WaitIdle();
    ASSERT_TRUE(panel->IsShowingLeaderboards());
    EXPECT_TRUE(ctx->context.screens->Receives(*panel));
    auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->name->text, "Rival_One");
    EXPECT_EQ(rows[0]->score->text, "900");
    EXPECT_FALSE(Gold(*rows[0]));
    EXPECT_EQ(rows[1]->name->text, "Me_Myself");
    EXPECT_EQ(rows[1]->rank->text, "2");
    EXPECT_TRUE(Gold(*rows[1]));

    // Both scores went to the free-for-all board, so this tab has nothing to list: the earlier
    // rows must be hidden and the status line shown in their place.
    panel->SelectTab(GameServicesPanel::Tab::Teams);
    WaitIdle();
    EXPECT_TRUE(ShownRows().empty());
    EXPECT_TRUE(panel->status->gameObject().activeSelf());

    // The key's action goes through the screen stack, not to the panel directly, so this also
    // shows that the panel was the screen receiving input and that closing takes it off the stack.
    EXPECT_TRUE(ctx->context.screens->DispatchAction(engine::GameAction::Pause));
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_FALSE(ctx->context.screens->Contains(*panel));
    EXPECT_TRUE(tips.shown.empty());
}

TEST_F(GameServicesPanelTest, APlayerBelowTheTopRowsGetsTheirOwnRowUnderThem) {
    // Eleven rivals score 1000 to 1010. The top ten are 1010 down to 1001, the rival with 1000 is
    // eleventh and is not shown, and the player with 5 is twelfth. That makes eleven visible rows
    // whose last rank reads 12.
    for (int i = 0; i < 11; ++i)
        ReportDirectly("p" + std::to_string(i), "P" + std::to_string(i), 1000 + i);
    GooglePlayManager::PostScore(5, kFfa);
    WaitIdle();
    Links().ShowLeaderboard();
    WaitIdle();
    const auto rows = ShownRows();
    ASSERT_EQ(rows.size(), 11u);
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(Gold(*rows[static_cast<std::size_t>(i)]));
    // Compares addresses: the player's own row is the extra slot after the kMaxRows ordinary ones,
    // not one of the top rows reused.
    EXPECT_EQ(rows[10], &panel->rows[GameServicesPanel::kMaxRows]);
    EXPECT_TRUE(Gold(*rows[10]));
    EXPECT_EQ(rows[10]->rank->text, "12");
    EXPECT_EQ(rows[10]->score->text, "5");
}

TEST_F(GameServicesPanelTest, TheAchievementsShowATrophyWithItsDateOnlyForTheUnlockedOne) {
    httplib::Client client("127.0.0.1", ServicePort());
    // Unlocks one achievement directly at the service for the signed-in player's id, before the
    // panel opens and asks for the list.
    ASSERT_TRUE(client.Post("/API/games/achievement",
                            httplib::Params{{"appPackage", "com.ringblade.game"},
                                            {"playerId", UserData::Instance().SelfData().UserId},
                                            {"achievementId", GameServicesIds::achievement_first_change}}));
    Links().ShowAchievements();
    WaitIdle();
    ASSERT_TRUE(panel->IsShowingAchievements());
    ASSERT_EQ(panel->achievements.size(), 4u);
    const auto trophy = engine::SpriteAssets::Get("UI/trophy");
    for (const auto& row : panel->achievements) {
        SCOPED_TRACE(row.id);
        const bool unlocked = row.id == GameServicesIds::achievement_first_change;
        // Comparing two truth values checks both directions at once: the unlocked row must have
        // the trophy and the locked ones must not.
        EXPECT_EQ(row.icon->sprite == trophy, unlocked);
        if (unlocked)
            EXPECT_TRUE(row.state->text.starts_with("Unlocked 20")) << row.state->text;
        else
            EXPECT_EQ(row.state->text, "Locked");
    }
}

TEST_F(GameServicesPanelTest, AFailedSignInShowsItsTipAndOpensNothing) {
    // SetUp has already signed in, so that state is dropped first; otherwise the panel could open
    // without a new sign-in to fail.
    GooglePlayManager::ResetForTests();
    front.Stop();
    Links().ShowAchievements();
    WaitIdle();
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_EQ(tips.shown, std::vector<std::string>{GameServicesPanel::kLoginFailedTip});
}

TEST_F(GameServicesPanelTest, ShareTipsOnlyWhatReallyHappened) {
    ASSERT_TRUE(Links().HasShare());
    std::vector<std::string> copied;
    bool accept = true;
    // The hook reads accept by reference, so changing it between the two calls turns the second
    // copy into a refusal. Both attempts are recorded, whatever the answer.
    engine::Clipboard::SetForTests([&](const std::string& text) {
        copied.push_back(text);
        return accept;
    });
    Links().ShareLink();
    accept = false;
    Links().ShareLink();
    ASSERT_EQ(copied.size(), 2u);
    EXPECT_EQ(tips.shown,
              (std::vector<std::string>{GameServicesPanel::kCopiedTip, GameServicesPanel::kCopyFailedTip}));
}

TEST(GameServicesPanelText, NamesShowAsPlainShortTextAndDatesAsDays) {
    // Each control character becomes one space, including the delete character at the end, which
    // is why the result keeps a trailing space.
    EXPECT_EQ(GameServicesPanel::PlainName("Ann\nB\tC\x7f"), "Ann B C ");
    EXPECT_EQ(GameServicesPanel::PlainName(std::string(30, 'x')), std::string(24, 'x'));
    // Two Korean letters of three UTF-8 bytes each pass unchanged, so bytes above 0x7f must not be
    // taken for control characters.
    EXPECT_EQ(GameServicesPanel::PlainName("\xEC\x95\x88\xEB\x85\x95"), "\xEC\x95\x88\xEB\x85\x95");
    EXPECT_EQ(GameServicesPanel::DateOf(0), "1970-01-01");
    // The input is milliseconds since 1970. This value is exactly 20811 days, midnight UTC, so a
    // conversion in a time zone west of UTC would give the day before.
    EXPECT_EQ(GameServicesPanel::DateOf(1798070400000), "2026-12-24");
}

}  // namespace
