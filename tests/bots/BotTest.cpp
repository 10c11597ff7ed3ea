/*
 * Checks how a bot chooses a target, what it then does about it, and how it comes through deaths
 * and rejoins. The choosing rules, DecideAi and PickFirst, run against tables without a scene; the
 * other tests mostly build a seeded match and call a bot's AiController directly. A sensing pass
 * sets a followed target and a state, and later checks turn that state into fleeing, patrol or a
 * throw. Tests that put a bot in a chosen place first call its controller's OnDeath(), which stops
 * the sensing timers, so no timed pass can change the target in between.
 */
#include "bots/AiController.h"
#include "bots/AiDecision.h"
#include "bots/BotSettings.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "match/MatchFixture.h"

#include <set>

namespace {

using GM = GameManager;
using testsupport::MatchFixture;

class BotTest : public MatchFixture {
  protected:
    // Set in the constructor so that it is in place before any test body calls Build().
    BotTest() { botsAct = true; }
    // Builds the arena and starts the match without stepping a frame. A test that calls this again
    // must call ClearScene() first, as the rejoin test does.
    GM& Match(std::uint64_t seed = 7) {
        GM& g = Build(seed);
        g.StartGame();
        return g;
    }
    std::vector<PlayerController*> Bots() {
        std::vector<PlayerController*> bots;
        for (PlayerController* p : gm->Roster()) {
            if (p->playerType == PlayerController::PlayerType::AI)
                bots.push_back(p);
        }
        return bots;
    }
    // Casting to a reference throws std::bad_cast when the bot has another kind of controller, so
    // such a test fails here and does not go on with a wrong object.
    static AiController& Brain(PlayerController& bot) {
        return dynamic_cast<AiController&>(*bot.aiController.Get());
    }
    // Counts bots that are switched on and not dead. Both are needed: a time-out takes bots out of
    // play by switching them off, a death by the flag.
    static int Playing(const std::vector<PlayerController*>& bots) {
        int n = 0;
        for (const PlayerController* b : bots)
            n += b->gameObject().activeSelf() && !b->isDeath ? 1 : 0;
        return n;
    }
};

TEST_F(BotTest, EveryBotOfTheShippedSceneGetsTheBehaviourController) {
    Match();
    ASSERT_FALSE(Bots().empty());
    for (PlayerController* bot : Bots()) {
        AiController& ai = Brain(*bot);
        // No frame has run yet, so this is the state a controller starts in.
        EXPECT_EQ(ai.currentState, ai.patrolState.get());
        EXPECT_NE(ai.attributes, nullptr);
    }
}

TEST_F(BotTest, ShippedFoodMasksHoldRealLayersAndPutNeedsFirst) {
    engine::PhysicsLayers::LoadFile(std::filesystem::path(RINGBLADE_TEST_ASSETS) / "Scene/Physics.json");
    const BotSettings s = BotSettings::Load();
    // FoodMask() picks among these three by index: 0 for a healthy grown bot, 1 for a small one, 2
    // for one on its last heart. Their order in the settings therefore matters.
    ASSERT_EQ(s.xpFoodLayers.size(), 3u);
    const std::uint32_t food = engine::LayerMask::GetMask("Food");
    const std::uint32_t item = engine::LayerMask::GetMask("Item");
    const std::uint32_t xp = engine::LayerMask::GetMask("XpFood");
    EXPECT_EQ(BotSettings::Mask(s.xpFoodLayers[0]), food | item | xp);
    EXPECT_EQ(BotSettings::Mask(s.xpFoodLayers[1]) & item, 0u) << "a small bot wants growth";
    EXPECT_NE(BotSettings::Mask(s.xpFoodLayers[2]) & item, 0u) << "a bot on its last heart wants hearts";
    EXPECT_EQ(BotSettings::Mask(s.xpFoodLayers[2]) & food, 0u);
    EXPECT_EQ(BotSettings::Mask(s.playerLayers), engine::LayerMask::GetMask("Player"));
    EXPECT_EQ(BotSettings::Mask(s.knifeLayers), engine::LayerMask::GetMask("Weapon"));
}

TEST_F(BotTest, FoodMaskFollowsHeartsThenLevel) {
    Match();
    PlayerController& bot = *Bots().front();
    AiController& ai = Brain(bot);
    struct Case {
        int health, level;
        std::size_t entry;
    };
    // Hearts are looked at first: with 1 heart the entry is 2 at level 5 as well as at level 1.
    // With more hearts the level decides, and the step lies between 3 and 4: level 3 gives entry
    // 1, level 4 gives entry 0.
    for (const Case c :
         {Case{1, 5, 2}, Case{1, 1, 2}, Case{2, 3, 1}, Case{3, 1, 1}, Case{2, 4, 0}, Case{3, 9, 0}}) {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " level " << c.level);
        bot.SetCurrentHealth(c.health);
        bot.SetCurLevel(c.level);
        EXPECT_EQ(ai.FoodMask(), BotSettings::Mask(ai.settings.xpFoodLayers[c.entry]));
    }
}

