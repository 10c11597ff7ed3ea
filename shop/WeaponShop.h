#pragma once
// WeaponShop: the weapons panel. Sells the weapons of its cards through the profile's weapon
// purchases, equips with SetCurUseWeaponId and arms the menu's character with the new ring at once.

#include "shop/CardShop.h"

class shopWeaponCtrl;

class WeaponShop : public CardShop {
  public:
    using CardShop::CardShop;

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

  private:
    shopWeaponCtrl* WeaponCard(int index) const;
};
