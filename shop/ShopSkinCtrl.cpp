/*
 * Fills a skin card from its table row and keeps a copy in cfg, which SkinShop needs to make an
 * offer for the card.
 */
#include "shop/ShopSkinCtrl.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "match/GameDataPotint.h"
#include "shop/SkinColor.h"

void ShopSkinCtrl::Display() {
    const GameDataPotint* data = GameDataPotint::Instance();
    const SkinCfg* row = data ? data->FindSkinCfg(skinType) : nullptr;
    if (!row) {
        // Missing tables are not reported here; the warning is for loaded tables that lack this
        // skin.
        if (data)
            engine::Log::Warning("the shop has a card for skin {} but no skin row for it",
                                 static_cast<int>(skinType));
        cfg.reset();
        return;
    }
    cfg = *row;
    if (engine::Text* name = txtName.Get())
        name->text = row->Name;
    ShowStat(kSpeed, row->MoveSpeed);
    ShowStat(kLife, row->LifeCap);
    ShowRarity(row->Rarity);
    ShowColor();
}

void ShopSkinCtrl::ShowColor() {
    // Kept apart from Display so a colour step can retint the body without reading the row again.
    if (engine::Image* body = image.Get())
        body->color = SkinColor::Stored(skinType);
}
