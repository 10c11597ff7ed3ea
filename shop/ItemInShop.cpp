/*
 * Runs one shop card from display to purchase, with the path chosen by itemType. Skins and weapons
 * are owned, bought and put in use through the profile, while fonts keep both ownership and
 * selection in PlayerPrefs. ClickBuyButton is the paying route: it ends in ClickItemButton for a
 * skin or weapon that is owned or just bought, or in Flash when the coins do not suffice. SetUp
 * should run first, since it fills the visuals and gives a skin card the colour index that
 * ClickColorArrow steps from.
 */
#include "shop/ItemInShop.h"

#include "common/GameTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameDataPotint.h"
#include "menu/MenuUIManager.h"
#include "profile/UserData.h"
#include "shop/SkinColor.h"

#include <algorithm>

namespace {

bool ItemListHas(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// With no data table loaded nothing counts as described, so ClickBuyButton sells no skin or
// weapon. Types other than Skin are looked up as weapons.
bool Described(ItemType type, int id) {
    const GameDataPotint* data = GameDataPotint::Instance();
    if (!data)
        return false;
    return type == ItemType::Skin ? data->FindSkinCfg(static_cast<SKINTYPE>(id)) != nullptr
                                  : data->FindWeaponCfg(static_cast<WEAPONTYPE>(id)) != nullptr;
}

void RewriteMenuCoins() {
    if (MenuUIManager* menu = MenuUIManager::instance())
        menu->UpdateCoinText();
}

}  // namespace

bool ItemInShop::IsOwned() const {
    const Zanth::UserInfo& info = Zanth::UserData::Instance().SelfData();
    switch (itemType) {
        case ItemType::Skin:
            return ItemListHas(info.GotSkins, skinData.skinId);
        case ItemType::Knife:
            return ItemListHas(info.GotWeapons, knifeData.KnifeId);
        case ItemType::Font:
            // A font is owned when the integer stored under its own name is 1; a missing entry
            // reads as 0, not owned.
            return engine::PlayerPrefs::GetInt(fontData.fontName, 0) == 1;
        default:
            return false;
    }
}

void ItemInShop::SetUp() {
    ShowItem();
    if (itemType != ItemType::Skin)
        return;
    const std::vector<engine::Color>& palette = SkinColor::Palette();
    const std::string key = skinData.skinName + "Color";
    engine::Color color = engine::PlayerPrefs::GetColor(key, engine::Color{0, 0, 0, 0});
    // Fully transparent black is the default passed to GetColor and so means that nothing is
    // stored. The random choice is saved at once, so the card shows the same colour the next time.
    if (color == engine::Color{0, 0, 0, 0} && !palette.empty()) {
        color = palette[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(palette.size())))];
        engine::PlayerPrefs::SetColor(key, color);
    }
    colorIndex = SkinColor::IndexOf(color, palette);
    ShowColor(color);
}

void ItemInShop::ShowItem() {
    const bool skin = itemType == ItemType::Skin;
    const bool font = itemType == ItemType::Font;
    // Only skins and fonts are singled out; the remaining types read the knife fields.
    if (engine::Text* name = nameText.Get())
        name->text = skin ? skinData.skinName : font ? fontData.fontName : knifeData.knifeName;
    if (engine::Text* price = priceText.Get())
        price->text = std::to_string(skin   ? skinData.skinPrice
                                     : font ? fontData.fontPrice
                                            : knifeData.knifePrice);
    // Font data carries no sprite, so a font card keeps the picture it already has.
    if (engine::Image* image = itemImage.Get(); image && itemType != ItemType::Font)
        image->sprite = skin ? skinData.skinSprite : knifeData.knifeSprite;
    if (engine::GameObject* lock = lockImage.Get())
        lock->SetActive(!IsOwned());
}

