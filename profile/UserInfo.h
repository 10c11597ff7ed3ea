#pragma once
// UserInfo: the player's profile record, stored as one JSON object whose members are these fields in
// this order. The member initialisers are the first-run values, except the identity and name, which
// CreateDefault draws; a stored record that lacks a member keeps the first-run value for it.

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

namespace Zanth {

struct UserInfo {
    std::string UserId;
    std::string Name;
    int RankId = 1;
    int RankLevel = 1;
    int RankUpgradeStar = 0;
    int Ranking = 0;
    int LastBeyond = 0;
    int CoinCount = 300;
    int DaimondCount = 0;
    int CurUserSkinId = 1;
    std::vector<int> GotSkins{1};
    int curUseWeaponId = 0;
    std::vector<int> GotWeapons{0};
    int TotalKill = 0;
    bool isHadSetName = false;

    RB_JSON_FIELDS(UserId, Name, RankId, RankLevel, RankUpgradeStar, Ranking, LastBeyond, CoinCount,
                   DaimondCount, CurUserSkinId, GotSkins, curUseWeaponId, GotWeapons, TotalKill, isHadSetName)

    /// A first-run record: a new random GUID as UserId and "Player " plus its first four characters.
    static UserInfo CreateDefault();
    /// The first-run name for an identity: "Player " and its first four characters (UTF-8 code points).
    static std::string DefaultName(const std::string& userId);

    bool operator==(const UserInfo&) const = default;
};

}  // namespace Zanth
