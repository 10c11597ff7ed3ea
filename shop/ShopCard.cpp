/*
 * Writes an item's state into the widgets of its shop card. Each widget is reached through a weak
 * reference and skipped when it is gone, so a card built with only some of the parts can still be
 * filled in.
 */
#include "shop/ShopCard.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

void ShopCard::ShowRarity(int rarity) {
    if (engine::Image* back = background.Get(); back && !rarityColors.empty()) {
        // Rarities count from 1, list places from 0. With five colours, rarity 3 takes place 2,
        // rarity 0 takes place 0 and rarity 9 takes place 4.
        const int at = std::clamp(rarity - 1, 0, static_cast<int>(rarityColors.size()) - 1);
        back->color = rarityColors[static_cast<std::size_t>(at)];
    }
    engine::GameObject* parent = starsParent.Get();
    if (!parent)
        return;
    int i = 0;
    // Star i is lit when i < rarity: rarity 3 lights places 0, 1 and 2.
    for (engine::GameObject* star : parent->children())
        star->SetActive(i++ < rarity);
}

int ShopCard::StarsShown() const {
    const engine::GameObject* parent = starsParent.Get();
    if (!parent)
        return 0;
    int shown = 0;
    for (const engine::GameObject* star : parent->children())
        shown += star->activeSelf() ? 1 : 0;
    return shown;
}

void ShopCard::ShowStat(std::size_t row, int value) {
    if (row >= stats.size())
        return;
    if (engine::Text* text = stats[row].text.Get())
        text->text = std::to_string(value);
    if (engine::Slider* slider = stats[row].slider.Get())
        slider->SetValueWithoutNotify(static_cast<float>(value));
}

void ShopCard::ShowState(bool inUse, bool owned, int price, bool diamonds, bool shortOfMoney,
                         const engine::Color& priceColor, const engine::Color& shortColor) {
    if (engine::GameObject* mark = usedMark.Get())
        mark->SetActive(inUse);
    if (engine::GameObject* mark = ownedMark.Get())
        mark->SetActive(owned && !inUse);
    engine::GameObject* tag = priceRoot.Get();
    if (!tag)
        return;
    // An owned or free item has no tag, but the text and icon are still written while it is
    // hidden.
    tag->SetActive(!owned && price > 0);
    if (engine::Text* text = priceText.Get()) {
        text->text = std::to_string(price);
        text->color = shortOfMoney ? shortColor : priceColor;
    }
    if (engine::Image* icon = priceIcon.Get())
        icon->sprite = engine::SpriteAssets::Get(diamonds ? "UI/Menu/diamond" : "UI/Menu/coin");
}