TEST(BotDecision, FirstMatchingRuleWins) {
    using T = AiTarget;
    using S = AiStateKind;
    struct Case {
        const char* what;
        // In order: weapon, food and enemy seen, then the squared distances to weapon, enemy and
        // food, then whether the bot is in the corner state and whether its own throw is out.
        // Flags left out are false.
        AiSurroundings s;
        std::vector<bool> draws;  // attack-desire answers, in order
        AiDecision want;
        int drawsUsed;
    };
    // The enemy's limit is 18 times the squared food distance: with food at 10, an enemy at 180
    // may still be fought, while one at 181 loses to the food without a draw. Within the limit a
    // bot draws twice, and one yes is enough to attack. The corner state skips the first draw, so
    // its cases use one. A throw already out means fleeing with no draw at all, even in a corner.
    const std::vector<Case> cases = {
        {"nothing around", {}, {}, {T::None, S::Patrol}, 0},
        {"weapon nearer than enemy", {true, false, true, 4, 9, 0}, {}, {T::Weapon, S::Avoiding}, 0},
        {"weapon nearer, food too", {true, true, true, 4, 9, 1}, {true}, {T::Weapon, S::Avoiding}, 0},
        {"weapon farther than enemy", {true, false, true, 9, 4, 0}, {true}, {T::Enemy, S::Attack}, 1},
        {"weapon alone is ignored", {true, false, false, 4, 0, 0}, {}, {T::None, S::Patrol}, 0},
        {"weapon alone, food", {true, true, false, 4, 0, 2}, {}, {T::Food, S::Attack}, 0},
        {"food only", {false, true, false, 0, 0, 5}, {}, {T::Food, S::Attack}, 0},
        {"enemy, wants to fight", {false, false, true, 0, 50, 0}, {true}, {T::Enemy, S::Attack}, 1},
        {"enemy, no desire", {false, false, true, 0, 50, 0}, {false}, {T::None, S::Patrol}, 1},
        {"enemy beyond 18x food", {false, true, true, 0, 181, 10}, {}, {T::Food, S::Attack}, 0},
        {"enemy at 18x food fights", {false, true, true, 0, 180, 10}, {true}, {T::Enemy, S::Attack}, 1},
        {"own throw out: flee", {false, true, true, 0, 20, 10, false, true}, {}, {T::Enemy, S::Avoiding}, 0},
        {"corner: second draw yes",
         {false, true, true, 0, 20, 10, true, false},
         {true},
         {T::Enemy, S::Attack},
         1},
        {"corner: second draw no",
         {false, true, true, 0, 20, 10, true, false},
         {false},
         {T::Food, S::Attack},
         1},
        {"corner and throwing", {false, true, true, 0, 20, 10, true, true}, {}, {T::Enemy, S::Avoiding}, 0},
        {"first draw no, second yes",
         {false, true, true, 0, 20, 10},
         {false, true},
         {T::Enemy, S::Attack},
         2},
        {"both draws no", {false, true, true, 0, 20, 10}, {false, false}, {T::Food, S::Attack}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t used = 0;
        // Hands out the case's answers in order and counts them. The third case offers an answer
        // that must stay unused, which shows that the weapon rule decides before the desire is
        // asked.
        const AiDecision d = DecideAi(c.s, [&] { return used < c.draws.size() ? c.draws[used++] : true; });
        EXPECT_EQ(static_cast<int>(d.target), static_cast<int>(c.want.target));
        EXPECT_EQ(static_cast<int>(d.state), static_cast<int>(c.want.state));
        EXPECT_EQ(static_cast<int>(used), c.drawsUsed);
    }
}

TEST_F(BotTest, AttackDesireIsCertainWithFewerThanFourAlive) {
    GM& g = Match();
    AiController& ai = Brain(*Bots().front());
    // The bot gets a new row of its own. Writing 0.2 into the row it holds could change every
    // other holder of that shared pointer.
    auto row = std::make_shared<AniAttributes>();
    row->AttackDesire = 0.2f;
    ai.attributes = row;
    for (int alive : {1, 3, 4, 8}) {
        SCOPED_TRACE(alive);
        g.aliveCount = alive;
        int yes = 0;
        for (int i = 0; i < 400; ++i)
            yes += ai.GetAttackDesire() ? 1 : 0;
        if (alive < 4) {
            EXPECT_EQ(yes, 400);
        } else {
            // At 0.2, 400 draws give 80 on average with a standard deviation of 8, so these bounds
            // lie five or more deviations away and a change in the random sequence should not trip
            // them.
            EXPECT_GT(yes, 40);
            EXPECT_LT(yes, 130) << "about a fifth";
        }
    }
}

TEST_F(BotTest, RejoinBringsEveryBotBackAfterATimeOutOrALeave) {
    for (const bool timeOut : {true, false}) {
        SCOPED_TRACE(timeOut ? "after a time-out" : "after a leave");
        GM& g = Match(timeOut ? 11 : 12);
        std::vector<PlayerController*> bots = Bots();
        ASSERT_GE(bots.size(), 3u);
        std::vector<std::string> names;
        std::vector<int> difficulty;
        for (PlayerController* b : bots) {
            names.push_back(b->name);
            difficulty.push_back(b->aiController.Get()->diffIdx);
        }
        // A score above zero, so that keeping it can be told from a reset.
        bots[0]->SetCurrentScore(40);
        if (timeOut) {
            // The time-out alone takes the bots out of play; the test then moves the game to the
            // menu itself, from where StartGame() rejoins.
            g.CheckTimeOut();
            EXPECT_EQ(Playing(bots), 0);
            g.SetCurrentGameState(GM::GameState::Menu);
        } else {
            // Two bots die just before the human leaves; their respawns would be due in the menu.
            bots[1]->OnDeath(false);
            bots[2]->OnDeath(false);
            // Short enough to leave the two respawns pending when the connection goes. The two
            // seconds after it give the game time to reach the menu.
            StepSeconds(0.5);
            g.ConnectionLost();
            StepSeconds(2.0);
            ASSERT_EQ(g.currentGameState(), GM::GameState::Menu);
        }
        // Taken only now, as play before the menu may still have changed the scores. Names and
        // difficulty were noted at the start because they must hold for the whole run.
        std::vector<int> scores;
        scores.reserve(bots.size());
        for (PlayerController* b : bots)
            scores.push_back(b->currentScore());
        // Called on the same manager without a new Build(), which is what makes this a rejoin with
        // the same bots.
        g.StartGame();
        EXPECT_EQ(Playing(bots), static_cast<int>(bots.size())) << "every bot plays the rejoined match";
        for (std::size_t i = 0; i < bots.size(); ++i) {
            EXPECT_EQ(bots[i]->name, names[i]);
            EXPECT_EQ(bots[i]->aiController.Get()->diffIdx, difficulty[i]);
            EXPECT_EQ(bots[i]->currentScore(), scores[i]) << "a bot keeps its score across the rejoin";
        }
        // No bot comes back a second time from a respawn scheduled before the rejoin (nor is any
        // taken out of play by it). The bots hold their fire meanwhile, so a fair kill cannot blur that.
        for (PlayerController* b : bots)
            b->aiController.Get()->SetEnabled(false);
        StepSeconds(4.0);
        EXPECT_EQ(Playing(bots), static_cast<int>(bots.size()));
        ClearScene();
    }
}

TEST_F(BotTest, RespawnsNeverDoubleTheSensingTimers) {
    Match();
    PlayerController& bot = *Bots().front();
    AiController& ai = Brain(bot);
    // If each Initialize() added timers without stopping the previous ones, five more calls would
    // multiply the passes counted below.
    for (int i = 0; i < 5; ++i)
        bot.Initialize(false, true);
    ai.sensePasses = 0;
    StepSeconds(3.0);
    const float interval = ai.attributes->CheckClosestObjectIntervals;
    // Allows the interval to vary by 0.03 s either way, plus one pass for where the window begins
    // and ends. With an interval of 0.3 s, three seconds may hold 3 / 0.33 - 1 = 8 to 3 / 0.27 + 1
    // = 12 passes, rounding each quotient down. Doubled timers would give about 20.
    EXPECT_LE(ai.sensePasses, static_cast<int>(3.0f / (interval - 0.03f)) + 1);
    EXPECT_GE(ai.sensePasses, static_cast<int>(3.0f / (interval + 0.03f)) - 1);
    ai.OnDeath();
    ai.sensePasses = 0;
    StepSeconds(1.0);
    EXPECT_EQ(ai.sensePasses, 0) << "a death stops them";
}

TEST_F(BotTest, PatrolDirectionsLastTwoThreeOrFourWholeSeconds) {
    Match();
    AiController& ai = Brain(*Bots().front());
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) {
        ai.patrolState->ChangePosition();
        seen.insert(ai.patrolState->timer);
        EXPECT_LE(std::abs(ai.patrolState->randomMovementVector.x), 1.0f);
        // The arena lies in the x-y plane, so a direction must not leave it along z.
        EXPECT_EQ(ai.patrolState->randomMovementVector.z, 0.0f);
    }
    // Comparing the whole set checks both ways: no other duration turns up, and 200 draws are
    // enough for all three to appear. The values are whole, so exact float comparison works.
    EXPECT_EQ(seen, (std::set<float>{2.0f, 3.0f, 4.0f}));
}

