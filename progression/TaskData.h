#pragma once
// TaskData: the stored progress of the three task ladders ("Task Data", plain JSON). A ladder's id is
// 0 once it is finished; its count is the lifetime count and never falls.

#include "engine/json/JsonFields.h"

struct TasKLine {
    int curTaskId = 0;
    int curKeyCountProgress = 0;

    RB_JSON_FIELDS(curTaskId, curKeyCountProgress)
};

struct TaskData {
    TasKLine KillAmount{1000, 0};
    TasKLine FirstPlaceTimes{2000, 0};
    TasKLine ViedoTimes{3000, 0};

    RB_JSON_FIELDS(KillAmount, FirstPlaceTimes, ViedoTimes)
};
