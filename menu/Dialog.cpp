/*
 * Builds, shows and closes the one current dialog, which a weak slot tracks. A caller gets it from
 * Instance, resets it with Alert and then chains the setters; activating it pushes it on the
 * screen stack and pops the panel in. A click sets closing_, takes the dialog off the stack and
 * starts the shrink, whose completion destroys the object and runs the chosen action. From the
 * click on, Instance and CheckActivity treat the dialog as gone.
 */
#include "menu/Dialog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Tween.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "menu/MenuWidgets.h"
#include "shell/WholeGameCtrl.h"

namespace {

// The reference is weak, so the slot does not keep a destroyed dialog alive.
engine::WeakRef<Dialog>& DialogSlot() {
    static engine::WeakRef<Dialog> slot;
    return slot;
}

constexpr float kDialogButtonX = 220.0f;  // the cancel button's x; the submit button takes its mirror

}  // namespace

Dialog* Dialog::Instance() {
    // A dialog that is shrinking away is not reused; a second one is made beside it.
    if (Dialog* live = DialogSlot().Get(); live && !live->closing_) {
        live->gameObject().SetActive(true);
        return live;
    }
    WholeGameCtrl* app = WholeGameCtrl::Instance();
    if (!app)
        return nullptr;
    const engine::Template& made = app->templatesObj.DialogTemplate;
    engine::GameObject& root =
        app->scene().Instantiate(made ? made : engine::Template(&Dialog::BuildTemplate), &app->GetUIRoot());
    auto* dialog = root.GetComponent<Dialog>();
    // The slot is filled before activation, so code run by OnEnable already finds this dialog.
    DialogSlot() = dialog;
    root.SetActive(true);
    return dialog;
}

// Checks the whole hierarchy, so a dialog under an inactive parent does not count as shown.
bool Dialog::CheckActivity() {
    const Dialog* live = DialogSlot().Get();
    return live && !live->closing_ && live->gameObject().activeInHierarchy();
}

engine::GameObject& Dialog::BuildTemplate(engine::Scene& scene) {
    using namespace MenuWidgets;
    engine::RectTransform& root = engine::RectTransform::Create(scene, "Dialog");
    root.Stretch();
    root.gameObject().AddComponent<engine::Image>().color = engine::Color{0.0f, 0.0f, 0.0f, 0.5f};
    // Inactive before the Dialog component is added, so building the template does not push it on
    // the screen stack; Instance activates the copy.
    root.gameObject().SetActive(false);
    auto& dialog = root.gameObject().AddComponent<Dialog>();
    engine::Image& panel = Panel(scene, root.gameObject(), "panel", {900.0f, 620.0f}, {0.0f, 0.0f});
    dialog.panelTrans = &panel.gameObject();
    dialog.txtTitle = &Label(scene, panel.gameObject(), "", 64.0f, {800.0f, 100.0f}, {0.0f, 220.0f}, false);
    engine::Text& content =
        Label(scene, panel.gameObject(), "", 46.0f, {780.0f, 260.0f}, {0.0f, 30.0f}, false);
    content.wrap = true;
    dialog.txtContent = &content;
    // The button handlers hold a weak reference, so a click after the dialog is gone does nothing.
    const engine::WeakRef<Dialog> self = &dialog;
    engine::Button& submit = TextButton(scene, panel.gameObject(), "btnSubmit", "OK", {360.0f, 120.0f},
                                        {0.0f, -210.0f}, kGold, [self] {
                                            if (Dialog* d = self.Get())
                                                d->OnButtonClick(true);
                                        });
    engine::Button& cancel = TextButton(
        scene, panel.gameObject(), "btnCancel", "Cancel", {360.0f, 120.0f}, {kDialogButtonX, -210.0f}, kSlate,
        [self] {
            if (Dialog* d = self.Get())
                d->OnButtonClick(false);
        },
        true);
    dialog.btnSubmit = &submit;
    dialog.txtSubmit = ButtonLabel(submit);
    dialog.btnCancel = &cancel;
    dialog.txtCancel = ButtonLabel(cancel);
    return root.gameObject();
}

// Returns the dialog to a single centred button with no actions. If it was already showing for
// another caller, that caller's actions are dropped without running. SetCancel has to come after
// this, since it brings the second button back.
Dialog& Dialog::Alert() {
    if (engine::Button* cancel = btnCancel.Get())
        cancel->gameObject().SetActive(false);
    if (engine::Button* submit = btnSubmit.Get()) {
        submit->gameObject().SetActive(true);
        auto* rt = submit->gameObject().GetComponent<engine::RectTransform>();
        rt->SetAnchoredPosition({0.0f, rt->anchoredPosition().y});
    }
    onSubmit = nullptr;
    onCancel = nullptr;
    curDelegate = nullptr;
    if (WholeGameCtrl* app = WholeGameCtrl::Instance()) {
        gameObject().SetParent(&app->GetUIRoot(), false);
    }
    // Set after the move, because local scale and position are relative to the new parent.
    transform().SetLocalScale(glm::vec3(1.0f));
    transform().SetLocalPosition(glm::vec3(0.0f));
    gameObject().SetActive(true);
    return *this;
}

