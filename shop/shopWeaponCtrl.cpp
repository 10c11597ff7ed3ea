/*
 * Fills a weapon card from its table row and keeps a copy in cfg, from which WeaponShop takes the
 * prices, rarity and icon.
 */
#include "shop/shopWeaponCtrl.h"

#include "engine/core/Log.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameDataPotint.h"

void shopWeaponCtrl::Display() {
    const GameDataPotint* data = GameDataPotint::Instance();
    const WeaponCfg* row = data ? data->FindWeaponCfg(weaponType) : nullptr;
    if (!row) {
        if (data)
            engine::Log::Warning("the shop has a card for weapon {} but no weapon row for it",
                                 static_cast<int>(weaponType));
        // Drops a row kept from an earlier Display, so WeaponShop stops offering the card.
        cfg.reset();
        return;
    }
    cfg = *row;
    if (engine::Image* icon = image.Get())
        icon->sprite = engine::SpriteAssets::Get(row->sprite);
    // The name comes from the card's own displayName, not from the row as on a skin card, so it
    // must be set before Display runs.
    if (engine::Text* name = txtName.Get())
        name->text = engine::Localization::Translate(displayName, displayName);
    ShowStat(kDistance, row->AtkDistance);
    ShowStat(kSpeed, row->FlySpeed);
    ShowStat(kRange, row->AtkRange);
    ShowRarity(row->Rarity);
}