TEST_F(BotTest, FleeingStopsAtTheAvoidDistances) {
    Match();
    PlayerController& bot = *Bots().front();
    AiController& ai = Brain(bot);
    ai.OnDeath();  // the test drives the checks itself
    bot.transform().SetPosition({0, 0, 0});
    engine::GameObject& knife = scene->CreateObject("knife");
    // The tag is what marks the target as a weapon. The hand has none and takes the enemy's part.
    knife.SetTag("Knife");
    engine::GameObject& hand = scene->CreateObject("hand");
    struct Case {
        const char* what;
        bool isKnife;
        bool throwing;
        float distance;
        const char* state;
    };
    // 216 and 1200 are the squared distances of the default scale 12.
    for (const Case c : {Case{"knife still near", true, false, 14.6f, "Avoiding"},
                         Case{"knife far enough", true, false, 14.8f, "Patrol"},
                         Case{"enemy near, throw out", false, true, 34.5f, "Avoiding"},
                         Case{"enemy far, throw out", false, true, 34.7f, "Patrol"},
                         Case{"enemy near, throw ended", false, false, 5.0f, "Attack"}}) {
        SCOPED_TRACE(c.what);
        engine::GameObject& target = c.isKnife ? knife : hand;
        // The bot stands at the origin, so x is the distance. For the knife, 14.6 squared is
        // 213.2, below 216, and 14.8 squared is 219.0, above it. For the enemy, 34.5 squared is
        // 1190.3 and 34.7 squared is 1204.1, either side of 1200.
        target.transform().SetPosition({c.distance, 0, 0});
        ai.Follow(&target);
        ai.SetState(*ai.avoidingState);
        // The enemy's distance counts only while the bot's own throw is out. Once that has ended,
        // the bot turns back to attack, as the last case shows at a distance of 5.
        bot.isFire = c.throwing;
        ai.CheckFollowGO();
        EXPECT_STREQ(ai.stateName, c.state);
        EXPECT_EQ(ai.followGO.Get(), &target) << "the target is kept";
    }
}

