#pragma once
// CardShop: what the skin panel and the weapon panel share. The card list's front card decides the
// one action button under the list: in use, equip, buy for coins (preferred when both prices are
// set) or buy for diamonds; an unowned item with no price says "Not for sale". The button state is
// worked out again on every showing, purchase, equip, wallet change and profile item event, so an
// item got elsewhere never keeps its price. Buying shows the got tip and does not equip; a purchase
// the wallet cannot pay shakes the button beside the profile's tip. While shown the panel is the top
// screen: left / right (keys, d-pad) step the list, Space takes the shown action, Escape closes.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Screen.h"
#include "shop/ShopSettings.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Sprite;
class Text;
}  // namespace engine
struct GameContext;
class ScrollerLineCtrl;
class ShopCard;

enum class ShopButtonState { None = -1, Using = 0, Equip = 1, BuyCoin = 2, BuyDiamond = 3, NotForSale = 4 };

/// One card's item as the shop sells it.
struct ShopOffer {
    int id = -1;
    int coinPrice = 0;
    int diamondPrice = 0;
    int rarity = 1;
    bool valid = false;
};

class CardShop : public engine::Component, public engine::Screen {
  public:
    static constexpr const char* kOutOfCountSound = "OutOfCount";

    explicit CardShop(GameContext* context = nullptr) : context_(context) {}

    engine::WeakRef<ScrollerLineCtrl> scrollerLineCtrl;
    engine::WeakRef<engine::GameObject> btnUsing;
    engine::WeakRef<engine::GameObject> btnEquio;
    engine::WeakRef<engine::GameObject> btnToBuyCoin;
    engine::WeakRef<engine::GameObject> btnToBuyDiamond;
    engine::WeakRef<engine::GameObject> notForSale;
    engine::WeakRef<engine::Text> txtCoinNeed;
    engine::WeakRef<engine::Text> txtDiamodNeed;
    ShopSettings settings;
    /// Escape (the panel's close button does the same).
    std::function<void()> onClose;

    /// The list's event: the front card changed.
    void OnIdxChange(int index);
    /// OnIdxChange for the list's current front card.
    void Refresh();
    void Euqip();
    void BuybyCoin();
    void BuybyDaimond();

    ShopButtonState state() const { return state_; }
    /// The front card's index, -1 before the first one is shown.
    int curIndex() const { return cur_; }
    ShopOffer CurrentOffer() const { return cur_ >= 0 ? OfferAt(cur_) : ShopOffer{}; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool OnAction(engine::GameAction action) override;

  protected:
    virtual ShopOffer OfferAt(int index) const = 0;
    virtual bool Owned(int id) const = 0;
    virtual bool InUse(int id) const = 0;
    virtual bool BuyWith(bool diamonds, int id, int price) = 0;
    /// Puts the item in use in the profile; true on success.
    virtual bool EquipId(int id) = 0;
    /// Puts the item on the menu's character.
    virtual void Dress(int id) = 0;
    virtual std::shared_ptr<engine::Sprite> IconAt(int index) const = 0;
    virtual engine::Event<int>& GotEvent() = 0;
    virtual engine::Event<int>& UseEvent() = 0;
    /// The front card changed (after the buttons).
    virtual void OnCentred(int /*index*/) {}

    ShopCard* CardAt(int index) const;
    int CardCount() const;
    GameContext* context() const { return context_; }

  private:
    void Buy(bool diamonds);
    void ShowButtons(ShopButtonState state);
    void RefreshCards();
    void Shake(engine::GameObject& button);

    GameContext* context_;
    ShopButtonState state_ = ShopButtonState::None;
    int cur_ = -1;
    int shakeTween_ = 0;
    engine::WeakRef<engine::GameObject> shaking_;
    float shakeRestX_ = 0.0f;
    std::uint64_t tokens_[5] = {};
    bool subscribed_ = false;
};
