// MenuUIManager::Build: the main menu's widgets. The layout is authored for the 1080 x 1920
// reference: the title and wallet along the top, the player's character in the open middle (the
// arena shows through), and the mode, name and Play controls in the lower third, where a thumb or a
// mouse finds them. Panels slide up from below over a dimmed menu.

#include "menu/MenuLayout.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAssets.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "menu/CloseAni_FadeIn.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"

using namespace MenuWidgets;

namespace {

// Sorting orders of the menu's layers. The mask is created at 3, between the main canvas and the
// panels, and the blocker lies above the panels so that it covers them while one slides.
constexpr int kMainMenuOrder = 0;
constexpr int kMenuPanelsOrder = 5;
constexpr int kMenuBlockerOrder = 8;

// A nested canvas over the whole screen that draws (and takes presses) as its own layer.
engine::Canvas& MenuLayer(engine::Scene& scene, engine::GameObject& parent, const char* name, int order) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    rt.Stretch();
    auto& canvas = rt.gameObject().AddComponent<engine::Canvas>();
    canvas.overrideSorting = true;
    // The order is only a starting value for the wallet and the mask: SetCoin_DiamondLay rewrites
    // both when a shop panel opens or closes.
    canvas.sortingOrder = order;
    return canvas;
}

// Gives both anchors the same point, so the node keeps its fixed size and `at` becomes an offset
// from that point of the parent. With anchor {1, 1}, an `at` of {-100, -85} lies 100 left of and
// 85 below the top right corner.
engine::RectTransform& MenuAnchored(engine::Scene& scene, engine::GameObject& parent, const char* name,
                                    glm::vec2 anchor, glm::vec2 size, glm::vec2 at) {
    engine::RectTransform& rt = Node(scene, parent, name, size, at);
    rt.SetAnchors(anchor, anchor);
    return rt;
}

// A wallet pill: icon and amount.
engine::Text& MenuWalletPill(engine::Scene& scene, engine::GameObject& parent, const char* name,
                             const char* icon, glm::vec2 at) {
    engine::RectTransform& pill = MenuAnchored(scene, parent, name, {0.0f, 1.0f}, {300.0f, 96.0f}, at);
    auto& back = pill.gameObject().AddComponent<engine::Image>();
    back.sprite = engine::SpriteAssets::Get("UI/Menu/panel");
    back.color = engine::Color{0.05f, 0.08f, 0.14f, 0.78f};
    // Decoration is no target for presses, so they reach whatever lies beneath it.
    back.raycastTarget = false;
    engine::RectTransform& ico = Node(scene, pill.gameObject(), "icon", {86.0f, 86.0f}, {-112.0f, 0.0f});
    auto& image = ico.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteAssets::Get(icon);
    image.preserveAspect = true;
    image.raycastTarget = false;
    // The "0" stands only until UpdateCoinText or UpdataDiamondText writes the real count into the
    // returned label.
    return Label(scene, pill.gameObject(), "0", 54.0f, {190.0f, 90.0f}, {40.0f, 2.0f}, false,
                 engine::TextAnchor::MiddleLeft);
}

// Both buttons end in ClickRateStarButton, which slides the panel away and remembers the answer;
// only `true` can open the store page. The stars are pictures and take no presses. The panel is
// returned active, and the caller hides it.
engine::GameObject& BuildRateUsPanel(engine::Scene& scene, engine::GameObject& parent, MenuUIManager& menu) {
    engine::Image& panel = Panel(scene, parent, "rateUsPanel", {880.0f, 760.0f}, {0.0f, 0.0f});
    Label(scene, panel.gameObject(), "Enjoying Ringblade?", 68.0f, {800.0f, 100.0f}, {0.0f, 270.0f});
    for (int i = 0; i < 5; ++i) {
        // The five stars land at x = -280, -140, 0, 140 and 280: centred on the panel, with 20
        // between neighbours that are 120 wide.
        engine::RectTransform& star = Node(scene, panel.gameObject(), "star", {120.0f, 120.0f},
                                           {-280.0f + 140.0f * static_cast<float>(i), 110.0f});
        auto& image = star.gameObject().AddComponent<engine::Image>();
        image.sprite = engine::SpriteAssets::Get("UI/Menu/star");
        image.raycastTarget = false;
    }
    engine::Text& ask = Label(scene, panel.gameObject(), "A rating helps other players find the game.", 44.0f,
                              {760.0f, 140.0f}, {0.0f, -40.0f});
    ask.wrap = true;
    // The callbacks hold a weak reference, so a press that arrives after the menu is gone does
    // nothing instead of using a dead pointer.
    const engine::WeakRef<MenuUIManager> self = &menu;
    TextButton(scene, panel.gameObject(), "rate", "Rate", {340.0f, 130.0f}, {-190.0f, -250.0f}, kGold,
               [self] {
                   if (MenuUIManager* m = self.Get())
                       m->ClickRateStarButton(true);
               });
    TextButton(
        scene, panel.gameObject(), "later", "Later", {340.0f, 130.0f}, {190.0f, -250.0f}, kSlate,
        [self] {
            if (MenuUIManager* m = self.Get())
                m->ClickRateStarButton(false);
        },
        true);
    return panel.gameObject();
}

}  // namespace

