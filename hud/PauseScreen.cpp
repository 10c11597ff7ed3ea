/*
 * Builds the pause overlay in code and runs it as a small state machine over two flags: paused_
 * while the question is open, leaving_ from a confirmed leave until leaveFinished or a return to
 * the menu. Pause saves and stops the clock, joins the screen stack and slides the panel in;
 * Resume undoes these in turn. Both answers pass through Resume, and a leave is then handed to
 * MatchLeave. One Slide routine at a time moves the panel and switches the overlay off after the
 * way out.
 */
#include "hud/PauseScreen.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"
#include "hud/HudSettings.h"
#include "hud/HudWidgets.h"
#include "hud/MatchLeave.h"
#include "match/GameManager.h"

#include <algorithm>

namespace {

constexpr int kPauseCanvasOrder = 50;
constexpr const char* kGameTimesKey = "CUR_GAME_TIMES";

void BuildPanel(engine::Scene& scene, engine::GameObject& panel, engine::Button*& leave,
                engine::Button*& stay) {
    using namespace HudWidgets;
    AddImage(panel, "UI/panel_wide");
    Label(scene, "title", panel, {0.5f, 1.0f}, {0.0f, -70.0f}, {800.0f, 110.0f}, 78.0f).text =
        Tr("Leave the match?");
    Label(scene, "body", panel, {0.5f, 1.0f}, {0.0f, -210.0f}, {760.0f, 70.0f}, 42.0f).text =
        Tr("Your score counts toward your best.");
    engine::Text& hint = Label(scene, "hint", panel, {0.5f, 0.0f}, {0.0f, 40.0f}, {760.0f, 50.0f}, 34.0f);
    hint.text = Tr("Esc: keep playing");
    hint.color = engine::Color{1.0f, 1.0f, 1.0f, 0.6f};
    leave = &TextButton(scene, "leave", panel, {-215.0f, -120.0f}, {400.0f, 130.0f}, Tr("Leave"),
                        engine::Color{0.93f, 0.36f, 0.32f, 1.0f}, engine::Color{1, 1, 1, 1});
    stay = &TextButton(scene, "stay", panel, {215.0f, -120.0f}, {400.0f, 130.0f}, Tr("Keep playing"),
                       engine::Color{0.98f, 0.78f, 0.25f, 1.0f}, engine::Color{0.12f, 0.08f, 0.02f, 1.0f});
}

}  // namespace

PauseScreen& PauseScreen::Build(engine::Scene& scene, GameContext& context) {
    using namespace HudWidgets;
    const HudSettings settings = HudSettings::Load();
    engine::Canvas& canvas = engine::Canvas::Create(scene, "PauseScreen", kPauseCanvasOrder);
    // Sized like the interface under it (width and height blended), readable in a landscape window.
    canvas.scaleMode = engine::Canvas::ScaleMode::MatchWidthOrHeight;
    canvas.matchWidthOrHeight = 0.5f;
    engine::GameObject& root = canvas.gameObject();
    engine::RectTransform& dim = Fill(scene, "blackPanel", root);
    AddImage(dim.gameObject(), "", engine::Color{0.02f, 0.04f, 0.08f, 0.62f}).raycastTarget = true;
    // The panel starts at the same height that hiddenY receives below, so the first slide in
    // begins where each completed slide out ends.
    engine::RectTransform& panel =
        Node(scene, "exitPanel", root, {0.5f, 0.5f}, {0.0f, settings.panelHiddenY}, {960.0f, 640.0f});
    panel.pivot = {0.5f, 0.5f};
    engine::Button* leave = nullptr;
    engine::Button* stay = nullptr;
    BuildPanel(scene, panel.gameObject(), leave, stay);
    // A fully clear image still catches the pointer. Slide keeps it on while the panel moves, so
    // that the answer buttons are not pressed in mid-slide.
    engine::RectTransform& blocker = Fill(scene, "ignoreRaycastPanel", root);
    AddImage(blocker.gameObject(), "", engine::Color{0, 0, 0, 0}).raycastTarget = true;
    blocker.gameObject().SetActive(false);

    // The screen itself lives on an object that stays active, so it hears Escape while hidden and
    // its slides and leaves run to their end.
    engine::GameObject& host = scene.CreateObject("PauseScreenHost");
    auto& screen = host.AddComponent<PauseScreen>();
    screen.context_ = &context;
    screen.overlay = &root;
    screen.exitPanel = &panel.gameObject();
    screen.blackPanel = &dim.gameObject();
    screen.ignoreRaycastPanel = &blocker.gameObject();
    screen.hiddenY = settings.panelHiddenY;
    context.services.pauseMenu.Set(screen, &screen);
    // The callbacks hold a weak reference and look the screen up when they run, so one that comes
    // after the screen is gone does nothing.
    const engine::WeakRef<PauseScreen> self = &screen;
    leave->onClick.Subscribe(screen, [self] {
        if (PauseScreen* s = self.Get())
            s->ClickExitPanelAnswer(true);
    });
    stay->onClick.Subscribe(screen, [self] {
        if (PauseScreen* s = self.Get())
            s->ClickExitPanelAnswer(false);
    });
    context.events.leaveFinished.Subscribe(screen, [self] {
        if (PauseScreen* s = self.Get())
            s->leaving_ = false;
    });
    // Reaching the menu ends whatever was going on here: a leave still marked as running is
    // dropped and an open panel closes, which also gives the clock its speed back. Resume does
    // nothing if the panel was not open.
    context.events.stateChanged.Subscribe(screen, [self](const StateChangeEvent& e) {
        PauseScreen* s = self.Get();
        if (s && e.state == GameState::Menu) {
            s->leaving_ = false;
            s->Resume();
        }
    });
    root.SetActive(false);
    return screen;
}

