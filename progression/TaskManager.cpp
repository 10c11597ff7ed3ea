/*
 * Keeps one stored progress record and a task table split by ladder, both loaded on first use.
 * Progress and claims change the record through Mutable and Line, save it, and then or just before
 * re-evaluate the red dot, which raises its event on a change. A task is judged in one place,
 * Reached, which both the claim and the dot rely on.
 */
#include "progression/TaskManager.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "match/GameCfg.h"
#include "profile/LocalData.h"
#include "profile/UserData.h"

using Zanth::Helper::LocalData;

const TaskData& TaskManager::Data() {
    return Mutable();
}

void TaskManager::SetData(const TaskData& data) {
    _data = data;
    Store();
}

// The single way to the record: the first call loads it, and later calls return the same object.
// On a first run the starting values are written back at once, so the key exists from then on.
TaskData& TaskManager::Mutable() {
    if (!_data) {
        const bool stored = engine::PlayerPrefs::HasKey(LocalData::GetLocalDataKey(locKey));
        _data = LocalData::GetData<TaskData>(locKey, false, TaskData{});
        if (!stored)
            Store();
    }
    return *_data;
}

void TaskManager::Store() {
    if (_data && !LocalData::SaveData(locKey, *_data, false))
        engine::Log::Error("task progress could not be stored");
}

void TaskManager::LoadCfg() {
    // The flag is set by the overload, not here. A missing table therefore leaves it false and the
    // next call tries again, while rows supplied by hand are not overwritten by the shipped table.
    if (cfgLoaded_)
        return;
    if (const std::vector<TaskModel>* rows = Singleton<GameCfg>::Instance().TaskCfg())
        LoadCfg(*rows);
}

void TaskManager::LoadCfg(const std::vector<TaskModel>& rows) {
    cfgLoaded_ = true;
    _killAmountLine.clear();
    _firstPlacLine.clear();
    _vedioLine.clear();
    for (const TaskModel& row : rows) {
        switch (row.TaskType) {
            case TaskType::KillAmount:
                _killAmountLine.push_back(row);
                break;
            case TaskType::FirstPlaceTimes:
                _firstPlacLine.push_back(row);
                break;
            case TaskType::ViedoTimes:
                _vedioLine.push_back(row);
                break;
            default:
                break;
        }
    }
}

const std::vector<TaskModel>& TaskManager::GetTaskCfg(TaskType taskType) {
    LoadCfg();
    switch (taskType) {
        case TaskType::FirstPlaceTimes:
            return _firstPlacLine;
        case TaskType::ViedoTimes:
            return _vedioLine;
        // Any type other than the two above gets the kill ladder; Line falls back the same way, so
        // the rows and the progress stay paired.
        default:
            return _killAmountLine;
    }
}

const TaskModel* TaskManager::GetCurTaskCfg(TaskType taskType, int curId) {
    // The returned pointer leads into the ladder's vector and is valid until LoadCfg replaces the
    // rows.
    for (const TaskModel& row : GetTaskCfg(taskType))
        if (row.TaskId == curId)
            return &row;
    return nullptr;
}

const TasKLine& TaskManager::GetTaskCurData(TaskType taskType) {
    return Line(taskType);
}

TasKLine& TaskManager::Line(TaskType taskType) {
    TaskData& data = Mutable();
    switch (taskType) {
        case TaskType::FirstPlaceTimes:
            return data.FirstPlaceTimes;
        case TaskType::ViedoTimes:
            return data.ViedoTimes;
        default:
            return data.KillAmount;
    }
}

void TaskManager::SetTaskDataProgress(int addKillCount) {
    Mutable().KillAmount.curKeyCountProgress += addKillCount;
    CheckTaskRedPoint();
    Store();
}

// The overloads chain down to the one-argument form, which alone checks the dot and saves. All
// counts are thus added before a single check and a single write.
void TaskManager::SetTaskDataProgress(int addKillCount, int addFirstPlaceCount) {
    Mutable().FirstPlaceTimes.curKeyCountProgress += addFirstPlaceCount;
    SetTaskDataProgress(addKillCount);
}

void TaskManager::SetTaskDataProgress(int addKillCount, int addFirstPlaceCount, int addViodeCount) {
    Mutable().ViedoTimes.curKeyCountProgress += addViodeCount;
    SetTaskDataProgress(addKillCount, addFirstPlaceCount);
}

void TaskManager::SetTaskDataNextId(TaskType taskType, int nextId) {
    Line(taskType).curTaskId = nextId;
    Store();
    CheckTaskRedPoint();
}

int TaskManager::NextTaskId(TaskType taskType, int claimedId) {
    // Takes the first larger id in table order, so the rows must ascend by id. With rows 1000,
    // 1001 and 1002, claiming 1000 gives 1001 and claiming 1002 gives 0.
    for (const TaskModel& row : GetTaskCfg(taskType))
        if (row.TaskId > claimedId)
            return row.TaskId;
    return 0;
}

// A current id without a table row counts as finished: nothing can be reached or paid for it.
bool TaskManager::Reached(TaskType taskType) {
    const TasKLine& line = Line(taskType);
    if (line.curTaskId == 0)
        return false;
    const TaskModel* row = GetCurTaskCfg(taskType, line.curTaskId);
    // Counts are not reset between tasks. With targets of 5 and 10, a count of 12 reaches both,
    // and two calls to Claim pay them one after the other.
    return row && line.curKeyCountProgress >= row->KeyCountMax;
}

bool TaskManager::IsClaimable(TaskType taskType) {
    return Reached(taskType);
}

std::optional<int> TaskManager::Claim(TaskType taskType) {
    if (!Reached(taskType))
        return std::nullopt;
    // Reached has just found this row, so the pointer is not null. The row is copied because its
    // values are still needed after the ladder advances and the dot's listeners have run.
    const TaskModel row = *GetCurTaskCfg(taskType, Line(taskType).curTaskId);
    Zanth::UserData::Instance().AddCoins(row.RewardCoin, true, false);
    SetTaskDataNextId(taskType, NextTaskId(taskType, row.TaskId));
    return row.RewardCoin;
}

void TaskManager::CheckTaskRedPoint() {
    bool state = false;
    // Either of these ladders lights the dot by itself; the video ladder is consulted only when
    // neither has a claim waiting.
    if (Reached(TaskType::KillAmount) || Reached(TaskType::FirstPlaceTimes)) {
        if (isRedNeedSet)
            return;
        state = true;
    } else if (Line(TaskType::ViedoTimes).curTaskId != 0) {
        state = Reached(TaskType::ViedoTimes);
        if (state == isRedNeedSet)
            return;
    } else if (isRedNeedSet) {
        // The video ladder is finished and nothing else waits, so a lit dot goes out.
        state = false;
    } else {
        return;
    }
    // Set before the event, so a listener that reads the field sees the new state.
    isRedNeedSet = state;
    ActOnTaskRedStateChange.Raise(state);
}
