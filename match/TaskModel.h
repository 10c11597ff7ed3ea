#pragma once
// TaskModel: one row of the task table ("Cfg/TaskCfg"). Each ladder starts at its first id (1000,
// 2000, 3000) and climbs through rising ids in table order.

#include "engine/json/JsonFields.h"
#include "match/TaskType.h"

struct TaskModel {
    int TaskId = 0;
    ::TaskType TaskType = ::TaskType::KillAmount;
    int KeyCountMin = 0;  // carried in the table; nothing reads it
    int KeyCountMax = 0;  // the target count
    int RewardCoin = 0;

    RB_JSON_FIELDS(TaskId, TaskType, KeyCountMin, KeyCountMax, RewardCoin)
};
