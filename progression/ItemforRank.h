#pragma once
// ItemforRank: one row of the leaderboard: a medal for the first three places (or the place as
// text), the name and the level. The player's own row is drawn highlighted.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "progression/Ranking.h"

#include <memory>
#include <vector>

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Zanth {

class ItemforRank : public engine::Component {
  public:
    engine::WeakRef<engine::Image> ico;
    engine::WeakRef<engine::Image> back;
    engine::WeakRef<engine::Text> txtRank, tetName, txtLv;
    /// Medal images for places 1, 2 and 3.
    std::vector<std::shared_ptr<engine::Sprite>> RankThreeSprit;
    std::shared_ptr<engine::Sprite> rowSprite, selfRowSprite;

    /// Null hides the row; `isSelf` highlights it.
    void Show(const Item* item, bool isSelf = false);
    void SetRank(int rank);
};

}  // namespace Zanth
