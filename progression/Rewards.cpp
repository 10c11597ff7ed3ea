/*
 * Builds the rewards part of the front UI in code: it reads the scene values, registers a rating
 * prompt service, and assembles the free-coin panel and the gift-box pop-up as hidden trees under
 * the app's UI root. Build drives everything and its order matters: the panel comes before the
 * pop-up, and the cards receive their pointer to the pop-up once both exist. The menu button comes
 * last, because it is the one piece that needs a main menu. Button handlers hold weak references,
 * so a press after the target is destroyed does nothing.
 */
#include "progression/Rewards.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/json/JsonSerializer.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteAssets.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameManager.h"
#include "menu/MenuUIManager.h"
#include "menu/MenuWidgets.h"
#include "progression/FreeCoinItem.h"
#include "progression/FreeCoinPanel.h"
#include "progression/RatePanel.h"
#include "progression/RewardUIController.h"
#include "shell/WholeGameCtrl.h"

using namespace MenuWidgets;

// Falls back as a whole: when the data is missing or cannot be converted, the result is a
// default-constructed RewardsSettings, so the caller never sees a half-read mix and needs no error
// check.
RewardsSettings RewardsSettings::Load() {
    const auto data = engine::Resources::SceneData("Rewards");  // a missing file is logged there
    if (!data)
        return {};
    try {
        // Conversion reports a misfit by throwing. Catching it here keeps a bad value in the scene
        // data from stopping the whole UI build.
        return engine::JsonSerializer::FromTree<RewardsSettings>(*data);
    } catch (const std::exception& e) {
        engine::Log::Error("scene data Rewards does not fit: {}; using the built-in values", e.what());
        return {};
    }
}

namespace {

constexpr engine::Color kGreen{0.42f, 0.82f, 0.36f, 1.0f};

// The settings panel's rate button opens the rating prompt.
class RatingPrompt : public engine::Component, public IRatingPrompt {
  public:
    bool HasRating() override { return true; }
    void ShowRating() override {
        if (Zanth::RatePanel* panel = Zanth::RatePanel::Instance())
            panel->Show();
    }
};

// Turns its object slowly, in real time (the sunburst behind the coins).
class Spin : public engine::Component {
  public:
    float degreesPerSecond = 40.0f;
    void Update() override {
        // Unscaled time keeps the rays turning when the game's time scale is zero. At the default
        // 40 degrees per second a full turn takes 9 seconds.
        angle_ += degreesPerSecond * engine::Time::UnscaledDeltaTime();
        transform().SetLocalEulerAngles({0.0f, 0.0f, angle_});
    }

