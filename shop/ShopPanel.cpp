/*
 * Fills a grid with one card per price-list entry and carries purchases and equips to the player's
 * profile. Awake publishes the panel in a static weak slot that Instance reads, and OnEnable
 * builds the grid on the first showing before it writes the coin total. Buy and SetCurUseId change
 * the profile first and refresh the cards only when it accepts, so a refused request leaves the
 * grid as it was.
 */
#include "shop/ShopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameDataPotint.h"
#include "profile/UserData.h"
#include "shop/ItemCtrl.h"

#include <algorithm>
#include <string>

namespace {

engine::WeakRef<ShopPanel>& GridPanelSlot() {
    static engine::WeakRef<ShopPanel> slot;
    return slot;
}

}  // namespace

// An entry's position also picks its icon and the side its frame faces, so reordering this list
// means reordering itemIco with it.
ShopPanel::ShopPanel()
    : allItemsInfo{{0, 0},      {1000, 500}, {1001, 500}, {1002, 500},
                   {1003, 700}, {1004, 700}, {1005, 600}, {1006, 600}} {}

ShopPanel* ShopPanel::Instance() {
    return GridPanelSlot().Get();
}

void ShopPanel::Awake() {
    GridPanelSlot() = this;
}

void ShopPanel::OnDestroy() {
    // Another panel may have taken the slot in its own Awake; only the current holder clears it.
    if (GridPanelSlot().Get() == this)
        GridPanelSlot() = nullptr;
}

void ShopPanel::OnEnable() {
    if (!built_)
        BuildGrid();
    WriteCoins();
}

void ShopPanel::BuildGrid() {
    // Set before the checks: a panel that lacks its parent or card template is not tried again on
    // later showings.
    built_ = true;
    engine::GameObject* parent = listParent.Get();
    if (!parent || !ItemObj)
        return;
    for (std::size_t i = 0; i < allItemsInfo.size(); ++i) {
        engine::GameObject& object = scene().Instantiate(ItemObj, parent);
        auto* card = object.GetComponent<ItemCtrl>();
        if (!card)
            continue;
        // The icon list may be shorter than the price list; cards past its end keep the template's
        // sprite.
        if (engine::Image* icon = card->imgIco.Get(); icon && i < itemIco.size())
            icon->sprite = itemIco[i];
        card->info = allItemsInfo[i];
        if (engine::Text* price = card->txtPrice.Get())
            price->text = std::to_string(card->info.price);
        card->id = card->info.Id;
        // Odd positions mirror the frame, so neighbouring frames face each other.
        if (engine::GameObject* edge = card->selectEdge.Get())
            edge->transform().SetLocalEulerAngles({0.0f, i % 2 == 1 ? 180.0f : 0.0f, 0.0f});
        card->Refresh();
        allItemObjs.emplace_back(card);
    }
}

void ShopPanel::WriteCoins() {
    if (engine::Text* text = txtCoin.Get())
        text->text = std::to_string(Zanth::UserData::Instance().SelfData().CoinCount);
}

bool ShopPanel::Sellable(int id) {
    const GameDataPotint* data = GameDataPotint::Instance();
    // The number is cast unchecked because an unknown type simply finds no row. Without the tables
    // nothing is sellable.
    return data && data->FindSkinCfg(static_cast<SKINTYPE>(id)) != nullptr;
}

bool ShopPanel::Buy(int id, int price) {
    if (!Sellable(id)) {
        engine::Log::Warning("the grid shop does not sell skin {}: no skin row describes it", id);
        return false;
    }
    if (!Zanth::UserData::Instance().BuySkinByCoin(id, price, false))
        return false;
    RefreshAll();
    WriteCoins();
    return true;
}

bool ShopPanel::SetCurUseId(int id) {
    if (!Zanth::UserData::Instance().SetCurUseSkinId(id))
        return false;
    RefreshAll();
    return true;
}

void ShopPanel::RefreshAll() {
    for (const auto& ref : allItemObjs) {
        if (ItemCtrl* card = ref.Get())
            card->Refresh();
    }
}
