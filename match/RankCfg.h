#pragma once
// RankCfg: one row of the rank table ("Cfg/RankCfg"). Rows are in ascending order of AddPerStar, the
// first at 0, so that every star total reaches a row.

#include "engine/json/JsonFields.h"

struct RankCfg {
    int RankId = 0;
    int Rank = 0;
    int RankStarCount = 0;  // carried in the table for the designers; nothing reads it
    int UpgradeStar = 0;    // likewise
    float MultipleCoinGetAdd = 1.0f;
    int AddPerStar = 0;  // cumulative stars needed to reach this row

    RB_JSON_FIELDS(RankId, Rank, RankStarCount, UpgradeStar, MultipleCoinGetAdd, AddPerStar)
};
