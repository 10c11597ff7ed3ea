/*
 * Builds the ad screen as a canvas of its own and runs one ad at a time through it. Present fills
 * the widgets, saves and zeroes the time scale and pushes the overlay on the screen stack. Update
 * then counts down, and Refresh redraws everything from the seconds left. Close undoes what
 * Present did before it calls the stored callback. Widgets are held through weak references and
 * tested before use, and banner calls pass straight on to a separate strip.
 */
#include "ads/AdOverlay.h"

#include "ads/BannerStrip.h"
#include "ads/BestGifCache.h"
#include "ads/GIFPlay.h"
#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/locale/Format.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "menu/MenuWidgets.h"

#include <algorithm>
#include <cmath>

namespace Zanth::Ads {
namespace {

std::string Tr(const std::string& key) {
    return engine::Localization::Translate(key, key);
}

// The label starts empty. Build sets only the badge's text; Present fills the name, title and
// network, and Refresh the countdown and hint.
engine::Text& Caption(engine::Scene& scene, engine::GameObject& parent, float size, glm::vec2 box,
                      glm::vec2 at, engine::Color color = MenuWidgets::kWhite) {
    return MenuWidgets::Label(scene, parent, "", size, box, at, false, engine::TextAnchor::MiddleCenter,
                              color);
}

}  // namespace

AdOverlay& AdOverlay::Build(engine::Scene& scene, GameContext& context, const AdsSettings& settings) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "AdOverlay", settings.overlayCanvasOrder);
    canvas.referenceResolution = {1920.0f, 1080.0f};
    canvas.scaleMode = engine::Canvas::ScaleMode::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.5f;
    engine::GameObject& root = canvas.gameObject();

    engine::RectTransform& dim = engine::RectTransform::Create(scene, "backdrop", &root);
    dim.Stretch();
    auto& dimImage = dim.gameObject().AddComponent<engine::Image>();
    dimImage.color = settings.backdrop;
    // The backdrop spans the whole canvas as a raycast target, so a click beside the card hits it.
    dimImage.raycastTarget = true;

    // The promoted game's card.
    engine::RectTransform& card = MenuWidgets::Node(scene, root, "card", {960.0f, 600.0f}, {0.0f, 20.0f});
    auto& cardImage = card.gameObject().AddComponent<engine::Image>();
    cardImage.sprite = engine::SpriteAssets::Get("UI/Ads/card");
    cardImage.color = engine::Color{0.22f, 0.36f, 0.62f, 1.0f};
    engine::GameObject& face = card.gameObject();
    MenuWidgets::Panel(scene, face, "badge", {120.0f, 56.0f}, {-400.0f, 240.0f}, settings.accent);
    engine::Text& badge = Caption(scene, face, 34.0f, {120.0f, 56.0f}, {-400.0f, 242.0f}, MenuWidgets::kInk);
    badge.text = Tr("Ad");
    engine::Text& network =
        Caption(scene, face, 30.0f, {400.0f, 50.0f}, {250.0f, 240.0f}, engine::Color{1.0f, 1.0f, 1.0f, 0.7f});
    // The promoted game's banner animation, above its name.
    auto& banner = MenuWidgets::Node(scene, face, "banner", {640.0f, 240.0f}, {0.0f, 70.0f})
                       .gameObject()
                       .AddComponent<engine::Image>();
    banner.preserveAspect = true;
    banner.raycastTarget = false;
    auto& gif = banner.gameObject().AddComponent<GIFPlay>();
    gif.m_RawImage = &banner;
    gif.cycleCache = false;
    gif.m_bAutoPlay = false;  // the overlay steps it in real time: the game's clock stands still
    // m_frameCount serves as a rate here: Update divides one second by it, so it must be at least
    // 1. The number of frames in the animation is FrameCount.
    gif.m_frameCount = std::max(1, settings.gifFramesPerSecond);
    engine::Text& name = Caption(scene, face, 72.0f, {900.0f, 100.0f}, {0.0f, -115.0f});
    engine::Text& title =
        Caption(scene, face, 38.0f, {900.0f, 60.0f}, {0.0f, -185.0f}, engine::Color{1.0f, 1.0f, 1.0f, 0.85f});
    engine::Text& hint = Caption(scene, face, 32.0f, {900.0f, 50.0f}, {0.0f, -250.0f}, settings.accent);

    // The countdown ring and its seconds, top right of the screen.
    engine::RectTransform& ringNode = engine::RectTransform::Create(scene, "ring", &root);
    // Anchors and pivot share the top right corner, so the offset below is simply a gap of 40
    // units from each edge.
    ringNode.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    ringNode.pivot = {1.0f, 1.0f};
    ringNode.sizeDelta = {150.0f, 150.0f};
    ringNode.SetAnchoredPosition({-40.0f, -40.0f});
    auto& ringBack = MenuWidgets::Node(scene, ringNode.gameObject(), "track", {150.0f, 150.0f}, {0.0f, 0.0f})
                         .gameObject()
                         .AddComponent<engine::Image>();
    ringBack.sprite = engine::SpriteAssets::Get("UI/Ads/ring");
    ringBack.color = engine::Color{1.0f, 1.0f, 1.0f, 0.18f};
    auto& ring = MenuWidgets::Node(scene, ringNode.gameObject(), "fill", {150.0f, 150.0f}, {0.0f, 0.0f})
                     .gameObject()
                     .AddComponent<engine::Image>();
    ring.sprite = engine::SpriteAssets::Get("UI/Ads/ring");
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    ring.fillClockwise = false;
    ring.color = settings.accent;
    engine::Text& seconds = Caption(scene, ringNode.gameObject(), 60.0f, {150.0f, 150.0f}, {0.0f, 2.0f});

    // The component lives on an object outside the canvas root, so switching the root off between
    // ads does not switch off the component's own object.
    engine::GameObject& host = scene.CreateObject("AdOverlayHost");
    auto& overlay = host.AddComponent<AdOverlay>();
    // The click handler holds a weak reference, so a click after the overlay is gone does nothing.
    const engine::WeakRef<AdOverlay> self = &overlay;
    // The button is a child of the ring's node, not of its fill image. Refresh switches off the
    // fill's object when the countdown ends, and the button must stay visible then.
    engine::Button& close = MenuWidgets::IconButton(
        scene, ringNode.gameObject(), "close", "UI/Ads/close", {110.0f, 110.0f}, {-190.0f, 0.0f},
        [self] {
            if (AdOverlay* o = self.Get())
                o->RequestClose();
        },
        true);

    overlay.context_ = &context;
    overlay.settings_ = settings;
    overlay.root_ = &root;
    overlay.ring_ = &ring;
    overlay.countdown_ = &seconds;
    overlay.name_ = &name;
    overlay.title_ = &title;
    overlay.network_ = &network;
    overlay.hint_ = &hint;
    overlay.close_ = &close.gameObject();
    overlay.gif_ = &gif;
    root.SetActive(false);
    return overlay;
}

