#pragma once
// Ranking: the leaderboard service's answer, read field by field (names as the service sends them;
// other fields are ignored, missing ones stay at their defaults).

#include "engine/json/JsonFields.h"

#include <string>
#include <vector>

namespace Zanth {

struct Item {
    std::string userId;
    int rank = 0;
    std::string name;
    int level = 0;
    RB_JSON_FIELDS(userId, rank, name, level)
};

struct Ranking {
    int userCurRank = 0;
    std::vector<Item> list;
    RB_JSON_FIELDS(userCurRank, list)
};

}  // namespace Zanth
