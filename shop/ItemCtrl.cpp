/*
 * Reads from the profile whether a grid card's skin is owned and in use, shows that, and passes
 * clicks to the shop panel.
 */
#include "shop/ItemCtrl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "profile/UserData.h"

#include <algorithm>

void ItemCtrl::Refresh() {
    // Without a panel the flags and visuals keep their previous values.
    if (!ShopPanel::Instance()) {
        engine::Log::Warning("{}", kNoPanelLog);
        return;
    }
    const Zanth::UserInfo& info = Zanth::UserData::Instance().SelfData();
    isHad = std::find(info.GotSkins.begin(), info.GotSkins.end(), id) != info.GotSkins.end();
    isCurUse = info.CurUserSkinId == id;
    if (engine::GameObject* edge = selectEdge.Get())
        edge->SetActive(isCurUse);
    if (engine::GameObject* price = priceRoot.Get())
        price->SetActive(!isHad);
}

void ItemCtrl::OnClick() {
    ShopPanel* panel = ShopPanel::Instance();
    if (!panel) {
        engine::Log::Warning("{}", kNoPanelLog);
        return;
    }
    // Goes by the flag from the last Refresh, so Refresh must run after ownership changes.
    if (isHad)
        panel->SetCurUseId(id);
    else
        panel->Buy(id, info.price);
}