Dialog& Dialog::Alert(const std::string& content) {
    Alert();
    return SetContent(content);
}

Dialog& Dialog::Alert(const Parameters& parameters) {
    Alert();
    // An entry counts only if its type fits its key: a plain string under "submit" or a
    // DialogParams under "title" is ignored. The map's key order does not matter, because each
    // setter touches its own part.
    for (const auto& [key, value] : parameters) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (key == DIALOG_KEY_TITLE)
                SetTitle(*text);
            else if (key == DIALOG_KEY_CONTENT)
                SetContent(*text);
        } else if (const auto* button = std::get_if<DialogParams>(&value)) {
            if (key == DIALOG_KEY_SUBMIT)
                SetSubmit(button->btnText, button->callBack);
            else if (key == DIALOG_KEY_CANCEL)
                SetCancel(button->btnText, button->callBack);
        }
    }
    gameObject().SetActive(true);
    return *this;
}

Dialog& Dialog::SetTitle(const std::string& text) {
    if (engine::Text* title = txtTitle.Get())
        title->text = engine::Localization::Translate(text, text);
    return *this;
}

Dialog& Dialog::SetContent(const std::string& text) {
    if (engine::Text* content = txtContent.Get())
        content->text = engine::Localization::Translate(text, text);
    return *this;
}

Dialog& Dialog::SetSubmit(const std::string& /*buttonText*/, std::function<void()> action) {
    onSubmit = std::move(action);
    return *this;
}

Dialog& Dialog::SetCancel(const std::string& /*buttonText*/, std::function<void()> action) {
    onCancel = std::move(action);
    engine::Button* cancel = btnCancel.Get();
    engine::Button* submit = btnSubmit.Get();
    if (!cancel || !submit)
        return *this;
    cancel->gameObject().SetActive(true);
    // The submit button mirrors the cancel button: with cancel at 220 it moves from the centre to
    // -220. Reading the position keeps this right for a template with another layout.
    const float x = cancel->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x;
    auto* rt = submit->gameObject().GetComponent<engine::RectTransform>();
    rt->SetAnchoredPosition({-x, rt->anchoredPosition().y});
    return *this;
}

void Dialog::OnButtonClick(bool isSubmit) {
    // Further clicks or Escape during the shrink are ignored, so at most one action runs.
    if (closing_)
        return;
    closing_ = true;
    curDelegate = isSubmit ? onSubmit : onCancel;
    // Leaves the stack now rather than when the shrink ends.
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Remove(*this);
    engine::GameObject* panel = panelTrans.Get();
    // Only the panel shrinks when there is one, so the dark backdrop on the root keeps its size
    // until the dialog is destroyed.
    engine::GameObject& target = panel ? *panel : gameObject();
    const engine::WeakRef<Dialog> self = this;
    scene().tweens().Scale(target, glm::vec3(0.5f), kPopSeconds).SetIgnoreTimeScale().OnComplete([self] {
        Dialog* d = self.Get();
        if (!d)
            return;
        // Moved into a local before Destroy, so the action does not depend on the dialog any more.
        // It runs last and may itself open a new dialog through Instance.
        std::function<void()> action = std::move(d->curDelegate);
        d->scene().Destroy(d->gameObject());
        if (action)
            action();
    });
}

// Runs at each activation, so a dialog that was hidden and is shown again is pushed and animated
// again.
void Dialog::OnEnable() {
    if (WholeGameCtrl* app = WholeGameCtrl::Existing(); app && app->screens)
        app->screens->Push(*this, *this);
    Pop();
}

void Dialog::Pop() {
    engine::GameObject* panel = panelTrans.Get();
    if (!panel)
        return;
    // Starts from half size, the same scale at which the closing shrink ends.
    panel->transform().SetLocalScale(glm::vec3(0.5f));
    scene()
        .tweens()
        .Scale(*panel, glm::vec3(1.0f), kPopSeconds)
        .SetEase(engine::Ease::InBounce)
        .SetIgnoreTimeScale();
}

bool Dialog::OnAction(engine::GameAction action) {
    // Escape answers as the cancel button when there is one, else as the only button.
    if (action == engine::GameAction::Pause)
        OnButtonClick(!(btnCancel.Get() && btnCancel.Get()->gameObject().activeSelf()));
    // Returns true for each action, including those it does nothing with.
    return true;
}

bool Dialog::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void Dialog::OnDestroy() {
    // A newer dialog may have taken the slot while this one was shrinking; without the comparison
    // its entry would be cleared.
    if (DialogSlot().Get() == this)
        DialogSlot() = nullptr;
}
