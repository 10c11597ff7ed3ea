/*
 * Decides whether a loaded profile can be used and repairs what can be repaired. Problem rejects a
 * record by returning the first fault as text, while Clamp edits the record and returns one line
 * for each change. Problem should come first, because Clamp builds a replacement name from the
 * UserId that Problem requires.
 */
#include "profile/UserInfoCheck.h"

#include <fmt/format.h>

#include <algorithm>

namespace Zanth {
namespace {

std::optional<std::string> UnknownId(const std::vector<int>& owned, const std::vector<int>& known,
                                     const char* what) {
    // An empty list means the catalog could not be read; without this exit, every owned id would
    // be reported as unknown.
    if (known.empty())
        return std::nullopt;
    for (const int id : owned) {
        if (std::find(known.begin(), known.end(), id) == known.end())
            return fmt::format("it owns the unknown {} id {}", what, id);
    }
    return std::nullopt;
}

bool IsBlank(const std::string& text) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    // Empty text counts as blank, since all_of is true for no characters.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

}  // namespace

std::optional<std::string> UserInfoCheck::Problem(const UserInfo& info, IItemCatalog& catalog) {
    if (info.UserId.empty())
        return std::string("it has no UserId");
    const struct {
        const char* name;
        int value;
    } counts[] = {
        {"RankUpgradeStar", info.RankUpgradeStar}, {"Ranking", info.Ranking},
        {"LastBeyond", info.LastBeyond},           {"CoinCount", info.CoinCount},
        {"DaimondCount", info.DaimondCount},       {"TotalKill", info.TotalKill},
    };
    for (const auto& count : counts) {
        if (count.value < 0)
            return fmt::format("its {} is negative ({})", count.name, count.value);
    }
    if (auto unknown = UnknownId(info.GotSkins, catalog.SkinIds(), "skin"))
        return unknown;
    return UnknownId(info.GotWeapons, catalog.WeaponIds(), "weapon");
}

std::vector<std::string> UserInfoCheck::Clamp(UserInfo& info, const std::vector<RankStep>& ranks) {
    std::vector<std::string> changes;
    int lowest = 1;
    // With no rank table the level is its own upper limit, so only the lower limit of 1 applies:
    // 50 stays 50 and 0 becomes 1.
    int highest = info.RankLevel;
    if (!ranks.empty()) {
        const auto [low, high] = std::minmax_element(
            ranks.begin(), ranks.end(), [](const RankStep& a, const RankStep& b) { return a.Rank < b.Rank; });
        lowest = low->Rank;
        highest = high->Rank;
    }
    // std::clamp needs its lower limit to be no greater than the upper one, which the max ensures
    // when the level itself is below 1. With table levels 1 to 20, a stored 25 becomes 20.
    const int level = std::clamp(info.RankLevel, lowest, std::max(lowest, highest));
    if (level != info.RankLevel) {
        changes.push_back(fmt::format("RankLevel {} is outside {}..{}; set to {}", info.RankLevel, lowest,
                                      std::max(lowest, highest), level));
        info.RankLevel = level;
    }
    if (IsBlank(info.Name)) {
        const std::string name = UserInfo::DefaultName(info.UserId);
        changes.push_back(fmt::format("Name is blank; set to \"{}\"", name));
        info.Name = name;
    }
    return changes;
}

}  // namespace Zanth
