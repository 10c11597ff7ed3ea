#pragma once
// SkinCfg: one character skin as the shop and the match see it (scene data "GameData", list
// skinCfgs). Rarity, MoveSpeed and LifeCap are ratings from 1 to 5.

#include "common/GameTypes.h"
#include "engine/json/JsonFields.h"

#include <string>

struct SkinCfg {
    SKINTYPE Type = SKINTYPE::None;
    int Rarity = 1;
    int MoveSpeed = 1;   // the human's speed modifier is MoveSpeed / 20
    int LifeCap = 1;     // hearts of a character wearing the skin
    std::string sprite;  // logical image path of the icon
    std::string Name;
    int CoinPrice = 0;     // above 0: sold for coins
    int DiamondPrice = 0;  // above 0: sold for diamonds

    RB_JSON_FIELDS(Type, Rarity, MoveSpeed, LifeCap, sprite, Name, CoinPrice, DiamondPrice)
};
