#pragma once
// PromotedGames: which of the maker's other games an ad shows next. The ads take turns through the
// games whose banners are ready; with none ready there is nothing to show and every load fails.

#include "ads/AdKit.h"

#include <functional>
#include <optional>
#include <vector>

namespace Zanth::Ads {

class PromotedGames {
  public:
    /// Answers the games ready to show now (the list may change between calls).
    using Source = std::function<std::vector<PromotedGame>()>;

    explicit PromotedGames(Source source) : source_(std::move(source)) {}

    /// The game the next ad shows, or nothing.
    std::optional<PromotedGame> Peek() const;
    /// Moves on to the following game (after an ad showed one).
    void Advance() { ++turn_; }

  private:
    Source source_;
    std::size_t turn_ = 0;
};

}  // namespace Zanth::Ads