void ItemInShop::ClickBuyButton(int payment) {
    if (payment != 0 || itemType == ItemType::FreeCoin)
        return;
    Zanth::UserData& profile = Zanth::UserData::Instance();
    if (itemType == ItemType::Font) {
        if (!IsOwned()) {
            // A font priced at 0 skips the charge. Otherwise ReduiceCoins must succeed before
            // ownership is written, so a failed payment leaves the font locked.
            if (fontData.fontPrice > 0 && !profile.ReduiceCoins(fontData.fontPrice)) {
                Flash();
                return;
            }
            engine::PlayerPrefs::SetInt(fontData.fontName, 1);
        }
        // Reached by owned and newly bought fonts alike: a click on an owned font selects it
        // without paying.
        engine::PlayerPrefs::SetString(kUsedFontKey, fontData.fontName);
        ShowItem();
        RewriteMenuCoins();
        return;
    }
    const bool skin = itemType == ItemType::Skin;
    const int id = skin ? skinData.skinId : knifeData.KnifeId;
    const int price = skin ? skinData.skinPrice : knifeData.knifePrice;
    // Comes before the table and wallet checks, so an owned item can be put in use even when the
    // coins are below its price.
    if (IsOwned()) {
        ClickItemButton();
        return;
    }
    if (!Described(itemType, id)) {
        engine::Log::Warning("the item card does not sell {} {}: no row describes it",
                             skin ? "skin" : "weapon", id);
        return;
    }
    // With 80 coins and a price of 100 the card flashes and the profile is not asked to sell.
    // Equal amounts go on to the purchase.
    if (profile.SelfData().CoinCount < price) {
        Flash();
        return;
    }
    // The profile charges only for an item it does not own yet.
    const bool bought =
        skin ? profile.BuySkinByCoin(id, price, false) : profile.BuyWeaponByCoin(id, price, false);
    if (bought)
        ClickItemButton();
    // Runs even when the profile refused, so the lock and the menu's coin text show what the
    // profile now holds.
    ShowItem();
    RewriteMenuCoins();
}

void ItemInShop::ClickItemButton() {
    Zanth::UserData& profile = Zanth::UserData::Instance();
    switch (itemType) {
        case ItemType::Skin:
            profile.SetCurUseSkinId(skinData.skinId);
            break;
        case ItemType::Knife:
            profile.SetCurUseWeaponId(knifeData.KnifeId);
            break;
        case ItemType::Font:
            // A font has no profile entry behind it, so ownership is checked here before it is
            // selected.
            if (IsOwned())
                engine::PlayerPrefs::SetString(kUsedFontKey, fontData.fontName);
            break;
        default:
            break;
    }
}

void ItemInShop::ClickColorArrow(int value) {
    const std::vector<engine::Color>& palette = SkinColor::Palette();
    if (itemType != ItemType::Skin || palette.empty())
        return;
    // Stops at the ends and does not wrap: in a palette of 5, index 4 with value 1 stays at 4.
    colorIndex = std::clamp(colorIndex + value, 0, static_cast<int>(palette.size()) - 1);
    const engine::Color color = palette[static_cast<std::size_t>(colorIndex)];
    // The key must match the one SetUp builds, or the choice would not be found when the card is
    // next set up.
    engine::PlayerPrefs::SetColor(skinData.skinName + "Color", color);
    ShowColor(color);
}

void ItemInShop::ShowColor(const engine::Color& color) {
    if (engine::Image* preview = colorPreview.Get())
        preview->color = color;
    if (engine::Image* image = itemImage.Get())
        image->color = color;
}

void ItemInShop::Flash() {
    engine::TweenManager& tweens = scene().tweens();
    // A flash already running is dropped, so its callback cannot end the new one early.
    tweens.Cancel(flashTween_);
    if (engine::Image* image = buyButtonImage.Get())
        image->color = errorColor;
    if (engine::Button* button = buyButton.Get())
        button->interactable = false;
    // The callback runs later and goes through a weak reference, so a card destroyed in the
    // meantime is left alone.
    const engine::WeakRef<ItemInShop> self = this;
    flashTween_ = tweens
                      .DelayedCall(&gameObject(), kErrorSeconds,
                                   [self] {
                                       ItemInShop* card = self.Get();
                                       if (!card)
                                           return;
                                       // isFlashing reads this id, so clearing it is what ends the
                                       // flash for callers.
                                       card->flashTween_ = 0;
                                       if (engine::Image* image = card->buyButtonImage.Get())
                                           image->color = card->normalColor;
                                       if (engine::Button* button = card->buyButton.Get())
                                           button->interactable = true;
                                   })
                      .SetIgnoreTimeScale(true)
                      .id();
}
