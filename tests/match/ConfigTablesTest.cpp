/*
 * Checks how the level, rank, task and bot tables are read from JSON and looked up, and what
 * callers get when a table is missing or broken. Tests write JSON under a temporary resource root,
 * then ask the two config singletons, which load a table on its first use. Resetting the
 * singletons is what makes a new root count, because a table that has loaded stays cached. Most
 * tests also capture the log, since a failed read shows up as an empty result plus an error line.
 */
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "match/AniAttributesManager.h"
#include "match/GameCfg.h"
#include "shell/Singleton.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::LogCapture;
using engine::LogLevel;

class ConfigTablesTest : public ::testing::Test {
  protected:
    // The old root is saved before it is replaced, and both singletons are reset so that no table
    // cached by an earlier test answers for this one.
    void SetUp() override {
        previousRoot_ = engine::Resources::Root();
        engine::Resources::SetRoot(assets_.Path());
        Singleton<GameCfg>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
    }
    // The resource root is shared by the whole process, so it is put back; the resets keep this
    // test's tables from reaching later tests.
    void TearDown() override {
        Singleton<GameCfg>::ResetForTests();
        Singleton<AniAttributesManager>::ResetForTests();
        engine::Resources::SetRoot(previousRoot_);
    }
    // Takes the bare table name: "RankCfg" lands in Resources/Cfg/RankCfg.json, which the loader
    // names "Cfg/RankCfg" in its log lines.
    void WriteCfg(const std::string& name, const std::string& text) const {
        assets_.Write("Resources/Cfg/" + name + ".json", text);
    }
    // Both helpers fetch the instance on each call, so a test that resets a singleton midway does
    // not keep hold of the old one.
    static GameCfg& Cfg() { return Singleton<GameCfg>::Instance(); }
    static AniAttributesManager& Bots() { return Singleton<AniAttributesManager>::Instance(); }

    testsupport::TempFolder assets_;
    std::filesystem::path previousRoot_;
};