TEST_F(BotTest, CornerStatePatrolsForTwoSecondsInsteadOfFleeing) {
    Match();
    PlayerController& bot = *Bots().front();
    PlayerController& enemy = *Bots().back();
    AiController& ai = Brain(bot);
    ai.OnDeath();
    ai.SetState(*ai.attackState);
    ai.ChangeCornerState();
    EXPECT_TRUE(ai.isCorner);
    EXPECT_STREQ(ai.stateName, "Patrol");
    // Attacking with its own throw out and the enemy's not: in the corner state it patrols.
    auto attack = [&] {
        // Everything is set again on each call, because CheckFollowGO() changes the state it
        // starts from.
        ai.Follow(&enemy.gameObject(), &enemy);
        ai.SetState(*ai.attackState);
        bot.isFire = true;
        enemy.isFire = false;
        ai.CheckFollowGO();
        return std::string(ai.stateName);
    };
    StepSeconds(1.5);
    EXPECT_EQ(attack(), "Patrol");
    // 1.5 s and 0.6 s make 2.1 s, just past the two seconds, so the same setup now leads to
    // fleeing.
    StepSeconds(0.6);
    EXPECT_FALSE(ai.isCorner);
    EXPECT_EQ(attack(), "Avoiding");
}

TEST_F(BotTest, AFleeingBotInACornerBandTurnsToPatrol) {
    GM& g = Match();
    PlayerController& bot = *Bots().front();
    AiController& ai = Brain(bot);
    ai.OnDeath();
    engine::GameObject& knife = scene->CreateObject("knife");
    knife.SetTag("Knife");
    // The bot stands 3 units from the right and top edges with the knife 3 units further in on
    // both axes. Their squared distance is 18, far below the 216 that would end the flight, so the
    // change to Patrol can only come from the corner.
    bot.transform().SetPosition({g.areaRangeX.y - 3.0f, g.areaRangeY.y - 3.0f, 0});
    knife.transform().SetPosition({g.areaRangeX.y - 6.0f, g.areaRangeY.y - 6.0f, 0});
    ai.Follow(&knife);
    ai.SetState(*ai.avoidingState);
    // Overwritten after SetState(), so that the timing of the next direction change does not
    // depend on when the state was entered.
    ai.avoidingState->startTime = 0.0f;
    ai.avoidingState->lastChangeDirTime = -1.0f;
    ai.UpdateState();
    EXPECT_STREQ(ai.stateName, "Patrol");
    EXPECT_TRUE(ai.isCorner);
}

