#pragma once
// CheckINConfig: one calendar day of the check-in table ("Cfg/CheckINConfig").

#include "engine/json/JsonFields.h"

struct CheckINConfig {
    enum Reward { Coins = 0, Diamonds = 1, Skin = 2, Game = 3 };
    int Day = 0;
    int RewardType = Coins;
    int RewardKeyPoints = 0;  // the amount, or the skin's id

    RB_JSON_FIELDS(Day, RewardType, RewardKeyPoints)
};

struct CheckINData {
    int LastCheckInDayOfYear = -1;
    int TotalCheckInDay = 0;

    RB_JSON_FIELDS(LastCheckInDayOfYear, TotalCheckInDay)
};
