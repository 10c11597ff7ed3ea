// The task ladders over the real settings store: the dot follows the ladders' state and is raised
// only on a change, claims pay once per task, and the shipped table starts every ladder.

#include "ProgressionFixture.h"
#include "profile/LocalData.h"

#include "match/GameCfg.h"

#include <vector>

namespace {

using progressiontest::ProgressionFixture;

// In each row the fourth number is the target and the last one the payout: task 1000 is reached at
// 10 kills and pays 100. The kill ladder has two tasks so that a claim can move on to a successor.
// The last row casts 7 to a type none of the three ladders here uses, to see it dropped on
// loading.
std::vector<TaskModel> SmallTable() {
    return {
        {1000, TaskType::KillAmount, 0, 10, 100},     {1001, TaskType::KillAmount, 10, 20, 150},
        {2000, TaskType::FirstPlaceTimes, 0, 1, 200}, {3000, TaskType::ViedoTimes, 0, 3, 50},
        {9000, static_cast<TaskType>(7), 0, 1, 999},
    };
}

class TaskManagerTest : public ProgressionFixture {
  protected:
    // The subscription comes last, so `dots` holds just the changes a test causes itself and
    // nothing raised while the table was loading.
    void SetUp() override {
        ProgressionFixture::SetUp();
        tasks().LoadCfg(SmallTable());
        tasks().ActOnTaskRedStateChange.Subscribe([this](bool on) { dots.push_back(on); });
    }
    // Asks for the singleton on each call instead of keeping a reference, because `NewRun` and
    // `ResetForTests` can put another instance in its place.
    static TaskManager& tasks() { return TaskManager::Instance(); }
    std::vector<bool> dots;
};

TEST_F(TaskManagerTest, AFreshRecordIsStoredAtOnceAndSurvivesARun) {
    EXPECT_EQ(tasks().Data().KillAmount.curTaskId, 1000);
    EXPECT_EQ(tasks().Data().FirstPlaceTimes.curTaskId, 2000);
    EXPECT_EQ(tasks().Data().ViedoTimes.curTaskId, 3000);
    // Checked before any progress is set, so it is the creation of the record that must have
    // stored it.
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(Zanth::Helper::LocalData::GetLocalDataKey(TaskManager::locKey)));
    // The two counts differ, so a mix-up between the ladders on the way through the store would
    // show.
    tasks().SetTaskDataProgress(4, 1);
    NewRun();
    EXPECT_EQ(TaskManager::Instance().Data().KillAmount.curKeyCountProgress, 4);
    EXPECT_EQ(TaskManager::Instance().Data().FirstPlaceTimes.curKeyCountProgress, 1);
}

TEST_F(TaskManagerTest, RowsOfAnUnknownLadderAreDroppedAndOrderIsKept) {
    EXPECT_EQ(tasks().GetTaskCfg(TaskType::KillAmount).size(), 2u);
    EXPECT_EQ(tasks().GetTaskCfg(TaskType::KillAmount)[1].TaskId, 1001);
    EXPECT_EQ(tasks().GetTaskCfg(TaskType::ViedoTimes).size(), 1u);
}

// The kill count goes 5, 10, 13 against a target of 10, so the dot comes on at the second step.
// The last step reaches the first-place task, 1/1, while the dot is already on.
TEST_F(TaskManagerTest, TheDotIsRaisedOnlyWhenItsStateChanges) {
    struct Step {
        int kills, firsts, videos;
        bool dot;
    };
    // Kills short of the target, then reached, then more: one raise; videos reach alone later.
    const std::vector<Step> steps = {{5, 0, 0, false}, {5, 0, 0, true}, {3, 0, 0, true}, {0, 1, 0, true}};
    for (const Step& s : steps) {
        tasks().SetTaskDataProgress(s.kills, s.firsts, s.videos);
        EXPECT_EQ(tasks().isRedNeedSet, s.dot);
    }
    // One entry for four updates: the first step leaves the dot off and raises nothing, and the
    // last two find it on already.
    EXPECT_EQ(dots, (std::vector<bool>{true}));
}

