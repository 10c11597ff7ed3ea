// Checks the tables that ship with the game against what the match, the shop and the profile expect
// of them.

#include "support/SceneFixture.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "match/AniAttributesManager.h"
#include "match/GameCfg.h"
#include "match/GameDataPotint.h"
#include "shell/Singleton.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Points the resources at the shipped assets and drops the table singletons, so that each test
// reads the real files afresh. Both are undone afterwards, because singletons and root outlive the
// test and would otherwise carry the shipped tables into other tests.
class ShippedConfigTest : public testsupport::SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(RINGBLADE_TEST_ASSETS);
        // An instance left by an earlier test could still hold tables read under another root.
        Singleton<GameCfg>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
    }
    void TearDown() override {
        Singleton<GameCfg>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
        SceneFixture::TearDown();
        engine::Resources::SetRoot(previousRoot_);
    }
    static GameCfg& Cfg() { return Singleton<GameCfg>::Instance(); }

    // Constructed with the fixture, before SetUp runs, so it also records what is logged while the
    // scene is set up.
    LogCapture log_;
    std::filesystem::path previousRoot_;
};

TEST_F(ShippedConfigTest, RanksClimbFromZeroStarsWithRisingCoinMultipliers) {
    const auto* ranks = Cfg().RankCfg();
    ASSERT_NE(ranks, nullptr);
    ASSERT_EQ(ranks->size(), 8u);
    // The first threshold must be zero, or a player without stars would match no row.
    EXPECT_EQ(ranks->front().AddPerStar, 0);
    std::set<int> ids;
    for (std::size_t i = 0; i < ranks->size(); ++i) {
        const RankCfg& row = (*ranks)[i];
        SCOPED_TRACE(row.RankId);
        // insert reports false for a value already present, which makes a repeated id fail here.
        EXPECT_TRUE(ids.insert(row.RankId).second);
        EXPECT_EQ(row.Rank, static_cast<int>(i) + 1);  // bots show ranks 1..8 and need a row each
        EXPECT_GE(row.MultipleCoinGetAdd, 1.0f);
        EXPECT_LE(row.MultipleCoinGetAdd, 2.0f);
        // Both columns must rise strictly. Two rows with the same star threshold would leave one
        // of the ranks out of reach.
        if (i > 0) {
            EXPECT_GT(row.AddPerStar, (*ranks)[i - 1].AddPerStar);
            EXPECT_GT(row.MultipleCoinGetAdd, (*ranks)[i - 1].MultipleCoinGetAdd);
        }
    }
    // The profile starts at rank id 1, the first row.
    EXPECT_EQ(Cfg().ResolveRankByStars(0)->RankId, 1);
}

TEST_F(ShippedConfigTest, LevelsOneToTenWithRisingExpAndBonuses) {
    const auto* levels = Cfg().LevelCfg();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->size(), 10u);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        // Level n is stored at index n - 1, so level 1 is row 0 and level 10 is row 9.
        const LevelCfg& row = (*levels)[static_cast<std::size_t>(level - 1)];
        EXPECT_EQ(row.Level, level);
        // Compares addresses: the lookup has to return the row inside this table and not just one
        // with equal values.
        EXPECT_EQ(Cfg().GetLevelCfg(level), &row);
        // Level 1 has no row before it to compare with, and it adds nothing to the default size.
        if (level == 1) {
            EXPECT_GT(row.Exp, 0);
            EXPECT_EQ(row.perSizeAdd, 0.0f);
            continue;
        }
        const LevelCfg& previous = (*levels)[static_cast<std::size_t>(level - 2)];
        EXPECT_GT(row.Exp, previous.Exp);
        EXPECT_GT(row.perSizeAdd, previous.perSizeAdd);
        EXPECT_GT(row.perMoveSpeed, previous.perMoveSpeed);
        EXPECT_GT(row.perAtkDistance, previous.perAtkDistance);
    }
    // The last level is never left: no score short of the cap reaches its Exp.
    EXPECT_GE(levels->back().Exp, 999999);
}