TEST_F(BotTest, AnAttackStartsOneThrowAndWaitsOutTheDifficultysDelay) {
    Match();
    PlayerController& bot = *Bots().front();
    PlayerController& enemy = *Bots().back();
    AiController& ai = Brain(bot);
    ai.OnDeath();
    // The enemy only stands there: its own throw would cut this one short.
    Brain(enemy).OnDeath();
    // Stopping the timers is not enough for the enemy: a controller still enabled would go on
    // acting on the state it already has.
    Brain(enemy).SetEnabled(false);
    StepSeconds(5.0);  // past the spawn shield, which holds the first throw back
    // Five seconds of play may have left the bot throwing or dead, and either would spoil the
    // measurement.
    bot.isFire = false;
    bot.isDeath = false;
    bot.transform().SetPosition({0, 0, 0});
    enemy.transform().SetPosition({3, 0, 0});
    ai.Follow(&enemy.gameObject(), &enemy);
    ai.SetState(*ai.attackState);
    const float middle = ai.attributes->FireDelayTimeMiddle;
    int starts = 0;
    double pendingFor = 0.0;
    bool wasPending = false;
    // Asks for the throw on every frame, as running play does, and gives up after 120 frames, or
    // two seconds.
    for (int frame = 0; frame < 120 && !bot.isFire; ++frame) {
        ai.UpdateState();
        // Counts only the change from not pending to pending. A request made while a throw is
        // waiting must not start another or restart its delay.
        if (bot.IsThrowPending() && !wasPending)
            ++starts;
        wasPending = bot.IsThrowPending();
        Step(1);
        // The frame in which the throw leaves counts too, although it is no longer pending by
        // then.
        if (bot.IsThrowPending() || bot.isFire)
            pendingFor += 1.0 / 60.0;
    }
    EXPECT_TRUE(bot.isFire) << "the throw left";
    EXPECT_EQ(starts, 1) << "one throw per attack, however many frames it asked";
    // The delay may lie 0.2 s either side of the row's middle value, with a frame or two of slack
    // for stepping. A middle of 0.5 s would allow about 0.28 to 0.73 s.
    EXPECT_GE(pendingFor, middle - 0.2f - 1.0 / 60.0);
    EXPECT_LE(pendingFor, middle + 0.2f + 2.0 / 60.0);
}

}  // namespace

