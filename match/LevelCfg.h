#pragma once
// LevelCfg: one row of the in-match level table ("Cfg/LevelCfg"), levels 1 to 10 with rising Exp.

#include "engine/json/JsonFields.h"

struct LevelCfg {
    int Level = 0;
    int Exp = 0;                  // score at which a character leaves this level for the next
    float perSizeAdd = 0.0f;      // size = default size * (1 + perSizeAdd)
    float perMoveSpeed = 0.0f;    // speed = start speed * (1 + perMoveSpeed)
    float perAtkDistance = 0.0f;  // throw distance = 10 * (1 + perAtkDistance)

    RB_JSON_FIELDS(Level, Exp, perSizeAdd, perMoveSpeed, perAtkDistance)
};
