/*
 * Exercises the food field inside a running match: how pick-ups are placed, refilled and eaten,
 * how experience pieces are dropped and collected, and what mystery items grant. Farm() adds the
 * field to the match the fixture has built, and it has to come before the match start, which fills
 * the field and schedules the refill checks. Contact tests go through StartAlone() and then put
 * single objects down where they want them. Time moves only through Step and StepSeconds, so
 * checks on delays sit just before and just after the expected moment.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "match/CharacterTemplates.h"
#include "match/FarmManager.h"
#include "match/Food.h"
#include "match/FoodField.h"
#include "match/MatchFixture.h"
#include "match/XpFood.h"
#include "weapons/PlaySkillManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using testsupport::MatchFixture;

class FoodFieldTest : public MatchFixture {
  protected:
    // The match is built without a food field, so that each test can add one with settings of its
    // own through Farm().
    void SetUp() override {
        MatchFixture::SetUp();
        Build(1, false);
    }
    // Call this before gm->StartGame(), because the start of the match is what fills the field.
    // The result is also kept in `farm` for the helpers below.
    FarmManager& Farm(const FoodSettings& settings = FoodField::LoadSettings()) {
        farm = &FoodField::Build(*scene, *gm, settings);
        return *farm;
    }
    /// A match with the field in place, the bots out of the way and the human alone at the origin,
    /// with the arena's own obstacles taken away so a contact test sees only what it puts down.
    void StartAlone() {
        // A field the test has already built, perhaps with its own settings, is kept.
        if (!farm)
            Farm();
        // Only children tagged wall_area are switched off; the other children of Walls stay as
        // they are.
        for (GameObject* wall : scene->Find("Walls")->children()) {
            if (wall->CompareTag("wall_area"))
                wall->SetActive(false);
        }
        gm->StartGame();
        Step(1);
        // The bots are switched off but stay in the roster, so a test can bring one back by its
        // index.
        for (PlayerController* p : gm->Roster()) {
            if (p != &Human())
                p->gameObject().SetActive(false);
        }
        Human().transform().SetPosition(glm::vec3(0.0f));
        ClearField();
        Step(2);
        // Pick-ups touched during the first frames may have made sounds, and later checks compare
        // the whole list.
        ctx->sounds.clear();
    }
    /// Switches off everything the field placed, so a contact test sees only what it puts down.
    void ClearField() {
        for (auto* list :
             {&farm->foods, &farm->hearts, &farm->randomItem, &farm->fireCountAdd, &farm->invincible}) {
            // The objects stay in their lists, so the refill checks can switch them on again and
            // tests can put them down by hand. Experience pieces are not covered here; they belong
            // to the characters' pools.
            for (auto& ref : *list) {
                if (GameObject* o = ref.Get())
                    o->SetActive(false);
            }
        }
    }
    /// Puts `o` down at `at` (active) and runs a few physics steps.
    void PutDown(GameObject& o, glm::vec3 at = glm::vec3(0.0f)) {
        // The position is set first, so the object does not become active at its old spot and
        // touch something there. Activating a pellet draws a new type, so read its score after
        // this call.
        o.transform().SetPosition(at);
        o.SetActive(true);
        Step(3);
    }
    // Returns the whole pool in its own order, inactive pieces included, so an index here matches
    // the index in myXpFoods.
    static std::vector<XpFood*> Pieces(const PlayerController& p) {
        std::vector<XpFood*> out;
        for (const auto& ref : p.myXpFoods)
            out.push_back(ref->GetComponent<XpFood>());
        return out;
    }

    // The scene owns the farm, so this pointer is stale once its object is destroyed, until Farm()
    // is called again.
    FarmManager* farm = nullptr;
};

TEST_F(FoodFieldTest, PelletTypesFavourTheLowOnes) {
    // The expected shares are those of the difference between two even draws: with n types, type 0
    // has n of the n*n pairs and type k has 2*(n-k). For three types that gives 3, 4 and 2 of 9,
    // so the second type is the most common, not the first.
    const struct {
        std::vector<int> scores;
        std::vector<double> expected;  // share of each type
    } cases[] = {
        {{1}, {1.0}},
        {{1, 2, 3}, {3.0 / 9, 4.0 / 9, 2.0 / 9}},
        {{1, 2, 3, 5}, {4.0 / 16, 6.0 / 16, 4.0 / 16, 2.0 / 16}},
    };
    for (const auto& c : cases) {
        // The previous case's farm goes before the next one is built, and the frame after it lets
        // the removal take place.
        if (farm)
            scene->Destroy(farm->gameObject());
        Step(1);
        FoodSettings s = FoodField::LoadSettings();
        s.foodScores = c.scores;
        s.foodCount = 1;
        Farm(s).SpawnFoods();
        Food* pellet = farm->foods.at(0)->GetComponent<Food>();
        ASSERT_NE(pellet, nullptr);
        // With this many draws a share near 4/9 has a standard error of about 0.004, so the
        // tolerance of 0.015 leaves about four of them.
        constexpr int kDraws = 18000;
        std::vector<int> seen(c.scores.size(), 0);
        for (int i = 0; i < kDraws; ++i) {
            // The type is drawn on activation, so switching the pellet off and on gives a new draw
            // without creating objects.
            pellet->gameObject().SetActive(false);
            pellet->gameObject().SetActive(true);
            // This has to stop the test on failure, because the type is used as an index in the
            // lines below.
            ASSERT_LT(pellet->type, static_cast<int>(c.scores.size()));
            ++seen[static_cast<std::size_t>(pellet->type)];
            ASSERT_EQ(pellet->score, c.scores[static_cast<std::size_t>(pellet->type)]);
            ASSERT_EQ(pellet->spriteRenderer->sprite,
                      pellet->sprites[static_cast<std::size_t>(pellet->type)]);
        }
        for (std::size_t k = 0; k < seen.size(); ++k) {
            EXPECT_NEAR(seen[k] / static_cast<double>(kDraws), c.expected[k], 0.015)
                << c.scores.size() << " types, type " << k;
        }
    }
}

TEST_F(FoodFieldTest, PelletsGrowWithTheirScore) {
    Farm();
    gm->StartGame();
    const float base = farm->settings().food.size;
    const float radius = farm->settings().food.radius;
    int fives = 0;
    for (const auto& ref : farm->foods) {
        const Food& pellet = *ref->GetComponent<Food>();
        // Each point of score adds a tenth to the size: a score of 1 gives 1.1 times the base and
        // a score of 5 gives 1.5 times.
        const float factor = 1.0f + 0.1f * static_cast<float>(pellet.score);
        EXPECT_FLOAT_EQ(pellet.spriteRenderer->worldSize().x, base * factor);
        EXPECT_FLOAT_EQ(pellet.spriteRenderer->worldSize().y, base * factor);
        // The trigger grows with the image.
        const glm::vec2 edge{pellet.transform().position().x + radius * factor * 0.98f,
                             pellet.transform().position().y};
        // The point lies at 98% of the grown radius. Even for a score of 1 that is 1.078 times the
        // base radius, so a trigger that had not grown would miss it.
        EXPECT_TRUE(pellet.m_collider->OverlapPoint(edge)) << pellet.score;
        if (pellet.score == 5) {
            ++fives;
            EXPECT_FLOAT_EQ(pellet.spriteRenderer->worldSize().x, base * 1.5f);
        }
    }
    // Without this the size check for score 5 could pass by never running.
    EXPECT_GT(fives, 0) << "the shipped field has score-5 pellets";
}

TEST_F(FoodFieldTest, TheFieldIsCreatedOnceAndRefillsAreNotDoubled) {
    Farm();
    gm->StartGame();
    // Counted before the mystery items exist, so their number is the only growth allowed by the
    // end of the second match.
    const std::size_t children = farm->gameObject().childCount();
    const FoodSettings& s = farm->settings();
    EXPECT_EQ(farm->foods.size(), static_cast<std::size_t>(s.foodCount));
    EXPECT_EQ(farm->hearts.size(), static_cast<std::size_t>(s.heartCount));
    EXPECT_EQ(farm->fireCountAdd.size(), static_cast<std::size_t>(s.fireCountAddCount));
    EXPECT_EQ(farm->invincible.size(), static_cast<std::size_t>(s.invincibleCount));
    EXPECT_TRUE(farm->randomItem.empty()) << "the mystery items come 3 s later";
    StepSeconds(2.5);
    EXPECT_TRUE(farm->randomItem.empty());
    StepSeconds(1.0);
    EXPECT_EQ(farm->randomItem.size(), static_cast<std::size_t>(s.randomItemCount));

    // A second match, 5 s after the first.
    StepSeconds(1.5);
    gm->StartGame();
    // This goes past the 3 s delay of the mystery items, so a second set would have been created
    // by now if the restart doubled them.
    StepSeconds(4.0);
    EXPECT_EQ(farm->gameObject().childCount(), children + static_cast<std::size_t>(s.randomItemCount));
    EXPECT_EQ(farm->foods.size(), static_cast<std::size_t>(s.foodCount));
    EXPECT_EQ(farm->randomItem.size(), static_cast<std::size_t>(s.randomItemCount));
    for (PlayerController* p : gm->Roster())
        EXPECT_EQ(p->myXpFoods.size(), static_cast<std::size_t>(s.xpFoodCount));
    // One pending call each means that the second start replaced the first match's schedule
    // instead of adding to it.
    for (const char* check : {"CheckFoods", "CheckHearts", "CheckEffect", "CheckRandomItem"})
        EXPECT_EQ(scene->invokes().PendingCount(*farm, check), 1u) << check;
    // The creation of the mystery items is a single delayed call, and none may still be waiting.
    EXPECT_EQ(scene->invokes().PendingCount(*farm, "InitRandomItems"), 0u);
}

// The characters are held inside the arena by about a body's width: a pick-up placed nearer the edge
// than any of them can reach is never taken, so never placed again, and over many matches the edge
// would gather the whole field.
TEST_F(FoodFieldTest, PickUpsAreOnlyPlacedWhereACharacterCanReachThem) {
    StartAlone();
    PlayerController& human = Human();
    // Sends the human far outside and lets the arena push it back within two frames; where it ends
    // up is the furthest its centre can get.
    auto held = [&](glm::vec3 far) {
        human.transform().SetPosition(far);
        Step(2);
        const glm::vec3 p = human.transform().position();
        return glm::vec2(p.x, p.y);
    };
    const glm::vec2 low = held({-1000.0f, -1000.0f, 0.0f});
    const glm::vec2 high = held({1000.0f, 1000.0f, 0.0f});
    ASSERT_LT(high.x, gm->areaRangeX.y) << "the arena holds its characters inside its bounds";
    const auto* body = dynamic_cast<const engine::CircleCollider2D*>(human.BodyCollider());
    ASSERT_NE(body, nullptr);
    // A pick-up can still be touched when its centre is this far beyond the furthest position of
    // the body's centre. The pellet radius is used for the hearts as well.
    const float reach = body->radius() + farm->settings().food.radius;

    ClearField();
    // The field is emptied after each round, so the next checks have to place everything again;
    // twenty rounds give the random placement many chances to go too near the edge.
    for (int round = 0; round < 20; ++round) {
        farm->CheckFoods();
        farm->CheckHearts();
        for (auto* list : {&farm->foods, &farm->hearts}) {
            for (auto& ref : *list) {
                GameObject* o = ref.Get();
                ASSERT_NE(o, nullptr);
                const glm::vec3 p = o->transform().position();
                ASSERT_GE(p.x, low.x - reach) << o->name() << " round " << round;
                ASSERT_LE(p.x, high.x + reach) << o->name() << " round " << round;
                ASSERT_GE(p.y, low.y - reach) << o->name() << " round " << round;
                ASSERT_LE(p.y, high.y + reach) << o->name() << " round " << round;
            }
        }
        ClearField();
    }
}

TEST_F(FoodFieldTest, RefillsFollowTheLatestMatchStart) {
    Farm();
    gm->StartGame();
    StepSeconds(5.0);
    gm->StartGame();  // the first match's pellet check would now fall at +7 s
    GameObject& pellet = *farm->foods.front().Get();
    StepSeconds(0.5);
    pellet.SetActive(false);
    // Kept because a refill must also move the pellet, not just switch it back on.
    const glm::vec3 before = pellet.transform().position();
    // Now 1.8 s after the second start, just short of the check at 2 s; the next step goes to 2.1
    // s.
    StepSeconds(1.3);
    EXPECT_FALSE(pellet.activeSelf()) << "first check 2 s after the start";
    StepSeconds(0.3);
    EXPECT_TRUE(pellet.activeSelf());
    EXPECT_NE(pellet.transform().position(), before) << "back at a new spot";
    pellet.SetActive(false);
    // The wait from 2.1 s to 11.7 s covers the 7 s mark, where a check left over from the first
    // match would bring the pellet back.
    StepSeconds(9.6);  // 11.7 s after the start
    EXPECT_FALSE(pellet.activeSelf()) << "no check left over from the first match";
    // At 12.2 s the second check, due 10 s after the first, has run.
    StepSeconds(0.5);
    EXPECT_TRUE(pellet.activeSelf()) << "then every 10 s";
}

// The ends are part of the ranges: 10 to 44 s for the effect check and 15 to 34 s for the random
// items.
TEST_F(FoodFieldTest, RandomPeriodsAreWholeSecondsInTheirRanges) {
    Farm();
    gm->StartGame();
    int effectLow = 100, effectHigh = 0, itemLow = 100, itemHigh = 0;
    // If the 35 effect periods are equally likely, 400 draws miss a given one about once in
    // 100,000 runs, so asking for both ends is reliable.
    for (int i = 0; i < 400; ++i) {
        farm->Initialize();
        effectLow = std::min(effectLow, farm->checkEffectPeriod);
        effectHigh = std::max(effectHigh, farm->checkEffectPeriod);
        itemLow = std::min(itemLow, farm->checkRandomItemPeriod);
        itemHigh = std::max(itemHigh, farm->checkRandomItemPeriod);
    }
    EXPECT_EQ(effectLow, 10);
    EXPECT_EQ(effectHigh, 44);
    EXPECT_EQ(itemLow, 15);
    EXPECT_EQ(itemHigh, 34);
    // After 400 calls of Initialize there is still one pending check, because each call replaces
    // the schedule of the one before.
    EXPECT_EQ(scene->invokes().PendingCount(*farm, "CheckEffect"), 1u);
}

TEST_F(FoodFieldTest, EveryCharacterOwnsAnInactivePoolOfExperienceFood) {
    Farm();
    gm->StartGame();
    for (PlayerController* p : gm->Roster()) {
        ASSERT_EQ(p->myXpFoods.size(), static_cast<std::size_t>(farm->xpFoodCount)) << p->name;
        for (const auto& ref : p->myXpFoods) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(ref->activeSelf());
            EXPECT_EQ(ref->name(), "XpFood");
            // The pieces hang under the farm and not under their character, so a dropped piece
            // does not move along with it.
            EXPECT_EQ(ref->parent(), &farm->gameObject());
            EXPECT_TRUE(ref->CompareTag("XpFood"));
        }
    }
}

TEST_F(FoodFieldTest, EatingAPelletScoresAtOnceAndSwallowsItInHalfASecond) {
    StartAlone();
    GameObject& o = *farm->foods.front().Get();
    const glm::vec3 start{0.3f, 0.1f, 0.0f};
    const int before = Human().currentScore();
    PutDown(o, start);
    const Food& pellet = *o.GetComponent<Food>();
    // Read after PutDown, because the score is drawn when the pellet is activated.
    EXPECT_EQ(Human().currentScore(), before + pellet.score);
    EXPECT_TRUE(pellet.isHadBeAte);
    // The flag and the disabled trigger keep a pellet that is still shrinking from being eaten a
    // second time.
    EXPECT_FALSE(pellet.m_collider->enabled());
    EXPECT_EQ(Human().eatingFoodTarget.Get(), &o);

    StepSeconds(0.2);
    // The scale is read instead of calculated, so the test does not depend on the exact number of
    // frames so far.
    const float f = o.transform().localScale().x;
    EXPECT_GT(f, 0.0f);
    EXPECT_LT(f, 1.0f);
    // The position follows from the scale: at a scale of 0.5 the pellet has covered 0.8 - 0.5 =
    // 0.3 of the way from its start to the eater.
    const glm::vec3 expected = glm::mix(start, Human().transform().position(), 0.8f - f);
    EXPECT_NEAR(o.transform().position().x, expected.x, 1e-4f);
    EXPECT_NEAR(o.transform().position().y, expected.y, 1e-4f);
    EXPECT_TRUE(o.activeSelf());
    StepSeconds(0.3);
    EXPECT_FALSE(o.activeSelf()) << "gone when the swallow ends";
    // The eater lets go of the pellet once it is gone.
    EXPECT_FALSE(Human().eatingFoodTarget);
    EXPECT_EQ(Human().currentScore(), before + pellet.score) << "eaten once";

    // The next activation makes it a fresh pellet.
    o.SetActive(true);
    EXPECT_FALSE(o.GetComponent<Food>()->isHadBeAte);
    EXPECT_TRUE(o.GetComponent<Food>()->m_collider->enabled());
}

TEST_F(FoodFieldTest, SuctionHoldersDoNotEatOnTouch) {
    StartAlone();
    // Written straight into the list, so only the rule about touching is tested; the next test
    // goes through SetGainPassiveSkill, after which pick-ups are pulled in.
    Human().skillManager->curGainPassiveSkill = {PasstiveSkillType::Sucker};
    const int before = Human().currentScore();
    GameObject& pellet = *farm->foods.front().Get();
    GameObject& heart = *farm->hearts.front().Get();
    Human().SetCurrentHealth(1);
    PutDown(pellet);
    PutDown(heart);
    EXPECT_EQ(Human().currentScore(), before);
    EXPECT_EQ(Human().currentHealth(), 1);
    EXPECT_TRUE(heart.activeSelf());
    EXPECT_FALSE(pellet.GetComponent<Food>()->isHadBeAte);
}

TEST_F(FoodFieldTest, TheSuctionAreaPullsPickUpsInButLeavesRandomItemsToTouch) {
    StartAlone();
    // The mystery items come 3 s after the start, and the field is cleared again afterwards so
    // that they do not lie about.
    StepSeconds(3.5);  // the mystery items come
    ClearField();
    ASSERT_FALSE(farm->randomItem.empty());
    // The skill is given through the manager here, since the suction area has to be working for
    // the pull to happen.
    Human().skillManager->SetGainPassiveSkill(PasstiveSkillType::Sucker);
    const int before = Human().currentScore();
    GameObject& pellet = *farm->foods.front().Get();
    GameObject& heart = *farm->hearts.front().Get();
    GameObject& item = *farm->randomItem.front().Get();
    Human().SetCurrentHealth(1);
    // Inside the area, clear of the body.
    PutDown(pellet, {2.4f, 0.0f, 0.0f});
    PutDown(heart, {-2.4f, 0.0f, 0.0f});
    PutDown(item, {0.0f, 2.4f, 0.0f});
    EXPECT_EQ(Human().currentScore(), before + pellet.GetComponent<Food>()->score);
    EXPECT_EQ(Human().currentHealth(), 2);
    // Longer than the half second a swallow takes, so both pulled pick-ups are gone by the end.
    StepSeconds(0.6);
    EXPECT_FALSE(pellet.activeSelf()) << "pulled in and gone";
    EXPECT_FALSE(heart.activeSelf());
    EXPECT_TRUE(item.activeSelf()) << "a random item is taken by touch only";
    // Had the item been taken it could have granted something else; the held skill is unchanged.
    EXPECT_EQ(Human().skillManager->HeldPassive(), PasstiveSkillType::Sucker);
}

TEST_F(FoodFieldTest, PickUpsTakeEffectAndThePlayerHearsThem) {
    StartAlone();
    // Any shield from the start of the match is removed, so the one seen further down can only
    // come from the pick-up.
    Human().ShieldOff();
    Human().SetCurrentHealth(1);
    PutDown(*farm->hearts.front().Get());
    EXPECT_EQ(Human().currentHealth(), 2);
    EXPECT_FALSE(farm->hearts.front()->activeSelf());
    EXPECT_EQ(ctx->sounds, (std::vector<std::string>{"GotItem"}));

    PutDown(*farm->fireCountAdd.front().Get());
    EXPECT_EQ(Human().FireCount, 2);
    // Every one of these pick-ups is taken, the first for a second time, and the count must stop
    // at the configured maximum.
    for (auto& ref : farm->fireCountAdd)
        PutDown(*ref.Get());
    EXPECT_EQ(Human().FireCount, farm->settings().maxFireCount);

    EXPECT_FALSE(Human().isHaveShield);
    PutDown(*farm->invincible.front().Get());
    EXPECT_TRUE(Human().isHaveShield);
    StepSeconds(farm->settings().invincibleShieldSeconds + 0.1);
    EXPECT_FALSE(Human().isHaveShield);

    // A bot takes a heart without a sound.
    ctx->sounds.clear();
    PlayerController& bot = *gm->Roster()[1];
    bot.gameObject().SetActive(true);
    bot.transform().SetPosition({6.0f, 6.0f, 0.0f});
    bot.SetCurrentHealth(1);
    // The bot stands well away from the human at the origin, so the heart can only be the bot's,
    // and the silence below shows that only the player's own pick-ups are heard.
    PutDown(*farm->hearts.back().Get(), {6.0f, 6.0f, 0.0f});
    EXPECT_EQ(bot.currentHealth(), 2);
    EXPECT_TRUE(ctx->sounds.empty());
}

TEST_F(FoodFieldTest, ExperienceFoodIsWorthMoreToBots) {
    StartAlone();
    PlayerController& bot = *gm->Roster()[1];
    bot.gameObject().SetActive(true);
    bot.transform().SetPosition({6.0f, 6.0f, 0.0f});
    Step(2);
    // The gains fit factors of 0.9 for the human and 1.25 for bots, with halves rounded to even.
    // For 5 the human gets 4.5, so 4, and the bot 6.25, so 6; for 15 they get 13.5, so 14, and
    // 18.75, so 19.
    const struct { int xp, human, bot; } cases[] = {{2, 2, 2}, {5, 4, 6}, {6, 5, 8}, {15, 14, 19}, {0, 0, 0}};
    for (const auto& c : cases) {
        XpFood& forHuman = *Pieces(Human())[0];
        XpFood& forBot = *Pieces(bot)[0];
        for (XpFood* piece : {&forHuman, &forBot}) {
            piece->xpValue = c.xp;
            // A piece's trigger stays off until some time after a drop, so it is switched on by
            // hand here.
            piece->thisCollider->SetEnabled(true);
        }
        const int humanBefore = Human().currentScore(), botBefore = bot.currentScore();
        PutDown(forHuman.gameObject());
        PutDown(forBot.gameObject(), {6.0f, 6.0f, 0.0f});
        EXPECT_EQ(Human().currentScore() - humanBefore, c.human) << c.xp;
        EXPECT_EQ(bot.currentScore() - botBefore, c.bot) << c.xp;
        EXPECT_FALSE(forHuman.gameObject().activeSelf());
        EXPECT_FALSE(forBot.gameObject().activeSelf());
    }
}

TEST_F(FoodFieldTest, DroppedExperienceFoodIsSplitEvenlyAndPickedInPoolOrder) {
    Farm();
    gm->StartGame();
    PlayerController& bot = *gm->Roster()[1];
    bot.transform().SetPosition({3.0f, -2.0f, 0.0f});
    const int count = bot.settings().fallingXpFoodCount;
    // The pool must hold more than one drop, or there would be no unused piece to check.
    ASSERT_GT(farm->xpFoodCount, count);
    const std::vector<XpFood*> pool = Pieces(bot);

    bot.FallXpFoods(-1);
    for (XpFood* piece : pool)
        EXPECT_FALSE(piece->gameObject().activeSelf()) << "a negative amount drops nothing";

    bot.FallXpFoods(15);
    for (std::size_t i = 0; i < pool.size(); ++i) {
        // The first pieces of the pool are used, in order, and the rest stay hidden.
        const bool dropped = static_cast<int>(i) < count;
        EXPECT_EQ(pool[i]->gameObject().activeSelf(), dropped) << i;
        if (!dropped)
            continue;
        // Whole-number division: with six pieces, 15 gives 2 each and the other 3 are lost.
        EXPECT_EQ(pool[i]->xpValue, 15 / count);
        EXPECT_NEAR(pool[i]->transform().position().x, 3.0f, 1e-4f);
        // Checked before any frame has run, so this is the speed the drop gave, and the position
        // above is still the bot's own.
        const float speed = glm::length(pool[i]->rb->velocity());
        EXPECT_GE(speed, 10.0f);
        EXPECT_LT(speed, 35.0f);
    }
    bot.FallXpFoods(count * 7 + 3);  // the remainder is lost
    int active = 0;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        active += pool[i]->gameObject().activeSelf() ? 1 : 0;
        if (static_cast<int>(i) >= count && static_cast<int>(i) < 2 * count) {
            EXPECT_EQ(pool[i]->xpValue, 7) << "the next unused pieces";
        }
    }
    // The first drop stays on the field while the second uses the next pieces, unless the pool
    // runs out before that.
    EXPECT_EQ(active, std::min(2 * count, static_cast<int>(pool.size())));

    // With no unused piece left, pieces on the field are taken back at random.
    for (XpFood* piece : pool)
        piece->gameObject().SetActive(true);
    bot.FallXpFoods(count * 9);
    const auto nines =
        std::count_if(pool.begin(), pool.end(), [](const XpFood* p) { return p->xpValue == 9; });
    // The same piece may be picked more than once, so fewer than `count` pieces can end up with
    // the new value, but at least one does.
    EXPECT_GE(nines, 1);
    EXPECT_LE(nines, count);
}

TEST_F(FoodFieldTest, ADroppedPieceCanBeTakenOnlyAfterItsDelay) {
    Farm();
    gm->StartGame();
    PlayerController& bot = *gm->Roster()[1];
    bot.FallXpFoods(12);
    const std::vector<XpFood*> pool = Pieces(bot);
    XpFood& piece = *pool.front();
    ASSERT_TRUE(piece.gameObject().activeSelf());
    EXPECT_FALSE(piece.thisCollider->enabled());
    // The trigger is still off at 0.85 s and on by 0.95 s, which puts the delay at about 0.9 s.
    StepSeconds(0.85);
    EXPECT_FALSE(piece.thisCollider->enabled());
    StepSeconds(0.1);
    EXPECT_TRUE(piece.thisCollider->enabled());
    // Enabling must also put the collider into the physics world, or nothing could touch the
    // piece.
    EXPECT_TRUE(piece.thisCollider->inWorld());

    // Switched off before its delay: the pending switch-on is dropped with it.
    bot.FallXpFoods(12);
    StepSeconds(0.3);
    piece.gameObject().SetActive(false);
    EXPECT_FALSE(piece.IsInvoking("EnableCollider"));
}

// A piece beyond an edge goes to 2 units inside that edge and keeps its other coordinate; one
// beyond a corner is corrected on both axes. A piece that is inside stays put, even within those 2
// units.
TEST_F(FoodFieldTest, PiecesOutsideTheArenaArePulledBackInside) {
    Farm();
    gm->StartGame();
    const glm::vec2 x = gm->areaRangeX, y = gm->areaRangeY;
    const struct {
        glm::vec2 at, expected;
    } cases[] = {
        {{x.x - 3.0f, 1.0f}, {x.x + 2.0f, 1.0f}},
        {{x.y + 0.5f, -4.0f}, {x.y - 2.0f, -4.0f}},
        {{5.0f, y.x - 1.0f}, {5.0f, y.x + 2.0f}},
        {{-5.0f, y.y + 7.0f}, {-5.0f, y.y - 2.0f}},
        {{x.y + 4.0f, y.y + 4.0f}, {x.y - 2.0f, y.y - 2.0f}},
        {{x.x + 0.5f, y.x + 0.5f}, {x.x + 0.5f, y.x + 0.5f}},  // inside, even close to the edge
    };
    // The pieces are switched on directly instead of dropped, so no starting speed disturbs the
    // positions.
    const std::vector<XpFood*> pool = Pieces(*gm->Roster()[1]);
    ASSERT_GE(pool.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        GameObject& o = pool[i]->gameObject();
        o.transform().SetPosition({cases[i].at, 0.0f});
        o.SetActive(true);
    }
    // Still in place after 0.8 s; by 1.0 s the correction has been made.
    StepSeconds(0.8);
    EXPECT_EQ(pool[0]->transform().position().x, cases[0].at.x) << "not before the delay";
    StepSeconds(0.2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(pool[i]->transform().position().x, cases[i].expected.x, 1e-4f) << i;
        EXPECT_NEAR(pool[i]->transform().position().y, cases[i].expected.y, 1e-4f) << i;
    }
}

TEST_F(FoodFieldTest, LeavingDropsItsShareRoundedHalfToEven) {
    Farm();
    gm->StartGame();
    // One piece per drop shows the whole amount.
    CharacterSettings settings = gm->settings().character;
    settings.fallingXpFoodCount = 1;
    // The drop is 15% of the score with halves rounded to even: 30 gives 4.5, so 4; 10 gives 1.5,
    // so 2; 70 gives 10.5, so 10.
    const struct { int score, dropped; } cases[] = {{30, 4}, {10, 2}, {50, 8}, {70, 10}, {100, 15}, {3, 0}};
    for (const auto& c : cases) {
        // A new character is built for the changed settings to apply. It did not get a pool from
        // the farm, so one piece is made and added by hand.
        PlayerController& p =
            *CharacterTemplates::BuildCharacter(*scene, settings).GetComponent<PlayerController>();
        GameObject& piece = scene->Instantiate(farm->xpFoodTemplate, &farm->gameObject());
        p.myXpFoods.emplace_back(&piece);
        p.SetCurrentScore(c.score);
        // No attacker means the character is leaving, not being killed.
        p.TakingDamage(nullptr, 0);
        // The piece appears even when its share rounds to 0, as it does for a score of 3.
        EXPECT_TRUE(piece.activeSelf()) << c.score;
        EXPECT_EQ(piece.GetComponent<XpFood>()->xpValue, c.dropped) << c.score;
    }
}

TEST_F(FoodFieldTest, ARerollZeroesAndHidesEveryPiece) {
    Farm();
    gm->StartGame();
    PlayerController& bot = *gm->Roster()[1];
    bot.FallXpFoods(60);
    gm->ResetXpFood();
    for (XpFood* piece : Pieces(bot)) {
        EXPECT_FALSE(piece->gameObject().activeSelf());
        EXPECT_EQ(piece->xpValue, 0);
    }
}

TEST_F(FoodFieldTest, AMysteryItemGrantsASkillOrWeather) {
    StartAlone();
    StepSeconds(3.5);
    ClearField();
    ASSERT_FALSE(farm->randomItem.empty());
    PutDown(*farm->randomItem.front().Get());
    EXPECT_FALSE(farm->randomItem.front()->activeSelf());
    EXPECT_EQ(ctx->sounds, (std::vector<std::string>{"GotItem"}));

    PlayerController& h = Human();
    PlaySkillManager& skills = *h.skillManager.Get();
    EffectType weather = EffectType::None;
    int weatherGiven = 0;
    // Both hooks are replaced, so the test decides which weather seems to be on, and granted
    // weather is counted rather than applied.
    h.curWeakPassiveEffect = [&weather] { return weather; };
    h.setWeakPassiveEffect = [&weatherGiven](EffectType e) {
        EXPECT_NE(e, EffectType::Hail);
        EXPECT_NE(e, EffectType::None);
        ++weatherGiven;
    };
    // Shares of weather and of active skills, with no weather on and with weather on.
    const struct {
        EffectType on;
        double weather, active;
    } cases[] = {
        {EffectType::None, 0.2, (1.0 / 5 + 2.0 / 6 + 3.0 / 7) / 10},
        {EffectType::Fog, 0.0, (1.0 / 5 + 2.0 / 6 + 3.0 / 7 + 4.0 / 8 + 5.0 / 9) / 10},
    };
    // The active shares come to about 0.096 without weather and 0.202 with Fog. While weather is
    // on, the fifth of the draws that would have given weather goes to skills instead.
    for (const auto& c : cases) {
        weather = c.on;
        weatherGiven = 0;
        int active = 0, passive = 0;
        // At this size a share of 0.2 has a standard error of about 0.003, well inside the
        // tolerance of 0.01.
        constexpr int kDraws = 20000;
        for (int i = 0; i < kDraws; ++i) {
            if (i % 500 == 499)
                Step(1);  // ended skill timers are swept at a frame, so they do not pile up
            // Both kinds of skill are cleared before each draw, so what is held afterwards comes
            // from that draw alone.
            skills.SetGainActiveSkill(ActiveSkillType::None);
            skills.CloseAllGainPassiveSkill();
            h.SetSkill_Effect();
            active += skills.curActiveSkill != ActiveSkillType::None ? 1 : 0;
            passive += skills.curGainPassiveSkill.empty() ? 0 : 1;
            ASSERT_LE(skills.curGainPassiveSkill.size(), 1u);
        }
        // The three counts add up to the number of draws only if no draw is empty and none grants
        // two things.
        EXPECT_EQ(active + passive + weatherGiven, kDraws);
        EXPECT_NEAR(weatherGiven / static_cast<double>(kDraws), c.weather, 0.01);
        EXPECT_NEAR(active / static_cast<double>(kDraws), c.active, 0.01);
    }
}

TEST_F(FoodFieldTest, ObstaclesSwitchPickUpsOffAndTakenPickUpsFlash) {
    StartAlone();
    // A flash is gone after about 2 s; this wait keeps old ones from being mistaken for the
    // heart's flash.
    StepSeconds(2.1);  // the flashes of the cleared field are gone
    ASSERT_EQ(scene->Find("PickupFlash"), nullptr);
    GameObject& area = scene->CreateObject("obstacle");
    // The box is a trigger 3 units wide around (10, 10), so it spans 8.5 to 11.5 on both axes and
    // covers both spots used below.
    area.SetTag("wall_area");
    area.SetLayer(engine::LayerMask::NameToLayer("Wall"));
    area.transform().SetPosition({10.0f, 10.0f, 0.0f});
    area.AddComponent<engine::BoxCollider2D>(glm::vec2(3.0f, 3.0f)).SetIsTrigger(true);
    Step(1);
    GameObject& pellet = *farm->foods.front().Get();
    PutDown(pellet, {10.5f, 9.5f, 0.0f});
    EXPECT_FALSE(pellet.activeSelf());
    XpFood& piece = *Pieces(Human()).front();
    // Switched on by hand, because a piece that has not waited out its drop delay would not notice
    // the obstacle.
    piece.thisCollider->SetEnabled(true);
    PutDown(piece.gameObject(), {9.5f, 10.5f, 0.0f});
    EXPECT_FALSE(piece.gameObject().activeSelf());

    GameObject& heart = *farm->hearts.front().Get();
    // Put down clear of the human first, to show that the heart stays on until it is moved into
    // contact.
    PutDown(heart, {2.0f, 2.0f, 0.0f});
    ASSERT_TRUE(heart.activeSelf());
    heart.transform().SetPosition(glm::vec3(0.0f));
    Step(3);
    EXPECT_FALSE(heart.activeSelf());
    GameObject* flash = scene->Find("PickupFlash");
    ASSERT_NE(flash, nullptr) << "a taken heart leaves a flash";
    EXPECT_NEAR(flash->transform().position().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(flash->transform().localScale().x, 0.8f);
    StepSeconds(2.1);
    EXPECT_EQ(scene->Find("PickupFlash"), nullptr) << "removed after it played";

    // Switching the whole field off leaves no flashes behind.
    for (auto& ref : farm->hearts)
        ref->SetActive(true);
    // Being switched off together with the field does not count as being taken, so the hearts just
    // switched on must not flash.
    farm->gameObject().SetActive(false);
    EXPECT_EQ(scene->Find("PickupFlash"), nullptr);
}

TEST_F(FoodFieldTest, TheFarmAnswersTheMatchAndFallsSilentOnceItIsGone) {
    Farm();
    MatchServices& services = context().services;
    ASSERT_TRUE(services.foodScores.IsSet());
    // The match reads food scores through this service, and its last score is the final entry of
    // the farm's list.
    EXPECT_EQ(services.foodScores->LastFoodScore(), farm->foodScores.back());
    EXPECT_FALSE(farm->isFoodsSpawned);
    gm->StartGame();
    EXPECT_TRUE(farm->isFoodsSpawned) << "the match start fills the field";
    // The farm is really gone after the next frame, so `farm` must not be used below this point.
    scene->Destroy(farm->gameObject());
    Step(1);
    EXPECT_FALSE(services.foodScores.IsSet());
    // An empty service slot can still be called and answers 0, so callers do not need to check it
    // first.
    EXPECT_EQ(services.foodScores->LastFoodScore(), 0);
    gm->SetCurrentGameState(GameState::Menu);
    gm->StartGame();  // no listener left: nothing to fill, nothing breaks
}

TEST_F(FoodFieldTest, BrokenSceneDataFallsBackToBuiltInValues) {
    FoodSettings s;
    s.foodScores.clear();
    s.food.sprites.clear();
    s.foodCount = 3;
    // Both ends are 0, so any period drawn is 0 and the fallback to 1 s has to step in.
    s.checkFoods.periodMin = s.checkFoods.periodMax = 0;
    engine::LogCapture log;
    Farm(s);
    gm->StartGame();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "food field: the period of CheckFoods is 0 s; using 1 s"));
    // With no scores to choose from, a pellet is worth 0 instead of reading from an empty list.
    for (const auto& ref : farm->foods)
        EXPECT_EQ(ref->GetComponent<Food>()->score, 0);
    EXPECT_EQ(farm->LastFoodScore(), 0);
    // Gives the refill checks time to run on the replaced period with this data.
    StepSeconds(3.0);
}

}  // namespace