namespace {

class BotSensingTest : public testsupport::MatchFixture {
  protected:
    BotSensingTest() { botsAct = true; }
};

TEST_F(BotSensingTest, ANearbyEnemyIsChasedAndFoodAroundIsEaten) {
    // The same positions are played without food, where the enemy is the only choice, and with
    // food, where the 18-fold rule decides.
    for (const bool withFood : {false, true}) {
        SCOPED_TRACE(withFood ? "food field" : "no food");
        GameManager& g = Build(21, withFood);
        g.StartGame();
        Step(2);
        std::vector<PlayerController*> roster = g.Roster();
        PlayerController& bot = *roster[1];
        PlayerController& enemy = *roster[2];
        auto& ai = dynamic_cast<AiController&>(*bot.aiController.Get());
        ai.OnDeath();
        // Everyone else far away, the enemy close by.
        for (std::size_t i = 0; i < roster.size(); ++i)
            roster[i]->transform().SetPosition({-28.0f + 8.0f * static_cast<float>(i), -28.0f, 0});
        bot.transform().SetPosition({0, 0, 0});
        enemy.transform().SetPosition({3, 0, 0});
        Step(3);           // the bodies take their new places at the next physics step
        // Fewer than four alive makes the attack desire certain, which takes chance out of the
        // decision. It is set after stepping, since a frame may count the players again.
        g.aliveCount = 2;  // always ready to fight
        bot.isFire = false;
        ai.GetClosestObject();
        // Going for food is an Attack as well, so the state alone does not tell the targets apart;
        // TargetIsPlayer() does.
        EXPECT_STREQ(ai.stateName, "Attack");
        ASSERT_NE(ai.followGO.Get(), nullptr);
        if (withFood) {
            // Food lies all over the field: a pellet within 3/sqrt(18) units would win over the enemy,
            // so the bot goes for the enemy only when none is that near.
            if (!ai.TargetIsPlayer()) {
                const glm::vec3 at = ai.followGO.Get()->transform().position();
                // The enemy at 3 units has a squared distance of 9, so food wins only below 9 / 18
                // = 0.5, which is about 0.71 units. The small extra absorbs float rounding.
                EXPECT_LT(at.x * at.x + at.y * at.y, 9.0f / 18.0f + 1e-3f);
            }
            // A far enemy loses to the food around.
            enemy.transform().SetPosition({14, 0, 0});
            // At 14 units the enemy's squared distance is 196, so food within the square root of
            // 196 / 18, about 3.3 units, now wins.
            Step(3);
            g.aliveCount = 2;
            ai.GetClosestObject();
            EXPECT_STREQ(ai.stateName, "Attack");
            EXPECT_FALSE(ai.TargetIsPlayer());
        } else {
            EXPECT_EQ(ai.TargetPlayer(), &enemy);
        }
        ClearScene();
    }
}

}  // namespace

namespace {

TEST(BotPicks, OnlyOneListIsOrderedPerPass) {
    const glm::vec2 at{0, 0};
    const std::vector<glm::vec2> farThenNear{{10, 0}, {2, 0}};
    struct Case {
        const char* what;
        std::vector<glm::vec2> weapons, enemies;
        // Indexes into the two lists. An empty list also gives 0, so 0 does not mean that
        // something was found.
        std::size_t weapon, enemy;
    };
    // With two or more weapons only the weapons are ordered by distance and the enemy stays the
    // first found, here the one at 10 and not the one at 2. With one weapon or none, the enemies
    // are ordered instead. In the tie, indexes 2 and 3 are both 1 unit away and the earlier is
    // kept.
    const std::vector<Case> cases = {
        {"two weapons: nearest weapon, first-found enemy", farThenNear, farThenNear, 1, 0},
        {"one weapon: nearest enemy", {{5, 0}}, farThenNear, 0, 1},
        {"no weapon: nearest enemy", {}, farThenNear, 0, 1},
        {"a tie keeps the earlier", {}, {{3, 0}, {0, 3}, {1, 0}, {-1, 0}}, 0, 2},
        {"one of each", {{4, 0}}, {{6, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AiFirstPicks p = PickFirst(c.weapons, c.enemies, at);
        EXPECT_EQ(p.weapon, c.weapon);
        EXPECT_EQ(p.enemy, c.enemy);
    }
}

}  // namespace
