/*
 * Picks a list index at random in proportion to the weights, using one shared generator that seeds
 * itself on first use unless Seed has set it.
 */
#include "ads/AdUtilites.h"

#include "engine/core/Random.h"

#include <algorithm>
#include <optional>

namespace Zanth {
namespace {

std::optional<std::mt19937_64>& Slot() {
    static std::optional<std::mt19937_64> generator;
    return generator;
}

}  // namespace

std::mt19937_64& AdUtilites::Generator() {
    if (!Slot()) {
        const std::uint64_t seed =
            (static_cast<std::uint64_t>(engine::Random::NextUInt()) << 32) | engine::Random::NextUInt();
        Slot().emplace(seed);
    }
    return *Slot();
}

void AdUtilites::Seed(std::uint64_t seed) {
    Slot().emplace(seed);
}

std::uint64_t AdUtilites::Draw() {
    return Generator()();
}

int AdUtilites::GetIdxByWeigthForList(const std::vector<OwnAd::Flow>& flows) {
    std::int64_t total = 0;
    for (const OwnAd::Flow& f : flows)
        total += std::max(f.weight, 0);
    std::int64_t r = 0;
    // r lies in 1..total. Weights 3, 0, 1 give a total of 4: r from 1 to 3 picks index 0 and r = 4
    // picks index 2. If no weight is positive r stays 0, which yields index 0, as does an empty
    // list.
    if (total > 0)
        r = std::uniform_int_distribution<std::int64_t>(0, total - 1)(Generator()) + 1;
    std::int64_t running = 0;
    for (std::size_t i = 0; i < flows.size(); ++i) {
        running += std::max(flows[i].weight, 0);
        if (running >= r)
            return static_cast<int>(i);
    }
    return 0;
}

}  // namespace Zanth
