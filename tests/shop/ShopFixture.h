#pragma once
// The game as a player starts it, on the menu, with the shop's two panels reachable: helpers to open
// a panel with the menu's own button, bring a card to the front and read the panel's state.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "match/GameDataPotint.h"
#include "menu/DialogTips.h"
#include "menu/MenuFixture.h"
#include "profile/UserData.h"
#include "shop/ScrollerLineCtrl.h"
#include "shop/SkinShop.h"
#include "shop/WeaponShop.h"

#include <string>

namespace testsupport {

class ShopFixture : public MenuFixture {
  protected:
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* o = Menu().gameObject().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    void Press(engine::GameObject& button) {
        if (auto* b = button.GetComponent<engine::Button>())
            b->onClick();
        Frames(1);
    }
    SkinShop& OpenSkins() {
        Press(*Find("skinsBtnRoot").Find("skins"));
        return *Menu().skinsPanel.Get()->GetComponent<SkinShop>();
    }
    WeaponShop& OpenWeapons() {
        Press(*Find("weaponsBtnRoot").Find("weapons"));
        return *Menu().knifesPanel.Get()->GetComponent<WeaponShop>();
    }
    /// Steps the list until card `index` is in front (arrows only, as a player would).
    void Centre(CardShop& shop, int index) {
        ScrollerLineCtrl& line = *shop.scrollerLineCtrl.Get();
        // Card i rests in the middle at step -(i + 1) / 2 for odd i and i / 2 for even i.
        const int step = index % 2 == 1 ? -(index + 1) / 2 : index / 2;
        for (int guard = 0; line.curIdx != step && guard < 10; ++guard)
            line.BtnController(step > line.curIdx);
        Frames(30);
        ASSERT_EQ(shop.curIndex(), index);
    }
    static bool Shown(const engine::WeakRef<engine::GameObject>& part) {
        return part.Get() && part.Get()->activeInHierarchy();
    }
    Zanth::UserData& Profile() { return Zanth::UserData::Instance(); }
    const Zanth::UserInfo& Info() { return Profile().SelfData(); }
    Zanth::DialogTips* Tips() { return Zanth::DialogTips::Existing(); }
    bool TipShown() { return Tips() && Tips()->IsShown(); }
};

}  // namespace testsupport
