/*
 * Picks by turn modulo the current list size: turn 5 with 3 games gives index 2.
 */
#include "ads/PromotedGames.h"

namespace Zanth::Ads {

std::optional<PromotedGame> PromotedGames::Peek() const {
    if (!source_)
        return std::nullopt;
    const std::vector<PromotedGame> games = source_();
    if (games.empty())
        return std::nullopt;
    return games[turn_ % games.size()];
}

}  // namespace Zanth::Ads
