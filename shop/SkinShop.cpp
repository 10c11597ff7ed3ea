/*
 * Supplies the skin side of the card shop: offers come from the cards' rows, while ownership,
 * purchases and the skin in use go through the profile. Dress and the colour arrows also change
 * the menu's character, when there is one. The stored colour is the shared state: a colour step
 * writes it first, and the card, the swatch and a later Dress read it back.
 */
#include "shop/SkinShop.h"

#include "engine/render/SpriteAssets.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "match/GameManager.h"
#include "match/PlayerController.h"
#include "profile/UserData.h"
#include "shop/ShopSkinCtrl.h"
#include "shop/SkinColor.h"

#include <algorithm>

namespace {

bool ShopListHas(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

PlayerController* MenuCharacter() {
    GameManager* gm = GameManager::instance();
    return gm ? gm->playerInGame.Get() : nullptr;
}

}  // namespace

ShopSkinCtrl* SkinShop::SkinCard(int index) const {
    // Gives null both for a missing card and for a card of another kind, so callers check one
    // result.
    return dynamic_cast<ShopSkinCtrl*>(CardAt(index));
}

ShopOffer SkinShop::OfferAt(int index) const {
    const ShopSkinCtrl* card = SkinCard(index);
    // A card whose Display found no row has an empty cfg and yields a default offer.
    if (!card || !card->cfg)
        return {};
    return {static_cast<int>(card->skinType), card->cfg->CoinPrice, card->cfg->DiamondPrice,
            card->cfg->Rarity, true};
}

bool SkinShop::Owned(int id) const {
    return ShopListHas(Zanth::UserData::Instance().SelfData().GotSkins, id);
}

bool SkinShop::InUse(int id) const {
    return Zanth::UserData::Instance().SelfData().CurUserSkinId == id;
}

bool SkinShop::BuyWith(bool diamonds, int id, int price) {
    Zanth::UserData& profile = Zanth::UserData::Instance();
    // The last argument asks for the tip when the wallet is short; the grid shop passes false
    // there.
    return diamonds ? profile.BuySkinByDiamond(id, price, true) : profile.BuySkinByCoin(id, price, true);
}

bool SkinShop::EquipId(int id) {
    return Zanth::UserData::Instance().SetCurUseSkinId(id);
}

void SkinShop::Dress(int id) {
    PlayerController* human = MenuCharacter();
    if (!human)
        return;
    const auto type = static_cast<SKINTYPE>(id);
    // The skin type goes first, then the colour stored for that type, so the tint is applied to
    // the new skin. currentColor is kept equal to the tint.
    human->SetSkinType(type);
    human->currentColor = SkinColor::Stored(type);
    human->ChangeBodeColor(human->currentColor);
}

std::shared_ptr<engine::Sprite> SkinShop::IconAt(int index) const {
    const ShopSkinCtrl* card = SkinCard(index);
    return card && card->cfg ? engine::SpriteAssets::Get(card->cfg->sprite) : nullptr;
}

engine::Event<int>& SkinShop::GotEvent() {
    return Zanth::UserData::actOnNewSkinGot;
}

engine::Event<int>& SkinShop::UseEvent() {
    return Zanth::UserData::actOnCurSkinUseChange;
}

void SkinShop::OnCentred(int index) {
    // The swatch follows the front card; if that is no skin card, it keeps its last colour.
    const ShopSkinCtrl* card = SkinCard(index);
    if (engine::Image* swatch = colorSwatch.Get(); swatch && card)
        swatch->color = SkinColor::Stored(card->skinType);
}

int SkinShop::ColorIndexOf(int index) const {
    const ShopSkinCtrl* card = SkinCard(index);
    if (!card)
        return 0;
    return SkinColor::IndexOf(SkinColor::Stored(card->skinType), SkinColor::Palette());
}

void SkinShop::ClickColorArrow(int value) {
    ShopSkinCtrl* card = SkinCard(curIndex());
    const std::vector<engine::Color>& palette = SkinColor::Palette();
    // An empty palette would leave the clamp below with an upper bound of -1.
    if (!card || palette.empty())
        return;
    const std::string key = SkinColor::Key(card->skinType);
    if (key.empty())
        return;
    // With four colours, a step of +1 from index 3 stays at 3 and -1 from index 0 stays at 0; the
    // ends do not wrap.
    const int at = std::clamp(ColorIndexOf(curIndex()) + value, 0, static_cast<int>(palette.size()) - 1);
    const engine::Color color = palette[static_cast<std::size_t>(at)];
    // Stored before the redraws, because ShowColor and OnCentred both read the colour back from
    // the settings.
    engine::PlayerPrefs::SetColor(key, color);
    card->ShowColor();
    OnCentred(curIndex());
    // The front card may show a skin the character is not wearing; then the colour is only stored,
    // and Dress picks it up later.
    if (PlayerController* human = MenuCharacter(); human && human->SkinType() == card->skinType) {
        human->currentColor = color;
        human->ChangeBodeColor(color);
    }
}