TEST_F(ShippedConfigTest, TaskLaddersStartAtTheirFirstIdsAndClimb) {
    const auto* tasks = Cfg().TaskCfg();
    ASSERT_NE(tasks, nullptr);
    std::map<TaskType, std::vector<const TaskModel*>> ladders;
    std::set<int> ids;
    for (const TaskModel& task : *tasks) {
        EXPECT_TRUE(ids.insert(task.TaskId).second) << task.TaskId;
        // Rows are appended in table order and not sorted, so a task listed out of order fails the
        // climbing checks below.
        ladders[task.TaskType].push_back(&task);
    }
    const std::map<TaskType, int> firstIds{
        {TaskType::KillAmount, 1000}, {TaskType::FirstPlaceTimes, 2000}, {TaskType::ViedoTimes, 3000}};
    // Rules out a task type not listed above. It also has to come before the lookups in the loop,
    // because indexing the map with a missing type would add an empty ladder.
    ASSERT_EQ(ladders.size(), firstIds.size());
    for (const auto& [type, firstId] : firstIds) {
        SCOPED_TRACE(firstId);
        const auto& ladder = ladders[type];
        ASSERT_GE(ladder.size(), 5u);
        EXPECT_EQ(ladder.front()->TaskId, firstId);
        for (std::size_t i = 0; i < ladder.size(); ++i) {
            EXPECT_GT(ladder[i]->RewardCoin, 0);
            EXPECT_GT(ladder[i]->KeyCountMax, 0);
            if (i == 0)
                continue;
            // Ids and targets must rise from step to step, while a reward may repeat but not drop.
            EXPECT_GT(ladder[i]->TaskId, ladder[i - 1]->TaskId);
            EXPECT_GT(ladder[i]->KeyCountMax, ladder[i - 1]->KeyCountMax);
            EXPECT_GE(ladder[i]->RewardCoin, ladder[i - 1]->RewardCoin);
        }
    }
}

TEST_F(ShippedConfigTest, TenBotRowsFromClumsyToSharp) {
    AniAttributesManager& bots = Singleton<AniAttributesManager>::Instance();
    ASSERT_NE(bots.m_cfg(), nullptr);
    ASSERT_EQ(bots.m_cfg()->AniAttributes.size(), 10u);
    // Shares ownership of the row, so the previous one stays valid while the next is fetched.
    std::shared_ptr<const AniAttributes> previous;
    for (int diff = 0; diff < 10; ++diff) {
        SCOPED_TRACE(diff);
        const auto row = bots.GetAtbByDiffIdx(diff);
        // Timers drawn within +-0.03 and delays within +-0.2 must stay positive.
        EXPECT_GT(row->CheckClosestObjectIntervals - 0.03f, 0.05f);
        // Both intervals therefore have to exceed 0.08: at 0.09 the shortest draw is 0.06, still
        // above the 0.05 asked for.
        EXPECT_GT(row->CheckFollowGOIntervals - 0.03f, 0.05f);
        // A middle value of 0.2 is just enough, as the shortest delay is then zero.
        EXPECT_GE(row->FireDelayTimeMiddle - 0.2f, 0.0f);
        EXPECT_GE(row->AttackDesire, 0.0f);
        EXPECT_LE(row->AttackDesire, 1.0f);
        EXPECT_GE(row->FireOffsetAngle, 0.0f);
        // Difficulty 0 has nothing to be compared with. From there each row must look around more
        // often, see farther, fire sooner and straighter, and be keener to attack; two equal
        // neighbours in one column fail.
        if (previous) {
            EXPECT_LT(row->CheckClosestObjectIntervals, previous->CheckClosestObjectIntervals);
            EXPECT_LT(row->CheckFollowGOIntervals, previous->CheckFollowGOIntervals);
            EXPECT_GT(row->CheckPlayerRadius, previous->CheckPlayerRadius);
            EXPECT_GT(row->CheckFoodRadius, previous->CheckFoodRadius);
            EXPECT_GT(row->CheckKnifeRadius, previous->CheckKnifeRadius);
            EXPECT_LT(row->FireDelayTimeMiddle, previous->FireDelayTimeMiddle);
            EXPECT_LT(row->FireOffsetAngle, previous->FireOffsetAngle);
            EXPECT_GT(row->AttackDesire, previous->AttackDesire);
        }
        previous = row;
    }
}