bool AdOverlay::Present(AdKind kind, const std::string& network, const PromotedGame& game,
                        std::function<void(bool watched)> closed) {
    // Banners go through ShowBanner, so they are refused here just like a second ad. On refusal
    // `closed` is dropped without being called, and the false result is the caller's only answer.
    if (presenting_ || kind == AdKind::Banner)
        return false;
    presenting_ = true;
    kind_ = kind;
    closed_ = std::move(closed);
    total_ = kind == AdKind::Rewarded ? settings_.rewardedSeconds : settings_.interstitialSeconds;
    remaining_ = total_;
    if (engine::Text* t = name_.Get())
        t->text = game.appName;
    if (engine::Text* t = title_.Get())
        t->text = game.title;
    if (engine::Text* t = network_.Get())
        t->text = network;
    // Without an address, or when the cache has no frames for it, `frames` is null: the
    // animation's object is hidden and the card shows only its texts. The clock restarts so that
    // time left over from the previous ad does not shorten the first frame.
    if (GIFPlay* gif = gif_.Get()) {
        const BestGifCache::Frames frames =
            game.gifUrl.empty() ? nullptr : BestGifCache::Instance().GetFramesFromCache(game.gifUrl);
        gif->gameObject().SetActive(frames != nullptr);
        gif->PlayGifWithFrames(frames);
        gifClock_ = 0.0f;
    }
    // Saved before it is overwritten, because Close and OnDestroy put this value back. A game that
    // was already paused at 0 is therefore still paused after the ad, not set running at 1.
    timeScaleBefore_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    if (engine::GameObject* root = root_.Get())
        root->SetActive(true);
    if (context_ && context_->screens)
        context_->screens->Push(*this, *this);
    // Draws the full countdown at once, so the previous ad's ring, hint and button state are not
    // left on screen until the next Update.
    Refresh();
    return true;
}

bool AdOverlay::CanClose() const {
    return presenting_ && (kind_ == AdKind::Rewarded || remaining_ <= 0.0f);
}