// Opens only from a running match, though with no GameManager the state check is passed over. The
// paused_ test also protects timeScaleBefore_: a second call would save the stopped clock's 0, and
// Resume would then leave the game frozen.
void PauseScreen::Pause() {
    const GameManager* gm = GameManager::instance();
    if (paused_ || leaving_ || (gm && gm->currentGameState() != GameState::Game))
        return;
    paused_ = true;
    timeScaleBefore_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    if (context_ && context_->screens)
        context_->screens->Push(*this, *this);
    PanelAnimationIn();
}

void PauseScreen::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    engine::Time::SetTimeScale(timeScaleBefore_);
    if (context_ && context_->screens)
        context_->screens->Remove(*this);
    PanelAnimationOut();
}

void PauseScreen::ClickExitPanelAnswer(bool answer) {
    if (!paused_)
        return;
    // Comes before the leave so that the leave starts with the clock running again. It also clears
    // paused_, so a second click on either button is turned away by the check above.
    Resume();
    if (!answer)
        return;
    GameManager* gm = GameManager::instance();
    PlayerController* human = gm ? gm->Human() : nullptr;
    if (!human || gm->currentGameState() != GameState::Game)
        return;
    // Set before the call: if the leave finished within it, setting the flag afterwards would
    // overwrite the reset from leaveFinished and keep Pause refusing.
    leaving_ = true;
    MatchLeave::Leave(*human, *this);
    // Sends the number stored under the key as text, with 1 as the default.
    context_->services.platform->LevelFail(std::to_string(engine::PlayerPrefs::GetInt(kGameTimesKey, 1)));
}

void PauseScreen::PanelAnimationIn() {
    if (engine::GameObject* o = overlay.Get())
        o->SetActive(true);
    if (engine::GameObject* dim = blackPanel.Get())
        dim->SetActive(true);
    // Two slides at once would pull the panel toward different targets. The new one starts from
    // wherever the old one left the panel.
    if (slide_)
        StopRoutine(slide_);
    slide_ = StartRoutine(Slide({0.0f, 0.0f}, false));
}

void PauseScreen::PanelAnimationOut() {
    // The backdrop goes at once, while the overlay root has to stay active until the panel has
    // slid out; Slide switches it off at the end.
    if (engine::GameObject* dim = blackPanel.Get())
        dim->SetActive(false);
    if (slide_)
        StopRoutine(slide_);
    slide_ = StartRoutine(Slide({0.0f, hiddenY}, true));
}

engine::Routine PauseScreen::Slide(glm::vec2 target, bool hideAtEnd) {
    // Each slide switches the blocker on for itself, as a slide stopped halfway never reaches the
    // line that switches it off.
    if (engine::GameObject* blocker = ignoreRaycastPanel.Get())
        blocker->SetActive(true);
    // The game's clock is stopped while the panel comes in: the slide runs on real time.
    float t = 0.0f;
    while (true) {
        engine::GameObject* panel = exitPanel.Get();
        auto* rt = panel ? panel->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt)
            break;
        // The mix starts from the current position, not from the starting one, with a weight that
        // grows with time, so the panel moves faster than a straight blend. From 1080 to 0 in
        // steps of 0.1 s it stands at 972, 777.6 and 544.32, where a straight blend would be at
        // 756 after the third step.
        t += engine::Time::UnscaledDeltaTime();
        const glm::vec2 now = glm::mix(rt->anchoredPosition(), target, std::min(t, 1.0f));
        rt->SetAnchoredPosition(now);
        // After one second of real time the weight is 1 and the panel lands exactly on its target.
        // A panel that has disappeared leaves the loop above instead, and the clean-up below still
        // runs.
        if (now == target || t >= 1.0f) {
            rt->SetAnchoredPosition(target);
            break;
        }
        co_await engine::NextFrame{};
    }
    if (engine::GameObject* blocker = ignoreRaycastPanel.Get())
        blocker->SetActive(false);
    if (hideAtEnd) {
        if (engine::GameObject* o = overlay.Get())
            o->SetActive(false);
    }
    // Clears the handle of the finished routine, so the next slide does not try to stop it.
    slide_ = {};
}

bool PauseScreen::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause)
        ClickExitPanelAnswer(false);
    // Nothing below the panel acts while it is open.
    return true;
}

bool PauseScreen::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

// The saved speed is put back only while paused; at other times it may be left over from an
// earlier pause and would overwrite the current one.
void PauseScreen::OnDestroy() {
    // Going with the scene: give the clock back, no slide.
    if (paused_)
        engine::Time::SetTimeScale(timeScaleBefore_);
    paused_ = false;
    if (context_ && context_->screens)
        context_->screens->Remove(*this);
}
