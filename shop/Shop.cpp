/*
 * Assembles the skin and weapon shop into a running main menu. Build first creates an object whose
 * component installs the tip route, then finds the menu's settings panel and places both shop
 * panels beside it, under the same parent. The finished panels are handed to the menu through its
 * own pointers, and two edge buttons are added that close one panel before opening the other. The
 * button and close callbacks hold the menu weakly, so a click after the menu is gone does nothing.
 */
#include "shop/Shop.h"

#include "common/GameContext.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "match/GameManager.h"
#include "menu/DialogTips.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "profile/IProfileTips.h"
#include "shop/ShopLayout.h"
#include "shop/ShopSettings.h"

#include <memory>
#include <string>

using namespace MenuWidgets;

namespace {

// Panel numbers for the menu's ClickExitButton: each panel's close callback passes its own, and
// each side button passes the other panel's.
constexpr int kSkinsExit = 1;
constexpr int kWeaponsExit = 7;

// The profile's "Insufficient coins!" and "Insufficient diamonds!" reach the player as the menu's tip.
class TipsToDialog final : public Zanth::IProfileTips {
  public:
    void ShowTips(std::string_view text) override {
        // With no dialog alive the tip is dropped.
        if (Zanth::DialogTips* tips = Zanth::DialogTips::Instance())
            tips->ShowTips(std::string(text));
    }
};

// Takes the tip route down with the scene, so a later run never shows tips through a gone dialog.
class ShopHooks : public engine::Component {
  public:
    void Awake() override { Zanth::IProfileTips::Set(std::make_shared<TipsToDialog>()); }
    void OnDestroy() override { Zanth::IProfileTips::Set(nullptr); }
};

engine::RectTransform& ShopSideSlot(engine::Scene& scene, engine::GameObject& parent, const char* name,
                                    float y) {
    engine::RectTransform& rt = Node(scene, parent, name, {170.0f, 190.0f}, {-100.0f, y});
    // Anchored to the parent's top right corner, so the slot keeps its distance from that corner
    // at any window size.
    rt.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    return rt;
}

}  // namespace

namespace Shop {

void Build(engine::Scene& scene, GameManager& gameManager) {
    GameContext& context = gameManager.context();
    // Comes before the menu check, so tips are routed even when the panels are not built.
    scene.CreateObject("Shop").AddComponent<ShopHooks>();
    MenuUIManager* menu = MenuUIManager::instance();
    engine::GameObject* settingsPanel = menu ? menu->settingPanel.Get() : nullptr;
    if (!menu || !settingsPanel || !settingsPanel->parent()) {
        engine::Log::Warning("no main menu: the skin and weapon panels are not built");
        return;
    }
    engine::GameObject& panels = *settingsPanel->parent();
    const engine::Canvas* layer = panels.GetComponent<engine::Canvas>();
    // The cards and arrows sort from this order upwards; without a canvas on the parent they start
    // from 0.
    const int sortingBase = layer ? layer->sortingOrder : 0;
    const ShopSettings settings = ShopSettings::Load();
    const engine::WeakRef<MenuUIManager> self = menu;
    auto closer = [self](int exit) {
        // Each closer keeps its own copy of the weak reference and the exit number, since it is
        // called after Build has returned.
        return [self, exit] {
            if (MenuUIManager* m = self.Get())
                m->ClickExitButton(exit);
        };
    };
    engine::GameObject& skins =
        ShopLayout::BuildSkinsPanel(scene, panels, context, settings, sortingBase, closer(kSkinsExit));
    engine::GameObject& weapons =
        ShopLayout::BuildWeaponsPanel(scene, panels, context, settings, sortingBase, closer(kWeaponsExit));
    menu->skinsPanel = &skins;
    menu->knifesPanel = &weapons;

    // Two buttons down the right edge, under the settings and leaderboard buttons. One panel at a time.
    engine::GameObject& root = menu->gameObject();
    engine::RectTransform& skinSlot = ShopSideSlot(scene, root, "skinsBtnRoot", -420.0f);
    IconButton(scene, skinSlot.gameObject(), "skins", "UI/Shop/skins_button", {140.0f, 140.0f}, {0.0f, 20.0f},
               [self] {
                   if (MenuUIManager* m = self.Get()) {
                       m->ClickExitButton(kWeaponsExit);
                       m->ClickSkinsPanel();
                   }
               });
    Label(scene, skinSlot.gameObject(), "Skins", 34.0f, {170.0f, 44.0f}, {0.0f, -72.0f});
    engine::RectTransform& weaponSlot = ShopSideSlot(scene, root, "weaponsBtnRoot", -630.0f);
    IconButton(scene, weaponSlot.gameObject(), "weapons", "UI/Shop/weapons_button", {140.0f, 140.0f},
               {0.0f, 20.0f}, [self] {
                   if (MenuUIManager* m = self.Get()) {
                       m->ClickExitButton(kSkinsExit);
                       m->ClickKnifesPanel();
                   }
               });
    Label(scene, weaponSlot.gameObject(), "Weapons", 34.0f, {170.0f, 44.0f}, {0.0f, -72.0f});
}

}  // namespace Shop
