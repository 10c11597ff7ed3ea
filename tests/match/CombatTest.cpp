// Hits, kills, shields, experience food and leaving, driven through real weapons and real physics.

#include "common/MatchEvents.h"
#include "match/CombatFixture.h"
#include "match/XpFood.h"

namespace {

using testsupport::CombatFixture;

class CombatTest : public CombatFixture {
  protected:
    /// Throws the human's knife straight at the bot at (6, 0) and lets it land.
    void KnifeTheBot() {
        ThrowAt(Human(), {6.0f, 0.0f});
        StepSeconds(0.4);
    }
    int ActiveXpPieces(PlayerController& p) {
        int n = 0;
        for (const auto& piece : p.myXpFoods)
            n += piece && piece->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(CombatTest, AHitCostsAHeartAndTheLastHeartKills) {
    const struct {
        int hearts;
        bool dies;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        Fresh();
        PlayerController& bot = Bot(1);
        Expose(bot, c.hearts);
        const int before = Human().currentScore();
        KnifeTheBot();
        EXPECT_EQ(bot.isDeath, c.dies) << c.hearts;
        if (!c.dies) {
            EXPECT_EQ(bot.currentHealth(), c.hearts - 1);
            EXPECT_TRUE(bot.isHaveShield) << "a survived hit shields for 2 s";
            EXPECT_EQ(Human().currentScore() - before, context().services.foodScores->LastFoodScore());
        }
        EXPECT_TRUE(Flying(Human()).empty()) << "the knife ended on the hit";
        EXPECT_FALSE(Human().isFire) << "and the human may throw again";
    }
}

TEST_F(CombatTest, ASecondHitInsideTheShieldIsIgnoredAndCountsAgainAfterIt) {
    PlayerController& bot = Bot(1);
    Expose(bot, 3);
    KnifeTheBot();
    ASSERT_EQ(bot.currentHealth(), 2);
    KnifeTheBot();
    EXPECT_EQ(bot.currentHealth(), 2) << "inside the 2 s shield";
    StepSeconds(1.5);
    EXPECT_FALSE(bot.isHaveShield);
    KnifeTheBot();
    EXPECT_EQ(bot.currentHealth(), 1);
}

TEST_F(CombatTest, EveryEvenKillAddsAHeart) {
    PlayerController& victim = Bot(1);
    Human().SetCurrentHealth(1);
    std::vector<int> hearts;
    for (int kill = 1; kill <= 4; ++kill) {
        Expose(victim, 1);
        victim.TakingDamage(&Human(), 1);
        hearts.push_back(Human().currentHealth());
        victim.CancelInvoke("AiSpawnAgain");
        victim.isDeath = false;
    }
    EXPECT_EQ(hearts, (std::vector<int>{1, 2, 2, 3}));
}

TEST_F(CombatTest, AKillSplitsTheVictimsScoreWithHalvesToEven) {
    const struct {
        int score, killerGain, piece;
    } cases[] = {
        {100, 25, 15 / 6},  // 15 dropped in six whole pieces, the rest lost
        {10, 2, 2 / 6},     // 2.5 rounds to 2, 1.5 to 2
        {30, 8, 4 / 6},     // 7.5 rounds to 8, 4.5 to 4
        {7, 2, 1 / 6},      // 1.75 to 2, 1.05 to 1
    };
    for (const auto& c : cases) {
        Fresh();
        PlayerController& victim = Bot(1);
        Expose(victim, 1);
        victim.SetCurrentScore(c.score);
        Human().SetCurrentScore(0);
        victim.TakingDamage(&Human(), 1);
        EXPECT_EQ(Human().currentScore(), c.killerGain) << c.score;
        ASSERT_EQ(ActiveXpPieces(victim), victim.settings().fallingXpFoodCount);
        for (const auto& piece : victim.myXpFoods) {
            if (piece->activeSelf()) {
                EXPECT_EQ(piece->GetComponent<XpFood>()->xpValue, c.piece) << c.score;
            }
        }
    }
}

TEST_F(CombatTest, TheKillerEatsTheDroppedExperience) {
    PlayerController& victim = Bot(1);
    Expose(victim, 1);
    victim.SetCurrentScore(600);
    victim.TakingDamage(&Human(), 1);
    StepSeconds(1.2);  // the pieces scatter and become edible
    const int before = Human().currentScore();
    for (const auto& piece : victim.myXpFoods) {
        Place(Human(), glm::vec2(piece->transform().position()) - kOrigin);
        Step(3);
    }
    EXPECT_EQ(ActiveXpPieces(victim), 0);
    // 90 dropped in six pieces of 15; the human eats 0.9 of each.
    EXPECT_EQ(Human().currentScore() - before, 6 * 14);
}

TEST_F(CombatTest, ATeammatesFrozenWeaponFreezesWithoutHurting) {
    // This test wants the food field the combat fixture leaves out: the match's own set-up, not the
    // fixture's.
    TearDown();
    MatchFixture::SetUp();  // NOLINT(bugprone-parent-virtual-call)
    Build(1, true);
    ClearPickUps();
    gm->currentGameMode = GameManager::GameMode::Teams;
    gm->StartGame();
    Step(1);
    PlayerController* mate = nullptr;
    for (PlayerController* p : gm->Roster()) {
        if (p != &Human() && p->currentTeamModeColor == Human().currentTeamModeColor && !mate)
            mate = p;
        else if (p != &Human())
            p->gameObject().SetActive(false);
    }
    ASSERT_NE(mate, nullptr);
    Place(Human(), {0.0f, 0.0f});
    Place(*mate, {6.0f, 0.0f});
    Expose(Human());
    Expose(*mate, 2);
    Arm(Human(), WEAPONTYPE::Shit);
    GiveActive(Human(), ActiveSkillType::Frozen);
    Step(1);
    ThrowAt(Human(), {6.0f, 0.0f});
    StepSeconds(0.7);
    EXPECT_EQ(mate->currentHealth(), 2);
    EXPECT_TRUE(mate->isBeForzenNow);
}

TEST_F(CombatTest, ABlackHoleShieldIgnoresTheKnife) {
    PlayerController& bot = Bot(1);
    GiveSkill(bot, PasstiveSkillType::BlackHoleShield);
    KnifeTheBot();
    EXPECT_EQ(bot.currentHealth(), 3);
}

TEST_F(CombatTest, LeavingWhileShieldedStillRemoves) {
    Human().OpenShieldOn(2.0f);
    int left = 0;
    context().events.matchLeft.Subscribe(Human(), [&](const MatchLeftEvent&) { ++left; });
    Human().TakingDamage(nullptr, 1);
    EXPECT_TRUE(Human().isDeath);
    StepSeconds(1.6);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(gm->currentGameState(), GameState::Menu);
}

// A human killed who confirms leaving before its respawn: the leave finishes once, keeps the killer's
// name, drops nothing more and never brings the human back.
TEST_F(CombatTest, LeavingWhileDeadEndsTheMatchOnce) {
    for (GameMode mode : {GameMode::FFA, GameMode::Teams}) {
        // During the death animation, then while waiting; by the pause panel's leave, or a lost
        // connection.
        for (const auto& [leaveAfter, connectionLost] :
             std::vector<std::pair<double, bool>>{{0.5, false}, {2.0, false}, {0.5, true}, {2.0, true}}) {
            Fresh();
            gm->currentGameMode = mode;
            Bot(1).currentTeamModeColor = PlayerController::TeamModeColor::Red;
            Human().currentTeamModeColor = PlayerController::TeamModeColor::Blue;
            std::vector<std::string> murderers;
            context().events.matchLeft.Subscribe(
                Human(), [&](const MatchLeftEvent& e) { murderers.push_back(e.murdererName); });
            Human().SetCurrentScore(400);
            Expose(Human(), 1);
            Human().TakingDamage(&Bot(1), 1);
            const int dropped = ActiveXpPieces(Human());
            StepSeconds(leaveAfter);
            if (connectionLost) {
                gm->ConnectionLost();
            } else {
                Human().TakingDamage(nullptr, 1);
            }
            StepSeconds(4.0);
            EXPECT_EQ(murderers, (std::vector<std::string>{Bot(1).name})) << leaveAfter << connectionLost;
            EXPECT_EQ(gm->currentGameState(), GameState::Menu) << leaveAfter << connectionLost;
            // The menu shows the character again; no respawn may be pending.
            EXPECT_FALSE(Human().IsInvoking("AiSpawnAgain")) << "no respawn after leaving";
            EXPECT_LE(ActiveXpPieces(Human()), dropped) << "nothing dropped twice";
        }
    }
}

TEST_F(CombatTest, ALeaveOfAnInactiveBotCancelsItsRespawn) {
    PlayerController& bot = Bot(1);
    Expose(bot, 1);
    bot.TakingDamage(&Human(), 1);
    StepSeconds(1.5);
    ASSERT_FALSE(bot.gameObject().activeSelf());
    bot.TakingDamage(nullptr, 1);  // the tag end removes everyone, the dead included
    StepSeconds(3.0);
    EXPECT_FALSE(bot.gameObject().activeSelf());
}

// A bot asked to throw every frame of its wait starts one throw, and a bot that dies in its wait
// throws nothing.
TEST_F(CombatTest, ABotStartsOneThrowPerAttackAndNoneAfterDying) {
    PlayerController& bot = Bot(1);
    const std::size_t routines = scene->routines().Count();
    for (int frame = 0; frame < 10; ++frame) {
        bot.Fire();
        Step(1);
    }
    EXPECT_LE(scene->routines().Count(), routines + 1) << "one throw on its way, not ten";
    StepSeconds(1.3);  // the longest delay a bot may draw
    EXPECT_EQ(bot.currentKnifeIndex, 1) << "one weapon thrown";

    PlayerController& other = Bot(2);
    Expose(other, 1);
    other.Fire();
    Step(1);
    other.TakingDamage(&Human(), 1);
    StepSeconds(1.0);
    EXPECT_EQ(other.currentKnifeIndex, 0) << "a dead bot throws nothing";
    EXPECT_TRUE(Flying(other).empty());
}

}  // namespace