void AdOverlay::RequestClose() {
    if (CanClose())
        Close();
}

void AdOverlay::Close() {
    // A rewarded video closed with 3.2 seconds left answers false. An interstitial gets here only
    // through CanClose with nothing left, so it answers true.
    const bool watched = remaining_ <= 0.0f;
    presenting_ = false;
    if (engine::GameObject* root = root_.Get())
        root->SetActive(false);
    if (context_ && context_->screens)
        context_->screens->Remove(*this);
    engine::Time::SetTimeScale(timeScaleBefore_);
    // Answered last, with the overlay free again, so the answer may show the next ad.
    auto closed = std::move(closed_);
    // A moved-from std::function has an unspecified value, so the member is cleared explicitly.
    // The call goes through the local copy, which a Present made from inside the callback cannot
    // overwrite.
    closed_ = nullptr;
    if (closed)
        closed(watched);
}

void AdOverlay::Update() {
    if (!presenting_)
        return;
    // Scaled time stands still while the ad shows, so the countdown needs the unscaled delta. The
    // clamp absorbs the overshoot of the last frame: 0.01 left minus 0.016 gives 0, which keeps
    // the ring's fill from going negative.
    remaining_ = std::max(0.0f, remaining_ - engine::Time::UnscaledDeltaTime());
    if (GIFPlay* gif = gif_.Get(); gif && gif->FrameCount > 0) {
        gifClock_ += engine::Time::UnscaledDeltaTime();
        const float frame = 1.0f / static_cast<float>(std::max(1, gif->m_frameCount));
        // Moves on by at most one picture per update and keeps the remainder. At 10 pictures a
        // second the step is 0.1, so a clock of 0.12 shows the next picture and carries 0.02 over.
        // The modulo below loops the animation.
        if (gifClock_ >= frame) {
            gifClock_ -= frame;
            gif->FrameIndex = (gif->FrameIndex + 1) % gif->FrameCount;
            gif->ChangeImage();
        }
    }
    Refresh();
}

void AdOverlay::Refresh() {
    // The share of time left, from 1 down to 0: 5 of 20 seconds gives 0.25. An ad length of zero
    // gives an empty ring instead of a division by zero.
    if (engine::Image* ring = ring_.Get())
        ring->fillAmount = total_ > 0.0f ? remaining_ / total_ : 0.0f;
    const bool done = remaining_ <= 0.0f;
    // Rounded up, so 4.2 seconds read as 5 and the display never shows 0: it goes from 1 to blank
    // when the countdown ends.
    if (engine::Text* t = countdown_.Get())
        t->text = done ? std::string() : std::to_string(static_cast<int>(std::ceil(remaining_)));
    if (engine::GameObject* close = close_.Get())
        close->SetActive(CanClose() && (done || kind_ == AdKind::Rewarded));
    if (engine::Text* t = countdown_.Get())
        t->color = done ? MenuWidgets::kWhite : settings_.accent;
    if (engine::Text* hint = hint_.Get()) {
        if (kind_ == AdKind::Rewarded)
            hint->text = done ? Tr("Reward earned: close to collect") : Tr("Watch to the end for the reward");
        else
            hint->text = done ? Tr("Esc or the close button: back to the game") : std::string();
    }
    // While the countdown runs the close button sits over the ring only for a rewarded video.
    if (engine::Image* ring = ring_.Get())
        ring->gameObject().SetActive(!done);
}

bool AdOverlay::OnAction(engine::GameAction action) {
    // Goes through RequestClose like the button, so Pause cannot cut an interstitial's countdown
    // short. Every action returns true, including the ones ignored here, to keep it from the
    // screens below.
    if (action == engine::GameAction::Pause)
        RequestClose();
    return true;
}

bool AdOverlay::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void AdOverlay::OnDestroy() {
    // An overlay destroyed in the middle of an ad would otherwise leave the game at time scale 0.
    // With no ad up the saved value is out of date and must not replace the current scale.
    if (presenting_)
        engine::Time::SetTimeScale(timeScaleBefore_);
    if (context_ && context_->screens)
        context_->screens->Remove(*this);
}

void AdOverlay::ShowBanner(const std::string& network, const PromotedGame& game, int position) {
    // Banners do not touch presenting_, the time scale or the screen stack. Build leaves `banner`
    // null, and until it is assigned these calls do nothing.
    if (banner)
        banner->Show(network, game, position);
}

void AdOverlay::HideBanner() {
    if (banner)
        banner->Hide();
}

}  // namespace Zanth::Ads
