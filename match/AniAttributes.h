#pragma once
// AniAttributes: one bot behaviour set, a row of the bot table selected by difficulty. The member
// initialisers are the built-in set used when the table or the row is missing.

#include "engine/json/JsonFields.h"

struct AniAttributes {
    float CheckClosestObjectIntervals = 0.26f;  // seconds between scans; drawn within +-0.03 per bot
    float CheckFollowGOIntervals = 0.21f;       // seconds between target checks; likewise
    float CheckPlayerRadius = 15.0f;
    float CheckFoodRadius = 20.0f;
    float CheckKnifeRadius = 9.0f;
    float FireDelayTimeMiddle = 0.4f;  // firing delay drawn in [value - 0.2, value + 0.2]
    float FireOffsetAngle = 3.0f;      // aim error bound in degrees
    float AttackDesire = 0.5f;         // probability 0..1 of attacking when it could

    RB_JSON_FIELDS(CheckClosestObjectIntervals, CheckFollowGOIntervals, CheckPlayerRadius, CheckFoodRadius,
                   CheckKnifeRadius, FireDelayTimeMiddle, FireOffsetAngle, AttackDesire)
};