TEST_F(ConfigTablesTest, UnreadableTablesReadAsAbsentWithTheirLogLine) {
    // A text of nullopt means no file is written at all, while "" writes an empty file; the two
    // give different log lines.
    const struct {
        const char* what;
        std::optional<std::string> text;
        const char* line;
    } cases[] = {
        {"missing", std::nullopt, "Cfg/RankCfg is null"},
        {"empty", "", "Cfg/RankCfg Json error"},
        {"blank", "  \n", "Cfg/RankCfg Json error"},
        {"null", "null", "Cfg/RankCfg Json error"},
        {"cut short", R"([{"RankId":1,)", "Cfg/RankCfg Json error"},
        {"object, not a list", R"({"RankId":1})", "Cfg/RankCfg Json error"},
        {"member of the wrong kind", R"([{"RankId":"one"}])", "Cfg/RankCfg Json error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so a file from the previous case cannot stand in for a
        // missing one. TearDown still restores the original root.
        testsupport::TempFolder folder;
        engine::Resources::SetRoot(folder.Path());
        if (c.text)
            folder.Write("Resources/Cfg/RankCfg.json", *c.text);
        Singleton<GameCfg>::ResetForTests();
        LogCapture log;
        EXPECT_EQ(Cfg().RankCfg(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
        // One read gives one error line, so a broken table is not reported twice.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

TEST_F(ConfigTablesTest, EachTableReadsFromItsOwnPath) {
    WriteCfg("RankCfg", R"([{"RankId":7,"Rank":2,"MultipleCoinGetAdd":1.5,"AddPerStar":0}])");
    WriteCfg("LevelCfg",
             R"([{"Level":1,"Exp":20,"perSizeAdd":0.1,"perMoveSpeed":0.2,"perAtkDistance":0.3}])");
    WriteCfg("TaskCfg", R"([{"TaskId":2000,"TaskType":1,"KeyCountMin":0,"KeyCountMax":3,"RewardCoin":50}])");
    LogCapture log;
    ASSERT_NE(Cfg().RankCfg(), nullptr);
    ASSERT_NE(Cfg().LevelCfg(), nullptr);
    ASSERT_NE(Cfg().TaskCfg(), nullptr);
    EXPECT_EQ(Cfg().RankCfg()->at(0).RankId, 7);
    EXPECT_FLOAT_EQ(Cfg().RankCfg()->at(0).MultipleCoinGetAdd, 1.5f);
    EXPECT_FLOAT_EQ(Cfg().LevelCfg()->at(0).perAtkDistance, 0.3f);
    const TaskModel& task = Cfg().TaskCfg()->at(0);
    // The file holds the plain number 1, which must come out as this enumerator; renumbering the
    // enum would change the meaning of existing tables.
    EXPECT_EQ(task.TaskType, TaskType::FirstPlaceTimes);
    EXPECT_EQ(task.KeyCountMax, 3);
    EXPECT_EQ(task.RewardCoin, 50);
    // A successful read logs nothing at any level.
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ConfigTablesTest, ATableIsReadOnceAndAFailedReadIsTriedAgain) {
    {
        LogCapture log;
        EXPECT_EQ(Cfg().LevelCfg(), nullptr);
        EXPECT_EQ(Cfg().LevelCfg(), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 2);  // no cached failure: every read looks again
    }
    WriteCfg("LevelCfg", R"([{"Level":1,"Exp":20}])");
    const auto* first = Cfg().LevelCfg();
    ASSERT_NE(first, nullptr);
    // Later edits to the file are not picked up: the table stays as first read.
    WriteCfg("LevelCfg", R"([{"Level":1,"Exp":99},{"Level":2,"Exp":100}])");
    // Comparing pointers shows that the same table object is returned, not an equal copy read
    // again.
    EXPECT_EQ(Cfg().LevelCfg(), first);
    EXPECT_EQ(first->size(), 1u);
    EXPECT_EQ(first->at(0).Exp, 20);
}

// A level's Exp is the score at which it ends, and its start is the end of the level before: level
// 2 starts at 20, the Exp of level 1. Level 4 has no row, yet it starts at 100 because level 3 has
// one. Lookups that find no row give null or 0.
TEST_F(ConfigTablesTest, LevelLookups) {
    WriteCfg("LevelCfg", R"([{"Level":1,"Exp":20},{"Level":2,"Exp":50},{"Level":3,"Exp":100},
                             {"Level":3,"Exp":555}])");
    ASSERT_NE(Cfg().GetLevelCfg(2), nullptr);
    EXPECT_EQ(Cfg().GetLevelCfg(2)->Exp, 50);
    EXPECT_EQ(Cfg().GetLevelExitScore(3), 100);  // the first row of a level wins
    EXPECT_EQ(Cfg().GetLevelStartScore(1), 0);
    EXPECT_EQ(Cfg().GetLevelStartScore(2), 20);
    EXPECT_EQ(Cfg().GetLevelStartScore(4), 100);
    EXPECT_EQ(Cfg().GetLevelCfg(4), nullptr);
    EXPECT_EQ(Cfg().GetLevelExitScore(4), 0);
}

TEST_F(ConfigTablesTest, RankLookups) {
    WriteCfg("RankCfg", R"([{"RankId":1,"Rank":1,"MultipleCoinGetAdd":1.0,"AddPerStar":0},
                            {"RankId":2,"Rank":2,"MultipleCoinGetAdd":1.25,"AddPerStar":5},
                            {"RankId":3,"Rank":3,"MultipleCoinGetAdd":1.5,"AddPerStar":15}])");
    // Exact comparison works here because 1.25 has an exact float value.
    EXPECT_EQ(Cfg().GetCoinMultiplier(2), 1.25f);
    EXPECT_EQ(Cfg().GetCoinMultiplier(9), std::nullopt);
    // AddPerStar is the total number of stars a row needs, not a step on top of the row before: 15
    // stars already give rank 3, where adding 5 and 15 would ask for 20.
    const struct {
        int stars;
        int rankId;
    } cases[] = {{0, 1}, {4, 1}, {5, 2}, {14, 2}, {15, 3}, {1000, 3}};
    for (const auto& c : cases) {
        const RankCfg* row = Cfg().ResolveRankByStars(c.stars);
        ASSERT_NE(row, nullptr) << c.stars;
        EXPECT_EQ(row->RankId, c.rankId) << c.stars;
    }
}

// Rows must be sorted by rising AddPerStar, because the walk does not look past the first row that
// asks for too much. With 7 stars it accepts the row needing 0, stops at the one needing 10 and
// does not reach the one needing 5.
TEST_F(ConfigTablesTest, StarWalkStopsAtTheFirstRowOutOfReach) {
    // The rows are filled by position, with AddPerStar last, so a member added to or moved within
    // RankCfg shifts these values.
    const std::vector<RankCfg> unordered{
        {1, 1, 0, 0, 1.0f, 0}, {2, 2, 0, 0, 1.0f, 10}, {3, 3, 0, 0, 1.0f, 5}};
    EXPECT_EQ(GameCfg::FindRankByStars(unordered, 7)->RankId, 1);
    // Without a row that starts at 0 there may be no rank at all: 2 stars do not reach the 3 that
    // the first row asks for.
    const std::vector<RankCfg> noFloor{{1, 1, 0, 0, 1.0f, 3}};
    EXPECT_EQ(GameCfg::FindRankByStars(noFloor, 2), nullptr);
    EXPECT_EQ(GameCfg::FindRankByStars({}, 2), nullptr);
}

// A missing table gives the same answers as an unknown key, so callers need only one check.
TEST_F(ConfigTablesTest, LookupsWithoutATableFindNothing) {
    LogCapture log;
    EXPECT_EQ(Cfg().GetLevelCfg(1), nullptr);
    EXPECT_EQ(Cfg().GetLevelStartScore(3), 0);
    EXPECT_EQ(Cfg().GetCoinMultiplier(1), std::nullopt);
    EXPECT_EQ(Cfg().ResolveRankByStars(10), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cfg/LevelCfg is null"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cfg/RankCfg is null"));
}

// The position in the list is the difficulty index. Both rows leave members out on purpose, so the
// defaults can be seen.
constexpr const char* kTwoBots = R"({"AniAttributes":[
    {"CheckClosestObjectIntervals":0.5,"FireDelayTimeMiddle":0.9,"AttackDesire":0.1},
    {"CheckClosestObjectIntervals":0.2,"FireOffsetAngle":1.0}]})";