TEST_F(TaskManagerTest, AClaimWhoseSuccessorIsAlsoReachedKeepsTheDotOn) {
    // A claim does not use up the count, so the same 25 is measured against the next task's target
    // of 20 as soon as the first is paid.
    tasks().SetTaskDataProgress(25);  // past both kill tasks: 25/10 then 25/20
    const int before = Coins();
    EXPECT_EQ(tasks().Claim(TaskType::KillAmount), 100);
    EXPECT_EQ(tasks().Data().KillAmount.curTaskId, 1001);
    EXPECT_TRUE(tasks().IsClaimable(TaskType::KillAmount));
    EXPECT_TRUE(tasks().isRedNeedSet);
    EXPECT_EQ(tasks().Claim(TaskType::KillAmount), 150);
    // An id of 0 marks a finished ladder; the count stays in the record beside it.
    EXPECT_EQ(tasks().Data().KillAmount.curTaskId, 0);
    EXPECT_EQ(tasks().Data().KillAmount.curKeyCountProgress, 25);  // counts never fall
    EXPECT_EQ(Coins(), before + 250);
    EXPECT_FALSE(tasks().isRedNeedSet);
    // The first claim left the dot on and must not raise; a second `true` here would mean
    // listeners are told about a state they already know.
    EXPECT_EQ(dots, (std::vector<bool>{true, false}));
}

TEST_F(TaskManagerTest, ASecondClaimBeforeTheLineRefreshesPaysNothing) {
    tasks().SetTaskDataProgress(0, 1);
    const int before = Coins();
    EXPECT_EQ(tasks().Claim(TaskType::FirstPlaceTimes), 200);
    // The first claim moved the ladder past its last task, so there is no current row left to pay.
    // The empty optional tells a refused claim from one that paid.
    EXPECT_EQ(tasks().Claim(TaskType::FirstPlaceTimes), std::nullopt);  // ladder finished
    EXPECT_EQ(tasks().Claim(TaskType::KillAmount), std::nullopt);       // 0/10
    EXPECT_EQ(Coins(), before + 200);
}

TEST_F(TaskManagerTest, WithEveryLadderFinishedTheDotGoesOffAndStaysOff) {
    tasks().SetTaskDataProgress(30, 1, 3);
    // Runs until a claim is refused. With 30 kills both tasks pay, 10 and then 20, and the third
    // call ends the loop.
    while (tasks().Claim(TaskType::KillAmount)) {
    }
    tasks().Claim(TaskType::FirstPlaceTimes);
    tasks().Claim(TaskType::ViedoTimes);
    EXPECT_FALSE(tasks().isRedNeedSet);
    // Counts far above every target: a finished ladder has no current task to measure them
    // against, so the dot must stay off.
    tasks().SetTaskDataProgress(100, 10, 10);
    EXPECT_FALSE(tasks().isRedNeedSet);
    EXPECT_EQ(dots, (std::vector<bool>{true, false}));
}

TEST_F(TaskManagerTest, AStoredIdWithoutARowIsNeitherClaimableNorACrash) {
    TaskData data;
    // No row has the id 1500, while 99 is above both kill targets. The missing row is therefore
    // the one thing that can stop the claim.
    data.KillAmount = {1500, 99};
    tasks().SetData(data);
    tasks().CheckTaskRedPoint();
    EXPECT_EQ(tasks().GetCurTaskCfg(TaskType::KillAmount, 1500), nullptr);
    EXPECT_FALSE(tasks().IsClaimable(TaskType::KillAmount));
    EXPECT_EQ(tasks().Claim(TaskType::KillAmount), std::nullopt);
    EXPECT_FALSE(tasks().isRedNeedSet);
}

TEST_F(TaskManagerTest, TheShippedTableStartsEveryLadderWithRisingTargets) {
    // Drops the instance that `SetUp` filled with the small table. The reference below is taken
    // after this, so it names the new instance.
    TaskManager::ResetForTests();
    TaskManager& shipped = TaskManager::Instance();
    for (auto [type, first] :
         {std::pair{TaskType::KillAmount, 1000}, std::pair{TaskType::FirstPlaceTimes, 2000},
          std::pair{TaskType::ViedoTimes, 3000}}) {
        const auto& rows = shipped.GetTaskCfg(type);
        ASSERT_FALSE(rows.empty());
        // The first row must carry the id a new record starts with, or that record would point at
        // no row.
        EXPECT_EQ(rows.front().TaskId, first);
        for (std::size_t i = 1; i < rows.size(); ++i) {
            EXPECT_GT(rows[i].TaskId, rows[i - 1].TaskId);
            // Targets have to rise strictly because counts carry over: with an equal or lower
            // target the next task would be claimable the moment the one before it is paid.
            EXPECT_GT(rows[i].KeyCountMax, rows[i - 1].KeyCountMax);
        }
    }
}

}  // namespace
