/*
 * Turns each key change into eight rows, one per level, held in parallel vectors where equal
 * positions describe one row.
 */
#include "service/RankCounts.h"

#include <fmt/format.h>

namespace service {
namespace {

template <typename T>
std::string ArrayLiteral(const std::vector<T>& values) {
    return fmt::format("{{{}}}", fmt::join(values, ","));
}

}  // namespace

void RankCounts::Add(int kind, std::int64_t key, int delta) {
    const auto bits = static_cast<std::uint64_t>(key);
    for (int level = 0; level < kLevels; ++level) {
        kinds_.push_back(kind);
        levels_.push_back(level);
        // Key 300 gives prefix 300 at level 0, 1 at level 1 and 0 at levels 2 to 7.
        prefixes_.push_back(static_cast<std::int64_t>(bits >> (8 * level)));
        deltas_.push_back(delta);
    }
}

std::array<PgParam, 4> RankCounts::Arrays() const {
    return {ArrayLiteral(kinds_), ArrayLiteral(levels_), ArrayLiteral(prefixes_), ArrayLiteral(deltas_)};
}

}  // namespace service
