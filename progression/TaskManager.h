#pragma once
// TaskManager: the progress of the kill, first-place and video ladders and whether a claim waits
// (the task button's red dot). The record is written after every change of counts or current task.
// A claim pays only the ladder's current task, so a second press before the line refreshes pays
// nothing.

#include "engine/core/Event.h"
#include "match/TaskModel.h"
#include "progression/TaskData.h"
#include "shell/Singleton.h"

#include <optional>
#include <string_view>
#include <vector>

class TaskManager : public Singleton<TaskManager> {
  public:
    static constexpr std::string_view locKey = "Task Data";

    /// Raised with the new dot state, only when it changes.
    engine::Event<bool> ActOnTaskRedStateChange;
    bool isRedNeedSet = false;

    const TaskData& Data();
    void SetData(const TaskData& data);

    /// Splits the task table by ladder once (table order kept); a missing table leaves them empty.
    void LoadCfg();
    /// Uses `rows` instead of the shipped table (tests and tools).
    void LoadCfg(const std::vector<TaskModel>& rows);
    const std::vector<TaskModel>& GetTaskCfg(TaskType taskType);
    const TaskModel* GetCurTaskCfg(TaskType taskType, int curId);
    const TasKLine& GetTaskCurData(TaskType taskType);

    void SetTaskDataProgress(int addKillCount);
    void SetTaskDataProgress(int addKillCount, int addFirstPlaceCount);
    void SetTaskDataProgress(int addKillCount, int addFirstPlaceCount, int addViodeCount);
    void SetTaskDataNextId(TaskType taskType, int nextId);
    /// The id after `claimedId` in the ladder, 0 when it was the last.
    int NextTaskId(TaskType taskType, int claimedId);
    /// True when the ladder's current task is reached (and not finished).
    bool IsClaimable(TaskType taskType);
    /// Pays the current task of the ladder and advances it; the coins paid, nothing when no claim waits.
    std::optional<int> Claim(TaskType taskType);
    void CheckTaskRedPoint();

  private:
    TaskData& Mutable();
    TasKLine& Line(TaskType taskType);
    bool Reached(TaskType taskType);
    void Store();

    std::optional<TaskData> _data;
    bool cfgLoaded_ = false;
    std::vector<TaskModel> _killAmountLine;
    std::vector<TaskModel> _firstPlacLine;
    std::vector<TaskModel> _vedioLine;
};
