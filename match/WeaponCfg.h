#pragma once
// WeaponCfg: one weapon kind as the shop and the match see it (scene data "GameData", list
// weaponCfgs). The member initialisers are the values of a new row.

#include "common/GameTypes.h"
#include "engine/json/JsonFields.h"

#include <string>

struct WeaponCfg {
    WEAPONTYPE Type = WEAPONTYPE::Shit;
    int Rarity = 0;
    int AtkDistance = 2;   // the human's throw distance modifier is (AtkDistance - 2) / 10
    int FlySpeed = 3;      // the human's flight time modifier is (FlySpeed - 3) / 10
    int AtkRange = 0;      // shown in the shop only
    std::string sprite;    // logical image path of the icon
    int CoinPrice = 0;     // above 0: sold for coins
    int DiamondPrice = 0;  // above 0: sold for diamonds

    RB_JSON_FIELDS(Type, Rarity, AtkDistance, FlySpeed, AtkRange, sprite, CoinPrice, DiamondPrice)
};
