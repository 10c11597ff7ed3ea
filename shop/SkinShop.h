#pragma once
// SkinShop: the skins panel. Sells the skins of its cards through the profile's skin purchases,
// equips with SetCurUseSkinId and puts the skin, in its chosen colour, on the menu's character at
// once. The colour arrows under the list step the front skin's colour through the match palette
// (clamped at both ends) and store it where the match reads it.

#include "shop/CardShop.h"

class ShopSkinCtrl;
namespace engine {
class Image;
}

class SkinShop : public CardShop {
  public:
    using CardShop::CardShop;

    engine::WeakRef<engine::GameObject> colorArrows;
    engine::WeakRef<engine::Image> colorSwatch;

    /// Moves the front skin's colour by `value` palette entries.
    void ClickColorArrow(int value);
    /// The palette index of the colour skin card `index` wears.
    int ColorIndexOf(int index) const;

  protected:
    ShopOffer OfferAt(int index) const override;
    bool Owned(int id) const override;
    bool InUse(int id) const override;
    bool BuyWith(bool diamonds, int id, int price) override;
    bool EquipId(int id) override;
    void Dress(int id) override;
    std::shared_ptr<engine::Sprite> IconAt(int index) const override;
    engine::Event<int>& GotEvent() override;
    engine::Event<int>& UseEvent() override;
    void OnCentred(int index) override;

  private:
    ShopSkinCtrl* SkinCard(int index) const;
};
