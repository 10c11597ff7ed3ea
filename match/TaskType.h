#pragma once
// The three task ladders. The numbers appear in the task table and the stored task record.

enum class TaskType : int {
    KillAmount = 0,
    FirstPlaceTimes = 1,
    ViedoTimes = 2,
};