  private:
    float angle_ = 0.0f;
};

// The reward display's animation: the "Reward" trigger makes it jump once.
class RewardJump : public engine::Component {
  public:
    void Update() override {
        auto* animator = gameObject().GetComponent<engine::Animator>();
        // Consuming the trigger is what limits the jump to one per trigger; merely reading it
        // would restart the jump on every frame.
        if (!animator || !animator->ConsumeTrigger(RewardUIController::kRewardTrigger))
            return;
        // The scale snaps to 1.35 and eases back to 1 in 0.35 seconds. OutBack overshoots its
        // target, so the display dips slightly below its normal size before it settles.
        transform().SetLocalScale(glm::vec3(1.35f));
        scene().tweens().Scale(gameObject(), glm::vec3(1.0f), 0.35f).SetEase(engine::Ease::OutBack);
    }
};

// Adds a purely decorative picture. It keeps its aspect inside the given size and is no raycast
// target, so it does not take presses from a button it covers, such as the video icon on the x2
// button.
engine::Image& Picture(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                       const std::string& image, glm::vec2 size, glm::vec2 at) {
    engine::RectTransform& rt = MenuWidgets::Node(scene, parent, name, size, at);
    auto& img = rt.gameObject().AddComponent<engine::Image>();
    img.sprite = engine::SpriteAssets::Get(image);
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

// Children are created back to front: backdrop, sunburst, box, coin display, title, buttons.
// Changing the order of these calls changes what covers what.
RewardUIController& BuildRewardPopup(engine::Scene& scene, engine::GameObject& parent, GameContext& context,
                                     const RewardPopupSettings& settings) {
    engine::RectTransform& root = engine::RectTransform::Create(scene, "RewardPopup", &parent);
    root.Stretch();
    root.gameObject().AddComponent<engine::Image>().color = engine::Color{0.02f, 0.03f, 0.08f, 0.9f};
    // The tree is built hidden; nothing in this function shows it.
    root.gameObject().SetActive(false);
    auto& popup = root.gameObject().AddComponent<RewardUIController>(context);
    // The settings are copied into the pop-up, so the caller's object need not outlive this call.
    popup.settings = settings;
    engine::GameObject& r = root.gameObject();

    engine::Image& sun =
        Picture(scene, r, "sunburst", "UI/Rewards/sunburst", {1500.0f, 1500.0f}, {0.0f, 60.0f});
    sun.gameObject().AddComponent<Spin>().degreesPerSecond = settings.sunburstDegreesPerSecond;
    popup.sunburst = &sun.gameObject();
    engine::Image& box = Picture(scene, r, "giftBox", "UI/Rewards/gift_box", {560.0f, 560.0f}, {0.0f, 60.0f});
    popup.animatedGiftBox = &box.gameObject();

    engine::RectTransform& shown = MenuWidgets::Node(scene, r, "reward", {800.0f, 560.0f}, {0.0f, 60.0f});
    // The Animator and RewardJump must share one object: the jump looks for the trigger on its own
    // object's Animator and does nothing without one.
    shown.gameObject().AddComponent<engine::Animator>();
    shown.gameObject().AddComponent<RewardJump>();
    Picture(scene, shown.gameObject(), "coin", "UI/Rewards/coin_pile", {380.0f, 380.0f}, {0.0f, 90.0f});
    popup.rewardText = &MenuWidgets::Label(scene, shown.gameObject(), "0", 150.0f, {800.0f, 180.0f},
                                           {0.0f, -190.0f}, false, engine::TextAnchor::MiddleCenter, kGold);
    popup.reward = &shown.gameObject();

    popup.congratsText = &MenuWidgets::Label(scene, r, "Congratulations!", 110.0f, {1400.0f, 160.0f},
                                             {0.0f, 620.0f}, true, engine::TextAnchor::MiddleCenter, kGold)
                              .gameObject();
    // The handlers below capture this weak reference instead of the raw pointer, and check it at
    // each press.
    const engine::WeakRef<RewardUIController> self = &popup;
    engine::Button& twice =
        MenuWidgets::TextButton(scene, r, "adx2", "x2", {420.0f, 140.0f}, {0.0f, -430.0f}, kGreen, [self] {
            if (RewardUIController* p = self.Get())
                p->ClickPlayAdTo2();
        });
    Picture(scene, twice.gameObject(), "video", "UI/Rewards/video", {80.0f, 80.0f}, {-130.0f, 4.0f});
    // Hidden separately from the root, so showing the pop-up does not by itself offer the
    // doubling. The video icon is a child of the button and hides with it.
    twice.gameObject().SetActive(false);
    popup.adx2 = &twice;
    TextButton(
        scene, r, "btnCollect", "Collect", {420.0f, 140.0f}, {0.0f, -610.0f}, kGold,
        [self] {
            // Close returns false when it refuses, and the result is dropped here: the player can
            // simply press again later.
            if (RewardUIController* p = self.Get())
                p->Close();
        },
        true);
    return popup;
}

FreeCoinPanel& BuildFreeCoinPanel(engine::Scene& scene, engine::GameObject& parent, GameContext& context,
                                  const FreeCoinSettings& settings) {
    engine::RectTransform& root = engine::RectTransform::Create(scene, "FreeCoinPanel", &parent);
    root.Stretch();
    root.gameObject().AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.55f};
    root.gameObject().SetActive(false);
    auto& panel = root.gameObject().AddComponent<FreeCoinPanel>();
    // The content list sits on the same object as the panel. Build fetches it from there without a
    // null check, so it must always be added here.
    auto& content = root.gameObject().AddComponent<FreeCoinPanelContentData>();
    engine::Image& back =
        MenuWidgets::Panel(scene, root.gameObject(), "panel", {860.0f, 980.0f}, {0.0f, 0.0f});
    engine::GameObject& p = back.gameObject();
    MenuWidgets::Label(scene, p, "Free coins", 72.0f, {780.0f, 110.0f}, {0.0f, 390.0f}, true,
                       engine::TextAnchor::MiddleCenter, kGold);

    // The video card: its background is a button that does nothing on this card.
    engine::RectTransform& cardRt = MenuWidgets::Node(scene, p, "videoCard", {560.0f, 560.0f}, {0.0f, 40.0f});
    auto& cardImage = cardRt.gameObject().AddComponent<engine::Image>();
    cardImage.sprite = engine::SpriteAssets::Get("UI/Rewards/card");
    auto& cardButton = cardRt.gameObject().AddComponent<engine::Button>();
    // The card's fields are filled by hand below, while the panel's root is still inactive. Its
    // settings are a copy of the ones passed in.
    auto& card = cardRt.gameObject().AddComponent<FreeCoinItem>(context);
    card.settings = settings;
    card.itemSprite = engine::SpriteAssets::Get("UI/Rewards/coin_pile");
    card.itemImage = &Picture(scene, cardRt.gameObject(), "itemImage", "UI/Rewards/coin_pile",
                              {280.0f, 280.0f}, {0.0f, 90.0f});
    card.coinText = &MenuWidgets::Label(scene, cardRt.gameObject(), "", 84.0f, {500.0f, 110.0f},
                                        {0.0f, -110.0f}, false, engine::TextAnchor::MiddleCenter, kGold);
    card.itemNameText =
        &MenuWidgets::Label(scene, cardRt.gameObject(), "Coins", 44.0f, {500.0f, 70.0f}, {0.0f, -200.0f});
    card.backgroundButton = &cardButton;
    const engine::WeakRef<FreeCoinItem> cardRef = &card;
    // The price button is a child of the panel, not of the card, so it is a sibling drawn over the
    // card's lower area. The card reaches it through priceButton.
    engine::Button& price = MenuWidgets::TextButton(scene, p, "priceButton", "Watch a video",
                                                    {520.0f, 130.0f}, {0.0f, -300.0f}, kGreen, [cardRef] {
                                                        if (FreeCoinItem* c = cardRef.Get())
                                                            c->ClickPriceButton();
                                                    });
    price.interactable = false;  // until a video is known to be ready
    card.priceButton = &price;
    // Passing the button itself as the owner ties the subscription to it, while the weak reference
    // covers the card.
    cardButton.onClick.Subscribe(cardButton, [cardRef] {
        if (FreeCoinItem* c = cardRef.Get())
            c->ClickBackgroundButton();
    });
    // Registers the card for Build, which walks this list to connect the pop-up. A card left out
    // of it would have no pop-up to send its reward to.
    content.freeCoinItem.emplace_back(&card);

    const engine::WeakRef<FreeCoinPanel> self = &panel;
    TextButton(
        scene, p, "btnClose", "Close", {300.0f, 110.0f}, {0.0f, -430.0f}, kSlate,
        [self] {
            if (FreeCoinPanel* f = self.Get())
                f->Hide();
        },
        true);
    return panel;
}

}  // namespace