TEST_F(ConfigTablesTest, BotRowsAreSharedAndMissingMembersKeepTheirDefaults) {
    WriteCfg("AniAttributes", kTwoBots);
    LogCapture log;
    const auto easy = Bots().GetAtbByDiffIdx(0);
    EXPECT_EQ(Bots().GetAtbByDiffIdx(0), easy);
    EXPECT_FLOAT_EQ(easy->FireDelayTimeMiddle, 0.9f);
    EXPECT_FLOAT_EQ(easy->AttackDesire, 0.1f);
    // The first row does not set this member, so 15 is the built-in default.
    EXPECT_FLOAT_EQ(easy->CheckPlayerRadius, 15.0f);
    EXPECT_FLOAT_EQ(Bots().GetAtbByDiffIdx(1)->FireOffsetAngle, 1.0f);
    EXPECT_TRUE(log.Records().empty());
}

TEST_F(ConfigTablesTest, BotDifficultyBeyondTheRowsGetsAFreshDefaultEachTime) {
    WriteCfg("AniAttributes", kTwoBots);
    LogCapture log;
    const auto first = Bots().GetAtbByDiffIdx(2);
    const auto second = Bots().GetAtbByDiffIdx(9);
    // Defaults are separate objects, unlike table rows, which are shared between callers.
    EXPECT_NE(first, second);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"get A cfg default", "get A cfg default"}));
    for (const auto& set : {first, second}) {
        EXPECT_FLOAT_EQ(set->CheckClosestObjectIntervals, 0.26f);
        EXPECT_FLOAT_EQ(set->CheckFollowGOIntervals, 0.21f);
        EXPECT_FLOAT_EQ(set->CheckPlayerRadius, 15.0f);
        EXPECT_FLOAT_EQ(set->CheckFoodRadius, 20.0f);
        EXPECT_FLOAT_EQ(set->CheckKnifeRadius, 9.0f);
        EXPECT_FLOAT_EQ(set->FireDelayTimeMiddle, 0.4f);
        EXPECT_FLOAT_EQ(set->FireOffsetAngle, 3.0f);
        EXPECT_FLOAT_EQ(set->AttackDesire, 0.5f);
    }
    // A negative index is a caller's mistake; it must not read outside the table.
    EXPECT_FLOAT_EQ(Bots().GetAtbByDiffIdx(-1)->AttackDesire, 0.5f);
}

TEST_F(ConfigTablesTest, BrokenBotTablesFallBackToDefaultsAndAreTriedAgain) {
    const struct {
        const char* what;
        std::optional<std::string> text;
        const char* line;
    } cases[] = {
        {"missing", std::nullopt, "A cfg is null [no asset] - fatal!!!"},
        {"empty", "", "A cfg is null - fatal!!!"},
        {"null", "null", "A cfg is null - fatal!!!"},
        {"a list", "[]", "A cfg is null - fatal!!!"},
        {"rows of the wrong kind", R"({"AniAttributes":[1,2]})", "A cfg is null - fatal!!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder folder;
        engine::Resources::SetRoot(folder.Path());
        if (c.text)
            folder.Write("Resources/Cfg/AniAttributes.json", *c.text);
        Singleton<AniAttributesManager>::ResetForTests();
        LogCapture log;
        EXPECT_EQ(Bots().m_cfg(), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
        // Clearing the log proves that the line found below comes from a second attempt to load,
        // not from the first.
        log.Clear();
        EXPECT_FLOAT_EQ(Bots().GetAtbByDiffIdx(0)->FireOffsetAngle, 3.0f);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));  // tried again
        EXPECT_TRUE(log.Contains(LogLevel::Error, "get A cfg default"));

        // The file is repaired without resetting the singleton, so the next lookup must load it by
        // itself.
        folder.Write("Resources/Cfg/AniAttributes.json", kTwoBots);
        EXPECT_FLOAT_EQ(Bots().GetAtbByDiffIdx(1)->FireOffsetAngle, 1.0f);
    }
}

// A null row keeps its place in the list: index 0 gets the defaults and index 1 still finds the
// row with 0.9.
TEST_F(ConfigTablesTest, ANullBotRowReadsAsMissing) {
    WriteCfg("AniAttributes", R"({"AniAttributes":[null,{"AttackDesire":0.9}]})");
    LogCapture log;
    EXPECT_FLOAT_EQ(Bots().GetAtbByDiffIdx(0)->AttackDesire, 0.5f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "get A cfg default"));
    EXPECT_FLOAT_EQ(Bots().GetAtbByDiffIdx(1)->AttackDesire, 0.9f);
}

}  // namespace
