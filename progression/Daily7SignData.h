#pragma once
// Daily7SignData: one week's sign-in sheet ("Daily Sign Data", plain JSON). Days are keyed by the
// platform's day of the week ("0" Sunday ... "6" Saturday); states 0 not signed, 1 signed, 2 missed.
// The creation time is the local wall-clock time in ISO 8601.

#include "engine/json/JsonFields.h"

#include <map>
#include <string>
#include <vector>

struct Daily7SignData {
    std::map<std::string, int> DayOfWeekState;
    std::string LasetReFreshTime;
    std::vector<int> TotalSignReward;
    int TotalSignDays = 0;

    RB_JSON_FIELDS(DayOfWeekState, LasetReFreshTime, TotalSignReward, TotalSignDays)
};
