#pragma once
// FreeCoinItem: a card of the free-coin panel. The video card (type 0) offers a rewarded video: its
// price button is pressable only while the ad manager has one ready (checked every half second), and
// a video watched to the end hands the card's coins to the gift-box pop-up, which pays them on close.
// FreeCoinPanelContentData holds a panel's cards.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "progression/RewardsSettings.h"

#include <memory>
#include <vector>

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

struct GameContext;
class RewardUIController;

class FreeCoinItem : public engine::Component {
  public:
    static constexpr int kVideoCard = 0;

    int itemType = kVideoCard;
    int indexNo = 0;
    std::shared_ptr<engine::Sprite> itemSprite;
    engine::WeakRef<engine::Image> itemImage;
    engine::WeakRef<engine::Text> coinText;
    engine::WeakRef<engine::Text> itemNameText;
    engine::WeakRef<engine::Button> priceButton;
    engine::WeakRef<engine::Button> backgroundButton;
    /// Where a watched video's coins go.
    engine::WeakRef<RewardUIController> rewardPopup;
    FreeCoinSettings settings;

    explicit FreeCoinItem(GameContext& context) : context_(&context) {}

    void Initialize();
    void ClickPriceButton();
    void ClickBackgroundButton() {}
    void CheckVideoAds();
    void OnDisable() override;
    /// A video of this card is playing.
    bool WaitingForVideo() const { return waiting_; }

  private:
    void PlayVideo();
    void OnVideoDone(bool watched);

    GameContext* context_;
    bool waiting_ = false;
    bool reportedNoVideo_ = false;
};

struct FreeCoinPanelContentData : engine::Component {
    std::vector<engine::WeakRef<FreeCoinItem>> freeCoinItem;
};