// Creates the widgets and stores those that change later in the menu component's fields.
// References such as skinsPanel and signPanel are not set here, which is why the menu's methods
// test each panel before using it.
MenuUIManager& MenuUIManager::Build(engine::Scene& scene, GameManager& gameManager) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "MainMenu", kMainMenuOrder);
    engine::GameObject& root = canvas.gameObject();
    auto& menu = root.AddComponent<MenuUIManager>(gameManager);
    menu.settings = MenuSettings::Load();
    const engine::WeakRef<MenuUIManager> self = &menu;
    // Turns a member function without arguments into a button callback. The weak reference is
    // looked up at each press, so the callback may outlive the menu.
    auto call = [self](void (MenuUIManager::*method)()) {
        return [self, method] {
            if (MenuUIManager* m = self.Get())
                (m->*method)();
        };
    };

    // Shades at the top and bottom keep the texts readable over the arena.
    engine::RectTransform& top = engine::RectTransform::Create(scene, "shadeTop", &root);
    // Anchors from 0 to 1 across with a width delta of 0 make the shade as wide as the canvas. The
    // pivot on the top edge lets its 640 of height hang down from there.
    top.anchorMin = {0.0f, 1.0f};
    top.anchorMax = {1.0f, 1.0f};
    top.pivot = {0.5f, 1.0f};
    top.sizeDelta = {0.0f, 640.0f};
    auto& topShade = top.gameObject().AddComponent<engine::Image>();
    topShade.sprite = engine::SpriteAssets::Get("UI/Menu/shade_top");
    topShade.raycastTarget = false;
    engine::RectTransform& bottom = engine::RectTransform::Create(scene, "shadeBottom", &root);
    // The same arrangement mirrored: with the pivot on the bottom edge, the 900 of height grows
    // upwards.
    bottom.anchorMin = {0.0f, 0.0f};
    bottom.anchorMax = {1.0f, 0.0f};
    bottom.pivot = {0.5f, 0.0f};
    bottom.sizeDelta = {0.0f, 900.0f};
    auto& bottomShade = bottom.gameObject().AddComponent<engine::Image>();
    bottomShade.sprite = engine::SpriteAssets::Get("UI/Menu/shade");
    bottomShade.raycastTarget = false;

    // Title.
    engine::RectTransform& title =
        MenuAnchored(scene, root, "title", {0.5f, 1.0f}, {1000.0f, 400.0f}, {0.0f, -330.0f});
    // The dark, half-transparent copy sits 8 to the right of and 8 below the gold title made after
    // it, which gives the title a drop shadow. Both texts must stay the same.
    Label(scene, title.gameObject(), "RINGBLADE", 170.0f, {1000.0f, 220.0f}, {8.0f, 22.0f}, false,
          engine::TextAnchor::MiddleCenter, engine::Color{0.1f, 0.06f, 0.0f, 0.55f});
    Label(scene, title.gameObject(), "RINGBLADE", 170.0f, {1000.0f, 220.0f}, {0.0f, 30.0f}, false,
          engine::TextAnchor::MiddleCenter, kGold);
    Label(scene, title.gameObject(), "Throw. Grow. Survive.", 54.0f, {1000.0f, 80.0f}, {0.0f, -110.0f});

    // Wallet (its own layer: it rises above the shop panels).
    engine::Canvas& wallet = MenuLayer(scene, root, "wallet", 0);
    menu.coinDiamondLayer = &wallet;
    // The two pills are 300 wide and placed 330 apart (190 and 520), which leaves 30 between them.
    menu.coinText = &MenuWalletPill(scene, wallet.gameObject(), "coins", "UI/Menu/coin", {190.0f, -80.0f});
    menu.diamondText =
        &MenuWalletPill(scene, wallet.gameObject(), "diamonds", "UI/Menu/diamond", {520.0f, -80.0f});

    engine::RectTransform& settingRoot =
        MenuAnchored(scene, root, "settingBtnRoot", {1.0f, 1.0f}, {140.0f, 140.0f}, {-100.0f, -85.0f});
    // The button hangs under a root of its own because SetCoin_DiamondLay switches the whole root
    // off while the wallet is raised for a shop panel.
    menu.settingBtnRoot = &settingRoot.gameObject();
    IconButton(scene, settingRoot.gameObject(), "settings", "UI/Menu/gear", {120.0f, 120.0f}, {0.0f, 0.0f},
               call(&MenuUIManager::ClickSettingPanel));
    engine::RectTransform& rankingRoot =
        MenuAnchored(scene, root, "rankingBtnRoot", {1.0f, 1.0f}, {140.0f, 140.0f}, {-100.0f, -235.0f});
    menu.rankingBtnRoot = &rankingRoot.gameObject();
    IconButton(scene, rankingRoot.gameObject(), "ranking", "UI/Leaderboard/trophy", {120.0f, 120.0f},
               {0.0f, 0.0f}, call(&MenuUIManager::ClickLeaderBoardButton));
    // Hidden until ShowRankingButton finds that the ranking service has a board to show.
    rankingRoot.gameObject().SetActive(false);

    // Mode, name and Play, from the bottom up.
    engine::RectTransform& controls =
        MenuAnchored(scene, root, "controls", {0.5f, 0.0f}, {1000.0f, 760.0f}, {0.0f, 420.0f});
    // The children are placed relative to this box, which sits 420 above the bottom edge: Play at
    // -110 ends up 310 above the edge and the mode row at 260 ends up at 680.
    engine::GameObject& c = controls.gameObject();
    engine::Image& modeBack =
        Panel(scene, c, "mode", {600.0f, 120.0f}, {0.0f, 260.0f}, engine::Color{0.05f, 0.08f, 0.14f, 0.78f});
    // Empty for now; RefreshModeText fills it with the translated format and the current mode.
    menu.gameModeText =
        &Label(scene, modeBack.gameObject(), "", 52.0f, {580.0f, 110.0f}, {0.0f, 2.0f}, false);
    IconButton(scene, c, "modeLeft", "UI/Menu/arrow_left", {110.0f, 110.0f}, {-375.0f, 260.0f},
               call(&MenuUIManager::ClickGameModeLeftArrowButton));
    IconButton(scene, c, "modeRight", "UI/Menu/arrow_right", {110.0f, 110.0f}, {375.0f, 260.0f},
               call(&MenuUIManager::ClickGameModeRightArrowButton));

    engine::RectTransform& fieldRt = Node(scene, c, "nameInputField", {600.0f, 110.0f}, {0.0f, 110.0f});
    auto& fieldBack = fieldRt.gameObject().AddComponent<engine::Image>();
    fieldBack.sprite = engine::SpriteAssets::Get("UI/Menu/field");
    auto& field = fieldRt.gameObject().AddComponent<engine::InputField>();
    engine::Text& fieldText = Label(scene, fieldRt.gameObject(), "", 52.0f, {540.0f, 100.0f}, {0.0f, 0.0f},
                                    false, engine::TextAnchor::MiddleCenter, kInk);
    engine::Text& placeholder =
        Label(scene, fieldRt.gameObject(), "Your name", 48.0f, {540.0f, 100.0f}, {0.0f, 0.0f}, true,
              engine::TextAnchor::MiddleCenter, engine::Color{0.3f, 0.3f, 0.3f, 0.7f});
    field.textComponent = &fieldText;
    field.placeholder = &placeholder;
    // The same limit that ChangeName cuts to, so typing and cutting agree on the longest name.
    field.characterLimit = gameManager.MaxNameLength;
    // The key must stay equal to kMenuPlayerNameKey, under which ChangeName stores the name.
    // Setting the text without notifying keeps this first fill from running the onEndEdit handler,
    // so the fallback "Player" is not written to the preferences.
    field.SetTextWithoutNotify(engine::PlayerPrefs::GetString("PlayerName", "Player"));
    // A finished edit goes through ChangeName, which cuts the name, writes it back to the field,
    // stores it and refreshes the character's label.
    field.onEndEdit.Subscribe(menu, [self](const std::string& text) {
        if (MenuUIManager* m = self.Get())
            m->ChangeName(text);
    });
    menu.nameInputField = &field;
    IconButton(scene, c, "randomName", "UI/Menu/dice", {110.0f, 110.0f}, {375.0f, 110.0f},
               call(&MenuUIManager::ClickRamdonName));

    engine::Button& play = TextButton(scene, c, "play", "Play", {620.0f, 190.0f}, {0.0f, -110.0f}, kGold,
                                      call(&MenuUIManager::ClickPlayButton));
    if (engine::Text* label = ButtonLabel(play))
        label->fontSize = 88.0f;
    Label(scene, c, "WASD or arrows steer, Space throws, Shift boosts", 38.0f, {1000.0f, 60.0f},
          {0.0f, -290.0f});

    // The connection step's indicator, over the character.
    engine::RectTransform& connecting = Node(scene, root, "connectionText", {800.0f, 90.0f}, {0.0f, -250.0f});
    engine::Text& connectingLabel =
        Label(scene, connecting.gameObject(), "Connecting", 56.0f, {800.0f, 90.0f}, {0.0f, 0.0f});
    (void)connectingLabel;
    // The label and the spinner below stay hidden until Connect shows them, and it hides both
    // again after its wait.
    connecting.gameObject().SetActive(false);
    menu.connectionText = &connecting.gameObject();
    engine::RectTransform& spinner = Node(scene, root, "loadingImage", {120.0f, 120.0f}, {0.0f, -140.0f});
    auto& spin = spinner.gameObject().AddComponent<engine::Image>();
    spin.sprite = engine::SpriteAssets::Get("UI/Menu/spinner");
    spin.raycastTarget = false;
    spinner.gameObject().SetActive(false);
    menu.loadingImage = &spin;

    // Dimming behind open panels, the panels, and the blocker that holds presses while one moves.
    engine::Canvas& mask = MenuLayer(scene, root, "mask", 3);
    // SetCoin_DiamondLay(0) puts the mask back to the literal 3 used above, so the two numbers
    // have to change together.
    menu.maskLayer = &mask;
    engine::RectTransform& dim = engine::RectTransform::Create(scene, "blackPanel", &mask.gameObject());
    dim.Stretch();
    dim.gameObject().AddComponent<engine::Image>().color = engine::Color{0.0f, 0.02f, 0.05f, 0.72f};
    dim.gameObject().AddComponent<CloseAni_FadeIn>();
    // Slide switches the dimming on when a panel opens and off as soon as one starts to close.
    dim.gameObject().SetActive(false);
    menu.blackPanel = &dim.gameObject();

    engine::Canvas& panels = MenuLayer(scene, root, "panels", kMenuPanelsOrder);
    engine::GameObject& settings = MenuLayout::BuildSettingsPanel(scene, panels.gameObject(), menu);
    // Panels start inactive; Slide activates one when it is opened.
    settings.SetActive(false);
    menu.settingPanel = &settings;
    engine::GameObject& rate = BuildRateUsPanel(scene, panels.gameObject(), menu);
    rate.SetActive(false);
    menu.rateUsPanel = &rate;

    engine::Canvas& blocker = MenuLayer(scene, root, "blocker", kMenuBlockerOrder);
    engine::RectTransform& block =
        engine::RectTransform::Create(scene, "ignoreRaycastPanel", &blocker.gameObject());
    block.Stretch();
    // With alpha 0 the image is invisible but still catches presses over the whole screen, unlike
    // the decoration above, which has raycastTarget turned off.
    block.gameObject().AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    // Active only while Slide moves a panel; left on, it would hold back every press on the menu.
    block.gameObject().SetActive(false);
    menu.ignoreRaycastPanel = &block.gameObject();

    // Comes last because it works through settingBtnRoot, coinDiamondLayer and maskLayer, which
    // have to be set by then. Order 0 is the plain menu: settings button shown, wallet at 0, mask
    // at 3.
    menu.SetCoin_DiamondLay(0);
    return menu;
}