namespace Rewards {

// Expects to run once per scene, since each call creates a new prompt, panel and pop-up.
void Build(engine::Scene& scene, GameManager& gameManager) {
    GameContext& context = gameManager.context();
    const RewardsSettings settings = RewardsSettings::Load();
    // An app controller that already exists is reused, and one is created only if there is none,
    // because the UI root and the template slot below both belong to it.
    WholeGameCtrl* app = WholeGameCtrl::Existing();
    if (!app)
        app = &WholeGameCtrl::Create(scene);
    // Only the builder's address is stored here; no rating panel is made by this line.
    app->templatesObj.RateTemplate = &Zanth::RatePanel::BuildTemplate;
    auto& rating = scene.CreateObject("RatingPrompt").AddComponent<RatingPrompt>();
    // The prompt is passed twice, once as the owner of the registration and once as the service
    // itself.
    context.services.rating.Set(rating, &rating);

    engine::GameObject& front = app->GetUIRoot();
    FreeCoinPanel& freeCoins = BuildFreeCoinPanel(scene, front, context, settings.freeCoin);
    // Built after the panel, so the pop-up sits in front of the panel that fills it.
    RewardUIController& popup = BuildRewardPopup(scene, front, context, settings.reward);
    // The cards cannot get this pointer while the panel is built, because the pop-up does not
    // exist until the panel is finished.
    for (const auto& card : freeCoins.gameObject().GetComponent<FreeCoinPanelContentData>()->freeCoinItem) {
        if (FreeCoinItem* item = card.Get())
            item->rewardPopup = &popup;
    }

    // Leaving here skips just the menu button. The prompt, the panel and the pop-up are already
    // built and connected at this point, so keep anything that does not need the menu above this
    // check.
    MenuUIManager* menu = MenuUIManager::instance();
    if (!menu) {
        engine::Log::Warning("no main menu: the free-coin button is not built");
        return;
    }
    engine::RectTransform& slot =
        MenuWidgets::Node(scene, menu->gameObject(), "freeCoinBtnRoot", {150.0f, 190.0f}, {100.0f, -960.0f});
    // Both anchors are the parent's top-left corner, so the slot keeps its fixed size and follows
    // that corner when the screen's shape changes.
    slot.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    const engine::WeakRef<FreeCoinPanel> panelRef = &freeCoins;
    MenuWidgets::IconButton(scene, slot.gameObject(), "freeCoins", "UI/Rewards/free_coins", {140.0f, 140.0f},
                            {0.0f, 20.0f}, [panelRef] {
                                if (FreeCoinPanel* f = panelRef.Get())
                                    f->Show();
                            });
    MenuWidgets::Label(scene, slot.gameObject(), "Free coins", 34.0f, {170.0f, 44.0f}, {0.0f, -72.0f});
}

}  // namespace Rewards
