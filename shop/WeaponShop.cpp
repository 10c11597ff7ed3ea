/*
 * Supplies the weapon side of the card shop: offers and icons come from the cards' table rows,
 * while ownership, purchases and the weapon in use go through the profile. Equipping takes two
 * separate steps, EquipId for the profile and Dress for the menu's character, so the profile can
 * change even when no character is present.
 */
#include "shop/WeaponShop.h"

#include "engine/render/SpriteAssets.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "profile/UserData.h"
#include "shop/shopWeaponCtrl.h"

#include <algorithm>

shopWeaponCtrl* WeaponShop::WeaponCard(int index) const {
    // Null for a missing card or one of another kind; OfferAt and IconAt both test for it.
    return dynamic_cast<shopWeaponCtrl*>(CardAt(index));
}

ShopOffer WeaponShop::OfferAt(int index) const {
    const shopWeaponCtrl* card = WeaponCard(index);
    // Without a table row there is no price to quote, so the card yields a default offer.
    if (!card || !card->cfg)
        return {};
    return {static_cast<int>(card->weaponType), card->cfg->CoinPrice, card->cfg->DiamondPrice,
            card->cfg->Rarity, true};
}

bool WeaponShop::Owned(int id) const {
    const std::vector<int>& owned = Zanth::UserData::Instance().SelfData().GotWeapons;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

bool WeaponShop::InUse(int id) const {
    return Zanth::UserData::Instance().SelfData().curUseWeaponId == id;
}

bool WeaponShop::BuyWith(bool diamonds, int id, int price) {
    Zanth::UserData& profile = Zanth::UserData::Instance();
    // Each currency has its own profile call, and the price passed must be the one for that
    // currency.
    return diamonds ? profile.BuyWeaponByDiamond(id, price, true) : profile.BuyWeaponByCoin(id, price, true);
}

bool WeaponShop::EquipId(int id) {
    return Zanth::UserData::Instance().SetCurUseWeaponId(id);
}

void WeaponShop::Dress(int id) {
    GameManager* gm = GameManager::instance();
    PlayerController* human = gm ? gm->playerInGame.Get() : nullptr;
    // Without a match controller or a character there is nothing to arm, and this call does
    // nothing.
    if (!human)
        return;
    human->SetWeaponType(static_cast<WEAPONTYPE>(id));
    // The new ring is made at the hand; this puts the first weapon where it is held.
    human->InitKnives();
}

std::shared_ptr<engine::Sprite> WeaponShop::IconAt(int index) const {
    const shopWeaponCtrl* card = WeaponCard(index);
    // The icon is looked up from the copied row, so a card without one has no icon.
    return card && card->cfg ? engine::SpriteAssets::Get(card->cfg->sprite) : nullptr;
}

engine::Event<int>& WeaponShop::GotEvent() {
    return Zanth::UserData::actOnNewWeaponGot;
}

engine::Event<int>& WeaponShop::UseEvent() {
    return Zanth::UserData::actOnCurWeaponUseChange;
}
