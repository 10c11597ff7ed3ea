#pragma once
// UserInfoCheck: what a stored profile record must satisfy before the game plays with it.
// Problem() names the first fault that makes the record unusable: an empty UserId (a missing member
// reads as empty), a negative count (wallet, stars, kills, leaderboard values) or an owned skin or
// weapon id the catalog does not hold (not checked while the catalog is unknown). Clamp() pulls values
// that only stray out of their range back into it (a rank level outside the rank table's levels, a
// blank name) and describes each change.

#include "profile/IItemCatalog.h"
#include "profile/IRankTable.h"
#include "profile/UserInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace Zanth {

class UserInfoCheck {
  public:
    static std::optional<std::string> Problem(const UserInfo& info, IItemCatalog& catalog);
    static std::vector<std::string> Clamp(UserInfo& info, const std::vector<RankStep>& ranks);
};

}  // namespace Zanth
