#pragma once
// ItemForRankPanel: one row of the results list: the human's highlight, a medal for the first three
// places (the rank number for the others), the character's rank badge, name, score, kills and coins.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine
class PlayerController;

class ItemForRankPanel : public engine::Component {
  public:
    engine::WeakRef<engine::Image> imgSelf, imgRanking, imgRank;
    engine::WeakRef<engine::Text> txtRanking, txtName, txtScore, txtKillCount, txtCoint;
    /// Medals of places 1 to 3, and badges by rank - 1 (image paths).
    std::vector<std::string> medals, rankBadges;

    void Show(const PlayerController& playerController, int ranking, bool isHuman);
    /// The place shown (0 while hidden).
    int ranking() const { return ranking_; }

  private:
    int ranking_ = 0;
};
