/*
 * Shows a full-screen overlay that counts down while something loads. WaitTime() reuses the live
 * mask or copies the template, and enabling the object starts Countdown(). Once a second that
 * routine asks the ListenLoadOver() function whether loading is done: if so it runs
 * CallOnLoadOver(), otherwise it ends with a failure text. Both functions are static and shared,
 * so they belong to the current wait and not to one mask.
 */
#include "shell/LoadingMask.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/WholeGameCtrl.h"

namespace {

constexpr int kLoadingMaskOrder = 90;

// Weak, so a destroyed mask reads as null and WaitTime() makes a new one.
engine::WeakRef<LoadingMask>& MaskSlot() {
    static engine::WeakRef<LoadingMask> slot;
    return slot;
}

engine::Text& AddMaskLabel(engine::Scene& scene, engine::GameObject& parent, const char* name, float size,
                           glm::vec2 at) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    rt.sizeDelta = {900.0f, size * 1.6f};
    rt.SetAnchoredPosition(at);
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.fontSize = size;
    text.alignment = engine::TextAnchor::MiddleCenter;
    return text;
}

}  // namespace

LoadingMask* LoadingMask::instance() {
    return MaskSlot().Get();
}

std::function<bool()>& LoadingMask::ListenLoadOver() {
    static std::function<bool()> listen;
    return listen;
}

std::function<void()>& LoadingMask::CallOnLoadOver() {
    static std::function<void()> call;
    return call;
}

bool LoadingMask::WaitTime(int seconds) {
    if (LoadingMask* live = MaskSlot().Get()) {
        // Set before the object is enabled, because OnEnable() starts the countdown that reads it.
        live->SecondTime = seconds;
        live->gameObject().SetActive(false);  // a shown overlay starts its count again
        live->gameObject().SetActive(true);
        return true;
    }
    WholeGameCtrl* app = WholeGameCtrl::Instance();
    // False tells the caller that no overlay was shown, so no countdown will call its functions.
    if (!app || !app->templatesObj.LoadingMask)
        return false;
    engine::GameObject& root = app->scene().Instantiate(app->templatesObj.LoadingMask);
    auto* mask = root.GetComponent<LoadingMask>();
    if (!mask) {
        // A copy without the component could never hide itself, so it is removed again.
        app->scene().Destroy(root);
        return false;
    }
    MaskSlot() = mask;
    mask->SecondTime = seconds;
    root.SetActive(true);
    return true;
}

engine::GameObject& LoadingMask::BuildTemplate(engine::Scene& scene) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "LoadingMask", kLoadingMaskOrder);
    engine::GameObject& root = canvas.gameObject();
    // Switched off before the mask component is added, so that the template itself does not start
    // counting.
    root.SetActive(false);
    engine::RectTransform& dim = engine::RectTransform::Create(scene, "dim", &root);
    dim.Stretch();
    dim.gameObject().AddComponent<engine::Image>().color = engine::Color{0.02f, 0.04f, 0.08f, 0.75f};
    engine::Text& hint = AddMaskLabel(scene, root, "txtHint", 72.0f, {0.0f, 40.0f});
    engine::Text& time = AddMaskLabel(scene, root, "txtTime", 56.0f, {0.0f, -60.0f});
    auto& mask = root.AddComponent<LoadingMask>();
    mask.txtHint = &hint;
    mask.txtTime = &time;
    return root;
}

void LoadingMask::OnEnable() {
    firstStr = engine::Localization::Translate("loading", "LOADING");
    if (engine::Text* hint = txtHint.Get())
        hint->text = firstStr;
    if (engine::Text* time = txtTime.Get())
        time->text.clear();
    // The mask is reused after hiding, so the count left from the last wait has to be cleared.
    curTimes = 0;
    StartRoutine(Countdown());
}

// With SecondTime = 3 the load is checked at about 0, 1 and 2 seconds while the label shows 3, 2
// and 1. The failure text appears at 3 and the mask hides at 4.
engine::Routine LoadingMask::Countdown() {
    static constexpr const char* kDots[] = {".", "..", "..."};
    while (curTimes < SecondTime) {
        // With no function set, nothing can end the wait early and it runs to the failure text.
        if (auto& listen = ListenLoadOver(); listen && listen()) {
            listen = nullptr;
            // Taken out of the slot before it runs, so a function it registers for a later load is
            // not wiped here. A moved-from std::function has an unspecified state, hence the
            // explicit null below.
            std::function<void()> call = std::move(CallOnLoadOver());
            CallOnLoadOver() = nullptr;
            if (call)
                call();
            Hide();
            co_return;
        }
        if (engine::Text* hint = txtHint.Get())
            hint->text = firstStr + kDots[curTimes % 3];
        if (engine::Text* time = txtTime.Get())
            time->text = std::to_string(SecondTime - curTimes);
        ++curTimes;
        co_await engine::WaitRealSeconds{1.0f};
    }
    if (engine::Text* hint = txtHint.Get())
        hint->text = engine::Localization::Translate("fail_load", "Fail!!!");
    if (engine::Text* time = txtTime.Get())
        time->text.clear();
    co_await engine::WaitRealSeconds{1.0f};
    // After a timeout the end-of-load function is dropped without being called, so it cannot fire
    // during the next wait.
    ListenLoadOver() = nullptr;
    CallOnLoadOver() = nullptr;
    Hide();
}

// Only deactivates the object; it stays in the slot for the next WaitTime().
void LoadingMask::Hide() {
    gameObject().SetActive(false);
}

void LoadingMask::OnDestroy() {
    // The template and spare copies carry this component too, and destroying one of them must not
    // clear the live mask's slot.
    if (MaskSlot().Get() == this)
        MaskSlot() = nullptr;
}