// Works for skin and weapon rows alike, as both have a rarity, a sprite and the two prices.
// startsOwned marks the item that a new profile already has, which must be free.
template <class Row>
void ExpectSellable(const Row& row, bool startsOwned) {
    EXPECT_GE(row.Rarity, 1);
    EXPECT_LE(row.Rarity, 5);
    EXPECT_FALSE(row.sprite.empty());
    EXPECT_GE(row.CoinPrice, 0);
    EXPECT_GE(row.DiamondPrice, 0);
    if (startsOwned) {
        // Neither price is negative, so a sum of zero means that both are zero.
        EXPECT_EQ(row.CoinPrice + row.DiamondPrice, 0);
    } else {
        EXPECT_GT(row.CoinPrice + row.DiamondPrice, 0);  // else the shop has no button to show
    }
}

TEST_F(ShippedConfigTest, ASkinRowForEachSkinAndAWeaponRowForEachKind) {
    // The component belongs to the scene, which outlives this reference and the row pointers taken
    // from it.
    GameDataPotint& data = scene->CreateObject("GameData").AddComponent<GameDataPotint>();
    for (int type = 1; type <= 5; ++type) {
        SCOPED_TRACE(type);
        const SkinCfg* skin = data.FindSkinCfg(static_cast<SKINTYPE>(type));
        ASSERT_NE(skin, nullptr);
        EXPECT_FALSE(skin->Name.empty());
        // Ratings are on a scale of 1 to 5, the same as rarity.
        for (const int rating : {skin->MoveSpeed, skin->LifeCap}) {
            EXPECT_GE(rating, 1);
            EXPECT_LE(rating, 5);
        }
        ExpectSellable(*skin, type == 1);  // a fresh profile owns skin 1
    }
    // Listed by hand, because the enum also has values such as Max and Other that stand for no
    // item and must find no row.
    const WEAPONTYPE kinds[] = {WEAPONTYPE::Shit,     WEAPONTYPE::Circle,   WEAPONTYPE::Bomb,
                                WEAPONTYPE::Windmill, WEAPONTYPE::LavaBall, WEAPONTYPE::Hammer};
    for (const WEAPONTYPE kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        const WeaponCfg* weapon = data.FindWeaponCfg(kind);
        ASSERT_NE(weapon, nullptr);
        for (const int rating : {weapon->AtkDistance, weapon->FlySpeed, weapon->AtkRange}) {
            EXPECT_GE(rating, 1);
            EXPECT_LE(rating, 5);
        }
        ExpectSellable(*weapon, kind == WEAPONTYPE::Shit);  // and weapon 0
    }
    EXPECT_EQ(data.FindWeaponCfg(WEAPONTYPE::Max), nullptr);
    EXPECT_EQ(data.FindWeaponCfg(WEAPONTYPE::Other), nullptr);
}

TEST_F(ShippedConfigTest, NothingIsLoggedWhileReadingTheShippedTables) {
    // The returned tables are not needed; each call is made so that its table gets read and has
    // the chance to log.
    Cfg().RankCfg();
    Cfg().LevelCfg();
    Cfg().TaskCfg();
    // Index 9 is the last of the ten rows, so a table that is too short would show up here.
    Singleton<AniAttributesManager>::Instance().GetAtbByDiffIdx(9);
    scene->CreateObject("GameData").AddComponent<GameDataPotint>();
    // The text after << is evaluated only when the check fails, and then there is at least one
    // record, so front() is not called on an empty list.
    EXPECT_TRUE(log_.Records().empty()) << log_.Records().front().message;
}

}  // namespace
