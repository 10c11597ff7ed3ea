/*
 * Shows modal messages in two layouts held under one root, a text panel and a received-item panel.
 * ShowTips and ShowGotTips both pass through Show, which picks the layout, activates the root and
 * pushes it on the screen stack, and then they fill in the content and store the OK callback.
 * Either button, or the Pause action, ends in ClickOk, which hides the dialog before running that
 * callback. A weak slot holds the live dialog, so Instance can reuse it and Existing can look
 * without creating one.
 */
#include "menu/DialogTips.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "menu/AudioController.h"
#include "menu/MenuWidgets.h"
#include "shell/WholeGameCtrl.h"

namespace Zanth {
namespace {

// Parking spot for the layout not in use. Both layouts stay active under the root, so only their
// position decides which one is seen.
constexpr glm::vec3 kTipOffScreen{5000.0f, 5000.0f, 5000.0f};

// The slot is weak, so it does not keep the dialog alive, and a destroyed one reads as null, which
// makes Instance build another.
engine::WeakRef<DialogTips>& TipsSlot() {
    static engine::WeakRef<DialogTips> slot;
    return slot;
}

}  // namespace

DialogTips* DialogTips::Existing() {
    return TipsSlot().Get();
}

DialogTips* DialogTips::Instance() {
    if (DialogTips* live = TipsSlot().Get())
        return live;
    WholeGameCtrl* app = WholeGameCtrl::Instance();
    if (!app)
        return nullptr;
    // A template set on the controller wins; without one, BuildTemplate supplies the layout in
    // code.
    const engine::Template& made = app->templatesObj.DialogTipsTemplate;
    engine::GameObject& root = app->scene().Instantiate(
        made ? made : engine::Template(&DialogTips::BuildTemplate), &app->GetUIRoot());
    auto* tips = root.GetComponent<DialogTips>();
    TipsSlot() = tips;
    return tips;
}

engine::GameObject& DialogTips::BuildTemplate(engine::Scene& scene) {
    using namespace MenuWidgets;
    engine::RectTransform& root = engine::RectTransform::Create(scene, "DialogTips");
    root.Stretch();
    root.gameObject().AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.45f};
    auto& tips = root.gameObject().AddComponent<DialogTips>();

    engine::Image& font = Panel(scene, root.gameObject(), "fontRoot", {860.0f, 420.0f}, {0.0f, 0.0f});
    engine::Text& content =
        Label(scene, font.gameObject(), "", 52.0f, {760.0f, 220.0f}, {0.0f, 70.0f}, false);
    content.wrap = true;
    engine::Button& ok = TextButton(scene, font.gameObject(), "btnOK", "OK", {360.0f, 120.0f},
                                    {0.0f, -120.0f}, kGold, nullptr, true);

    engine::Image& got = Panel(scene, root.gameObject(), "showGotRoot", {700.0f, 640.0f}, {0.0f, 0.0f});
    Label(scene, got.gameObject(), "Got it!", 64.0f, {600.0f, 100.0f}, {0.0f, 230.0f});
    engine::RectTransform& icon = Node(scene, got.gameObject(), "icoGot", {260.0f, 260.0f}, {0.0f, 30.0f});
    auto& iconImage = icon.gameObject().AddComponent<engine::Image>();
    iconImage.preserveAspect = true;
    engine::Button& gotOk = TextButton(scene, got.gameObject(), "btnGotOK", "OK", {360.0f, 120.0f},
                                       {0.0f, -220.0f}, kGold, nullptr, true);

    tips.fontRoot = &font.gameObject();
    tips.txtContent = &content;
    tips.btnOK = &ok;
    tips.showGotRoot = &got.gameObject();
    tips.icoGot = &iconImage;
    tips.btnGotOK = &gotOk;
    tips.panelTrans = &font.gameObject();
    // The click handler holds a weak reference, so a click that arrives after the dialog is
    // destroyed does nothing. Both buttons share the handler because ClickOk does not depend on
    // the layout.
    const engine::WeakRef<DialogTips> self = &tips;
    auto click = [self] {
        if (DialogTips* t = self.Get())
            t->ClickOk();
    };
    ok.onClick.Subscribe(tips, click);
    gotOk.onClick.Subscribe(tips, click);
    root.gameObject().SetActive(false);
    return root.gameObject();
}

// Calling this while a tip is already up replaces its text and its callback; the earlier callback
// is dropped without being run.
void DialogTips::ShowTips(const std::string& text, std::function<void()> onOk) {
    Show(TipType::Font);
    if (engine::Text* content = txtContent.Get())
        content->text = engine::Localization::Translate(text, text);
    onClickOk = std::move(onOk);
}

void DialogTips::ShowGotTips(std::shared_ptr<engine::Sprite> icon, std::function<void()> onOk) {
    Show(TipType::ShowGot);
    if (engine::Image* image = icoGot.Get()) {
        image->sprite = std::move(icon);
        // A null icon leaves the image without a sprite, and there is then no native size to take.
        if (image->sprite)
            image->SetNativeSize();
    }
    if (const WholeGameCtrl* app = WholeGameCtrl::Existing())
        AudioController::Instance().PlaySound(app->projectSetting.efxSpecialReward);
    onClickOk = std::move(onOk);
}

// The root is activated and pushed before the layout is looked up, so the dialog is modal even if
// the chosen layout no longer exists; only the pop is skipped then.
void DialogTips::Show(TipType kind) {
    kind_ = kind;
    engine::GameObject* shown = (kind == TipType::Font ? fontRoot : showGotRoot).Get();
    engine::GameObject* other = (kind == TipType::Font ? showGotRoot : fontRoot).Get();
    if (other)
        other->transform().SetLocalPosition(kTipOffScreen);
    gameObject().SetActive(true);
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Push(*this, *this);
    if (!shown)
        return;
    panelTrans = shown;
    shown->transform().SetLocalPosition(glm::vec3(0.0f));
    shown->transform().SetLocalScale(glm::vec3(0.5f));
    engine::TweenManager& tweens = scene().tweens();
    // Stops a pop still running from an earlier call, so that two tweens never drive the scale at
    // once. The new one grows from 0.5 to 1.0 in 0.12 seconds.
    tweens.Cancel(popTween_);
    popTween_ = tweens.Scale(*shown, glm::vec3(1.0f), kPopSeconds)
                    .SetEase(engine::Ease::InBounce)
                    .SetIgnoreTimeScale()
                    .id();
}

void DialogTips::ClickOk() {
    // The callback is taken out and the dialog hidden before it runs, so a callback may open the
    // next tip. Run the other way round, Hide would close that new tip and the reset would drop
    // its callback.
    std::function<void()> action = std::move(onClickOk);
    onClickOk = nullptr;
    Hide();
    if (action)
        action();
}

void DialogTips::Hide() {
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Remove(*this);
    gameObject().SetActive(false);
}

bool DialogTips::IsShown() const {
    return gameObject().activeInHierarchy();
}

// Pause counts as pressing OK, callback included. Every action returns true, whether or not it did
// something here.
bool DialogTips::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause)
        ClickOk();
    return true;
}

bool DialogTips::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void DialogTips::OnDestroy() {
    // Clears the slot only if it still names this object, so a late destruction cannot unregister
    // a newer dialog.
    if (TipsSlot().Get() == this)
        TipsSlot() = nullptr;
}

}  // namespace Zanth
