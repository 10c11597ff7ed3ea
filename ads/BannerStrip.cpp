/*
 * Builds the menu's ad strip and shows it while two independent facts hold: a banner is up, set by
 * Show and Hide, and the game is in the menu, set by state events. Each change stores its flag and
 * calls Apply, which alone switches the strip on or off. The component sits on the canvas root and
 * switches the child strip, so hiding the strip does not deactivate the component itself.
 */
#include "ads/BannerStrip.h"

#include "ads/BestGifCache.h"
#include "ads/GIFPlay.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/MenuWidgets.h"

#include <algorithm>

namespace Zanth::Ads {
namespace {

// Kit positions at the bottom edge: Bottom, BottomLeft, BottomRight.
bool AtBottom(int position) {
    return position == 1 || position == 4 || position == 5;
}

}  // namespace

BannerStrip& BannerStrip::Build(engine::Scene& scene, GameContext& context, const AdsSettings& settings) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "BannerStrip", settings.bannerCanvasOrder);
    canvas.referenceResolution = {1920.0f, 1080.0f};
    canvas.scaleMode = engine::Canvas::ScaleMode::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.5f;
    engine::GameObject& root = canvas.gameObject();

    engine::RectTransform& strip = engine::RectTransform::Create(scene, "strip", &root);
    // The anchors span the full width, so a width delta of 0 means exactly as wide as the canvas,
    // and only the height is a real size.
    strip.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip.pivot = {0.5f, 0.0f};
    strip.sizeDelta = {0.0f, settings.bannerHeight};
    strip.SetAnchoredPosition({0.0f, 0.0f});
    auto& back = strip.gameObject().AddComponent<engine::Image>();
    back.color = settings.stripColor;
    back.raycastTarget = true;
    engine::GameObject& face = strip.gameObject();
    // Text and art scale with the strip's height: at 130, the name is 39 high and the art box 312
    // by 111.8. The badge and the horizontal positions stay fixed.
    const float h = settings.bannerHeight;
    MenuWidgets::Panel(scene, face, "badge", {90.0f, 48.0f}, {-820.0f, 0.0f}, settings.accent);
    MenuWidgets::Label(scene, face, "", 30.0f, {90.0f, 48.0f}, {-820.0f, 2.0f}, false,
                       engine::TextAnchor::MiddleCenter, MenuWidgets::kInk)
        .text = engine::Localization::Translate("Ad", "Ad");
    engine::Text& name = MenuWidgets::Label(scene, face, "", h * 0.3f, {1080.0f, h * 0.6f}, {120.0f, 0.0f},
                                            false, engine::TextAnchor::MiddleLeft);
    engine::Text& network =
        MenuWidgets::Label(scene, face, "", h * 0.2f, {220.0f, h * 0.5f}, {820.0f, 0.0f}, false,
                           engine::TextAnchor::MiddleRight, engine::Color{1.0f, 1.0f, 1.0f, 0.55f});

    // The game's banner animation beside the badge.
    auto& art = MenuWidgets::Node(scene, face, "banner", {h * 2.4f, h * 0.86f}, {-620.0f, 0.0f})
                    .gameObject()
                    .AddComponent<engine::Image>();
    art.preserveAspect = true;
    // Pointer hits are left to the background image, which covers the whole strip.
    art.raycastTarget = false;
    auto& gif = art.gameObject().AddComponent<GIFPlay>();
    gif.m_RawImage = &art;
    gif.cycleCache = false;
    // Keeps a zero or negative rate in the settings from reaching the player.
    gif.m_frameCount = std::max(1, settings.gifFramesPerSecond);

    auto& banner = root.AddComponent<BannerStrip>();
    banner.gif_ = &gif;
    banner.root_ = &strip.gameObject();
    banner.name_ = &name;
    banner.network_ = &network;
    context.services.banner.Set(banner, &banner);
    const engine::WeakRef<BannerStrip> self = &banner;
    context.events.stateChanged.Subscribe(banner, [self](const StateChangeEvent& e) {
        if (BannerStrip* b = self.Get()) {
            b->inMenu_ = e.state == GameState::Menu;
            b->Apply();
        }
    });
    // No banner is up yet, so this first call hides the freshly built strip.
    banner.Apply();
    return banner;
}

void BannerStrip::Show(const std::string& network, const PromotedGame& game, int position) {
    up_ = true;
    position_ = position;
    // The kit's top positions put the strip along the top edge instead.
    if (engine::GameObject* root = root_.Get()) {
        if (auto* rt = root->GetComponent<engine::RectTransform>()) {
            // Positions 1, 4 and 5 give 0, the bottom edge; any other value gives 1, the top.
            // Anchors and pivot move together, so the strip extends inward from its edge instead
            // of off the screen.
            const float edge = AtBottom(position) ? 0.0f : 1.0f;
            rt->SetAnchors({0.0f, edge}, {1.0f, edge});
            rt->pivot = {0.5f, edge};
            rt->SetAnchoredPosition({0.0f, 0.0f});
        }
    }
    if (engine::Text* t = name_.Get())
        t->text = game.title.empty() ? game.appName : game.appName + "  ·  " + game.title;
    if (engine::Text* t = network_.Get())
        t->text = network;
    if (GIFPlay* gif = gif_.Get()) {
        // An empty address, or one not decoded yet, gives null frames. The art is then hidden and
        // the strip shows its texts alone; the lookup is not repeated until the next Show.
        const BestGifCache::Frames frames =
            game.gifUrl.empty() ? nullptr : BestGifCache::Instance().GetFramesFromCache(game.gifUrl);
        gif->gameObject().SetActive(frames != nullptr);
        gif->PlayGifWithFrames(frames);
    }
    Apply();
}

void BannerStrip::Hide() {
    up_ = false;
    Apply();
}

bool BannerStrip::Visible() const {
    const engine::GameObject* root = root_.Get();
    // Reads the strip's own switch, which Apply sets, so this is false during a match even while
    // BannerUp stays true.
    return root && root->activeSelf();
}

void BannerStrip::Apply() {
    // A Show during a match only records the banner; the strip appears when the menu state
    // returns.
    if (engine::GameObject* root = root_.Get())
        root->SetActive(up_ && inMenu_);
}

bool BannerStrip::BannerAtBottom() {
    // The position outlives Hide, so visibility is tested too; otherwise a hidden strip would
    // still count as being at the bottom.
    return Visible() && AtBottom(position_);
}

}  // namespace Zanth::Ads
