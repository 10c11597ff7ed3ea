/*
 * Builds the two shop panels out of plain UI nodes and binds them to their shop components. Each
 * panel builder runs the same sequence: the frame with its list and arrows, the shop component,
 * one card per type in the settings, then the action buttons, and last it hides the panel. The
 * builders create widgets and store references to them in the shop, the cards and the list; the
 * placeholder texts are there to be overwritten through those references. The list arrows, colour
 * arrows and action buttons hold weak references to their targets and do nothing once these are
 * gone.
 */
#include "shop/ShopLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "menu/MenuWidgets.h"
#include "shop/CustomScrollerToLineCtrl.h"
#include "shop/ScrollerLineCtrl.h"
#include "shop/ShopSettings.h"
#include "shop/ShopSkinCtrl.h"
#include "shop/SkinShop.h"
#include "shop/WeaponShop.h"
#include "shop/shopWeaponCtrl.h"

#include <array>
#include <string>
#include <vector>

using namespace MenuWidgets;

namespace {

constexpr glm::vec2 kShopSheetSize{1080.0f, 900.0f};
// Heights count from the sheet's centre. The viewport covers 130 - 235 = -105 up to 365, the
// colour arrows -195 to -105 and the action buttons -360 to -220, so changing one height can make
// neighbours overlap.
constexpr float kShopListY = 130.0f;
constexpr float kShopViewHeight = 470.0f;
// Wider than the sheet's content: a landscape window shows the outer cards whole.
constexpr float kShopViewWidth = 1400.0f;
constexpr float kShopArrowInset = 60.0f;
constexpr float kShopActionY = -290.0f;
constexpr engine::Color kShopSheet{0.06f, 0.09f, 0.16f, 1.0f};
constexpr engine::Color kShopDim{0.02f, 0.03f, 0.06f, 0.55f};
constexpr engine::Color kShopUsedColor{0.3f, 0.78f, 0.45f, 1.0f};
// The place in the list is the weapon type's number, so the order must follow those numbers.
constexpr std::array<const char*, 5> kWeaponNames{"Knife", "Ring", "Bomb", "Windmill", "Lava ball"};

// Adds a picture that takes no pointer input, so presses go through to whatever lies under it. The
// aspect is kept by default; callers that need the sprite to fill its box, such as the marks and
// the price tag, switch that off afterwards.
engine::Image& ShopPicture(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           const std::string& sprite, glm::vec2 size, glm::vec2 at) {
    engine::RectTransform& rt = Node(scene, parent, name, size, at);
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = sprite.empty() ? nullptr : engine::SpriteAssets::Get(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A bar for display only: neither image takes input and the slider is not interactable. Its value
// is set from code, in ShopCard::ShowStat.
engine::Slider& ShopStatSlider(engine::Scene& scene, engine::GameObject& parent, glm::vec2 at) {
    engine::RectTransform& rt = Node(scene, parent, "slider", {100.0f, 16.0f}, at);
    auto& back = rt.gameObject().AddComponent<engine::Image>();
    back.sprite = engine::SpriteAssets::Get("UI/Shop/bar_back");
    back.raycastTarget = false;
    engine::RectTransform& fill = engine::RectTransform::Create(scene, "fill", &rt.gameObject());
    fill.Stretch();
    auto& fillImage = fill.gameObject().AddComponent<engine::Image>();
    fillImage.sprite = engine::SpriteAssets::Get("UI/Shop/bar_fill");
    fillImage.raycastTarget = false;
    auto& slider = rt.gameObject().AddComponent<engine::Slider>();
    slider.minValue = 0.0f;
    // Ratings run from 0 to 5 in whole steps, so a rating of 3 fills 3 / 5 = 60% of the bar.
    slider.maxValue = 5.0f;
    slider.wholeNumbers = true;
    slider.interactable = false;
    slider.fillRect = &fill;
    return slider;
}

// The key is both the object's name and the text on it. Both marks of a card take the same place,
// which works because ShowState turns on at most one of them; they stay hidden until it runs.
engine::GameObject& ShopMark(engine::Scene& scene, engine::GameObject& parent, const char* key,
                             engine::Color color) {
    engine::Image& pill = ShopPicture(scene, parent, key, "UI/Shop/mark", {170.0f, 50.0f}, {0.0f, 196.0f});
    pill.preserveAspect = false;
    pill.color = color;
    Label(scene, pill.gameObject(), key, 30.0f, {170.0f, 50.0f}, {0.0f, 1.0f}, true,
          engine::TextAnchor::MiddleCenter, kInk);
    pill.gameObject().SetActive(false);
    return pill.gameObject();
}

// The parts every card has; the card component is already on `root`.
void BuildCardParts(engine::Scene& scene, engine::GameObject& root, ShopCard& card,
                    const ShopSettings& settings, const std::vector<const char*>& statNames,
                    const std::string& picture) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    // Each card gets its own canvas, so the list can change which card is in front through the
    // sorting order, without reordering the children.
    canvas.overrideSorting = true;
    auto& back = root.AddComponent<engine::Image>();
    back.sprite = engine::SpriteAssets::Get("UI/Shop/card");
    back.color = settings.RarityColor(1);
    card.rarityColors = settings.rarityColors;
    back.raycastTarget = true;
    card.background = &back;
    const glm::vec2 size = settings.cardSize;
    // Places are measured from the card's centre, so the top edge is at half the height. The
    // picture, name, stars and stats hang from it; the price tag is measured from the bottom edge,
    // -top.
    const float top = size.y / 2.0f;
    ShopPicture(scene, root, "glow", "UI/Shop/card_glow", {size.x, size.x}, {0.0f, top - 120.0f});
    card.image = &ShopPicture(scene, root, "picture", picture, {170.0f, 170.0f}, {0.0f, top - 120.0f});
    card.txtName = &Label(scene, root, "", 38.0f, {size.x, 50.0f}, {0.0f, top - 232.0f}, false);

    engine::RectTransform& stars = Node(scene, root, "stars", {180.0f, 32.0f}, {0.0f, top - 272.0f});
    // Five stars, 34 apart and centred: i - 2 runs from -2 to 2, giving x from -68 to 68.
    // ShowRarity lights them in the order they are created here, from left to right.
    for (int i = 0; i < 5; ++i)
        ShopPicture(scene, stars.gameObject(), "star", "UI/Menu/star", {30.0f, 30.0f},
                    {static_cast<float>(i - 2) * 34.0f, 0.0f});
    card.starsParent = &stars.gameObject();

    // The rows step down by 28: three stats sit 306, 334 and 362 below the top edge.
    float y = top - 306.0f;
    for (const char* name : statNames) {
        Label(scene, root, name, 24.0f, {96.0f, 30.0f}, {-70.0f, y}, true, engine::TextAnchor::MiddleRight);
        engine::Slider& slider = ShopStatSlider(scene, root, {36.0f, y});
        engine::Text& number = Label(scene, root, "0", 26.0f, {30.0f, 30.0f}, {104.0f, y}, false,
                                     engine::TextAnchor::MiddleLeft);
        // The order of statNames becomes the row number ShowStat takes: on a weapon card Distance
        // is 0, Speed 1 and Range 2.
        card.stats.push_back({&number, &slider});
        y -= 28.0f;
    }

    engine::Image& tag =
        ShopPicture(scene, root, "priceRoot", "UI/Shop/mark", {160.0f, 44.0f}, {0.0f, -top + 26.0f});
    tag.preserveAspect = false;
    tag.color = engine::Color{1.0f, 0.96f, 0.86f, 1.0f};
    card.priceIcon =
        &ShopPicture(scene, tag.gameObject(), "icon", "UI/Menu/coin", {34.0f, 34.0f}, {-50.0f, 0.0f});
    card.priceText = &Label(scene, tag.gameObject(), "0", 30.0f, {100.0f, 40.0f}, {18.0f, 1.0f}, false,
                            engine::TextAnchor::MiddleCenter, settings.priceColor);
    card.priceRoot = &tag.gameObject();
    card.usedMark = &ShopMark(scene, root, "In use", kShopUsedColor);
    card.ownedMark = &ShopMark(scene, root, "Owned", kSlate);

    // Last child: the list dims every card but the front one with it.
    engine::Image& mask = ShopPicture(scene, root, "mask", "UI/Shop/card", size, {0.0f, 0.0f});
    mask.preserveAspect = false;
    mask.color = kShopDim;
}

// Keeps the list's arrows at the sides of the cards: in a narrow window at its edges, in a wide one
// just past the outer cards, so they never cover the front cards.
class ShopArrowSpread : public engine::Component {
  public:
    engine::WeakRef<engine::RectTransform> left;
    engine::WeakRef<engine::RectTransform> right;

    // Runs every frame, so the arrows follow a resized window; only x is changed, and the height
    // stays as built.
    void LateUpdate() override {
        engine::RectTransform* l = left.Get();
        engine::RectTransform* r = right.Get();
        const engine::Canvas* root = l ? l->rootCanvas() : nullptr;
        if (!l || !r || !root)
            return;
        // A root canvas 1080 wide gives 540 - 60 = 480, inside its edges; one 1920 wide is capped
        // at 1400 and gives 700 - 60 = 640.
        const float x = std::min(root->size().x, kShopViewWidth) / 2.0f - kShopArrowInset;
        l->SetAnchoredPosition({-x, l->anchoredPosition().y});
        r->SetAnchoredPosition({x, r->anchoredPosition().y});
    }
};

// What BuildShopFrame hands to the panel builders. The plain pointers are used only while a panel
// is being built; callbacks that run later take weak references instead.
struct ShopPanelParts {
    engine::GameObject* root = nullptr;
    engine::GameObject* list = nullptr;
    ScrollerLineCtrl* line = nullptr;
    engine::GameObject* actions = nullptr;
};

ShopPanelParts BuildShopFrame(engine::Scene& scene, engine::GameObject& parent, const char* name,
                              const char* title, const ShopSettings& settings, int sortingBase) {
    ShopPanelParts parts;
    engine::RectTransform& rootRt = engine::RectTransform::Create(scene, name, &parent);
    // Across the whole width (a wide window gets a drawer, not a floating card); content centred.
    rootRt.anchorMin = {0.0f, 0.0f};
    // Both anchors lie on the parent's bottom edge, from its left to its right side, so a width
    // delta of 0 means the full parent width while the height stays 900.
    rootRt.anchorMax = {1.0f, 0.0f};
    rootRt.pivot = {0.5f, 0.0f};
    rootRt.sizeDelta = {0.0f, kShopSheetSize.y};
    rootRt.SetAnchoredPosition({0.0f, 0.0f});
    auto& sheet = rootRt.gameObject().AddComponent<engine::Image>();
    sheet.color = kShopSheet;
    parts.root = &rootRt.gameObject();
    engine::RectTransform& rim = engine::RectTransform::Create(scene, "rim", parts.root);
    rim.anchorMin = {0.0f, 1.0f};
    rim.anchorMax = {1.0f, 1.0f};
    rim.sizeDelta = {0.0f, 8.0f};
    rim.SetAnchoredPosition({0.0f, -4.0f});
    rim.gameObject().AddComponent<engine::Image>().color = kGold;
    // Children are placed from the sheet's centre.
    engine::RectTransform& body = Node(scene, *parts.root, "body", kShopSheetSize, {0.0f, 0.0f});
    body.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    engine::GameObject& b = body.gameObject();
    Label(scene, b, title, 64.0f, {600.0f, 90.0f}, {0.0f, 395.0f}, true, engine::TextAnchor::MiddleCenter,
          kGold);

    engine::RectTransform& view =
        Node(scene, b, "viewport", {kShopViewWidth, kShopViewHeight}, {0.0f, kShopListY});
    auto& viewImage = view.gameObject().AddComponent<engine::Image>();
    viewImage.color = engine::Color{0.0f, 0.0f, 0.0f, 0.0f};
    view.gameObject().AddComponent<engine::RectMask2D>();
    engine::RectTransform& list = Node(scene, view.gameObject(), "list", {100.0f, 100.0f}, {0.0f, 0.0f});
    auto& line = list.gameObject().AddComponent<ScrollerLineCtrl>();
    line.offsetOfChildX = settings.offsetOfChildX;
    line.snapSeconds = settings.snapSeconds;
    line.sortingBase = sortingBase;
    auto& scroller = view.gameObject().AddComponent<CustomScrollerToLineCtrl>();
    scroller.content = &list;
    parts.list = &list.gameObject();
    parts.line = &line;

    // The arrows draw over the cards.
    engine::RectTransform& arrows = Node(scene, b, "arrows", kShopSheetSize, {0.0f, 0.0f});
    // The layer has the size and centre of the body, so places on it are the same as places on the
    // sheet.
    auto& arrowCanvas = arrows.gameObject().AddComponent<engine::Canvas>();
    arrowCanvas.overrideSorting = true;
    // Card canvases reach at most sortingBase + 10, so 11 puts the arrows one step above the front
    // card.
    arrowCanvas.sortingOrder = sortingBase + 11;
    const engine::WeakRef<ScrollerLineCtrl> lineRef = &line;
    auto& spread = arrows.gameObject().AddComponent<ShopArrowSpread>();
    spread.left = IconButton(scene, arrows.gameObject(), "left", "UI/Menu/arrow_left", {110.0f, 110.0f},
                             {-475.0f, kShopListY},
                             [lineRef] {
                                 // The left arrow moves the list to the right, which brings the
                                 // card on the left to the middle; hence true here and false for
                                 // the right arrow.
                                 if (ScrollerLineCtrl* l = lineRef.Get())
                                     l->BtnController(true);
                             })
                      .gameObject()
                      .GetComponent<engine::RectTransform>();
    spread.right = IconButton(scene, arrows.gameObject(), "right", "UI/Menu/arrow_right", {110.0f, 110.0f},
                              {475.0f, kShopListY},
                              [lineRef] {
                                  if (ScrollerLineCtrl* l = lineRef.Get())
                                      l->BtnController(false);
                              })
                       .gameObject()
                       .GetComponent<engine::RectTransform>();
    // The action buttons are built on the arrow layer too, so they share its order above the
    // cards.
    parts.actions = &arrows.gameObject();
    Label(scene, b, "Left / right to choose, Space to take, Esc to close", 30.0f, {1000.0f, 44.0f},
          {0.0f, -405.0f}, true, engine::TextAnchor::MiddleCenter, kSlate);
    return parts;
}

// The close button and the action buttons, bound to the shop.
void BuildShopActions(engine::Scene& scene, engine::GameObject& layer, CardShop& shop,
                      const ShopSettings& settings, const std::function<void()>& onClose) {
    IconButton(scene, layer, "close", "UI/Menu/close", {100.0f, 100.0f}, {470.0f, 390.0f}, onClose, true);
    const engine::WeakRef<CardShop> self = &shop;
    // The action buttons and the not-for-sale plate share one size and place, so the shop has to
    // show one at a time; two active together would cover each other.
    const glm::vec2 size{440.0f, 140.0f};
    const glm::vec2 at{0.0f, kShopActionY};
    engine::Button& using_ = TextButton(scene, layer, "btnUsing", "In use", size, at, kSlate, nullptr);
    using_.interactable = false;
    shop.btnUsing = &using_.gameObject();
    shop.btnEquio = &TextButton(scene, layer, "btnEquio", "Equip", size, at, kTeal, [self] {
                         if (CardShop* s = self.Get())
                             s->Euqip();
                     }).gameObject();
    // Builds a buy button and returns its price label for the shop to fill in. The caption is
    // empty because the icon and the price are separate children. The member function in `call`
    // runs only while the shop is alive. A name other than btnToBuyCoin is stored as the diamond
    // button.
    auto priced = [&](const char* name, const char* icon, auto call) -> engine::Text& {
        engine::Button& button = TextButton(scene, layer, name, "", size, at, kGold, [self, call] {
            if (CardShop* s = self.Get())
                (s->*call)();
        });
        ShopPicture(scene, button.gameObject(), "icon", icon, {72.0f, 72.0f}, {-120.0f, 2.0f});
        engine::Text& price = Label(scene, button.gameObject(), "0", 60.0f, {260.0f, 110.0f}, {50.0f, 4.0f},
                                    false, engine::TextAnchor::MiddleCenter, settings.priceColor);
        (name == std::string("btnToBuyCoin") ? shop.btnToBuyCoin : shop.btnToBuyDiamond) =
            &button.gameObject();
        return price;
    };
    shop.txtCoinNeed = &priced("btnToBuyCoin", "UI/Menu/coin", &CardShop::BuybyCoin);
    shop.txtDiamodNeed = &priced("btnToBuyDiamond", "UI/Menu/diamond", &CardShop::BuybyDaimond);
    engine::Image& sold = ShopPicture(scene, layer, "notForSale", "UI/Shop/mark", size, at);
    sold.preserveAspect = false;
    sold.color = engine::Color{0.3f, 0.34f, 0.42f, 1.0f};
    Label(scene, sold.gameObject(), "Not for sale", 48.0f, size, {0.0f, 2.0f});
    shop.notForSale = &sold.gameObject();
    // All five start hidden, so no two overlap before the shop has chosen one.
    for (auto* b :
         {&shop.btnUsing, &shop.btnEquio, &shop.btnToBuyCoin, &shop.btnToBuyDiamond, &shop.notForSale})
        if (engine::GameObject* o = b->Get())
            o->SetActive(false);
}

}  // namespace

namespace ShopLayout {

engine::GameObject& BuildSkinsPanel(engine::Scene& scene, engine::GameObject& parent, GameContext& context,
                                    const ShopSettings& settings, int sortingBase,
                                    std::function<void()> onClose) {
    ShopPanelParts parts = BuildShopFrame(scene, parent, "skinsPanel", "Skins", settings, sortingBase);
    auto& shop = parts.root->AddComponent<SkinShop>(&context);
    shop.settings = settings;
    shop.onClose = onClose;
    shop.scrollerLineCtrl = parts.line;
    // The order of skinTypes is the order of the cards: the first type becomes card 0 in the
    // middle, the second sits to its right, the third to its left. The nodes all start at zero
    // because the list lays them out.
    for (int type : settings.skinTypes) {
        engine::RectTransform& rt =
            Node(scene, *parts.list, "skin" + std::to_string(type), settings.cardSize, {0, 0});
        auto& card = rt.gameObject().AddComponent<ShopSkinCtrl>(static_cast<SKINTYPE>(type));
        BuildCardParts(scene, rt.gameObject(), card, settings, {"Speed", "Life"},
                       "Skins/skin" + std::to_string(type));
    }
    BuildShopActions(scene, *parts.actions, shop, settings, onClose);

    // The colour arrows under the front skin.
    engine::RectTransform& colors =
        Node(scene, *parts.actions, "colorArrows", {420.0f, 90.0f}, {0.0f, -150.0f});
    const engine::WeakRef<SkinShop> self = &shop;
    IconButton(scene, colors.gameObject(), "colorLeft", "UI/Menu/arrow_left", {80.0f, 80.0f}, {-150.0f, 0.0f},
               [self] {
                   if (SkinShop* s = self.Get())
                       s->ClickColorArrow(-1);
               });
    engine::Image& swatch =
        ShopPicture(scene, colors.gameObject(), "swatch", "UI/Shop/swatch", {150.0f, 70.0f}, {0.0f, 0.0f});
    swatch.preserveAspect = false;
    shop.colorSwatch = &swatch;
    IconButton(scene, colors.gameObject(), "colorRight", "UI/Menu/arrow_right", {80.0f, 80.0f},
               {150.0f, 0.0f}, [self] {
                   if (SkinShop* s = self.Get())
                       s->ClickColorArrow(1);
               });
    shop.colorArrows = &colors.gameObject();
    // Hidden only after everything is wired; the menu opens the panel through the pointer
    // Shop::Build stores in it.
    parts.root->SetActive(false);
    return *parts.root;
}

engine::GameObject& BuildWeaponsPanel(engine::Scene& scene, engine::GameObject& parent, GameContext& context,
                                      const ShopSettings& settings, int sortingBase,
                                      std::function<void()> onClose) {
    ShopPanelParts parts = BuildShopFrame(scene, parent, "knifesPanel", "Weapons", settings, sortingBase);
    auto& shop = parts.root->AddComponent<WeaponShop>(&context);
    shop.settings = settings;
    shop.onClose = onClose;
    shop.scrollerLineCtrl = parts.line;
    for (int type : settings.weaponTypes) {
        engine::RectTransform& rt =
            Node(scene, *parts.list, "weapon" + std::to_string(type), settings.cardSize, {0, 0});
        auto& card = rt.gameObject().AddComponent<shopWeaponCtrl>(static_cast<WEAPONTYPE>(type));
        // A type with no entry in the name list, such as 5, keeps the card's own displayName; the
        // check also keeps a negative type from being used as an index.
        if (type >= 0 && type < static_cast<int>(kWeaponNames.size()))
            card.displayName = kWeaponNames[static_cast<std::size_t>(type)];
        BuildCardParts(scene, rt.gameObject(), card, settings, {"Distance", "Speed", "Range"}, "");
    }
    BuildShopActions(scene, *parts.actions, shop, settings, onClose);
    parts.root->SetActive(false);
    return *parts.root;
}

}  // namespace ShopLayout
