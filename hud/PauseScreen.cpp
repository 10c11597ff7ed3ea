#include "hud/PauseScreen.h"

#include "common/GameContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenStack.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kPauseCanvasOrder = 50;

engine::Text& AddPauseLabel(engine::Scene& scene, engine::GameObject& parent, const char* key, float size,
                            glm::vec2 at) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, key, &parent);
    rt.sizeDelta = {900.0f, size * 1.6f};
    rt.SetAnchoredPosition(at);
    auto& text = rt.gameObject().AddComponent<engine::Text>();
    text.text = engine::Localization::Translate(key, key);
    text.fontSize = size;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.color = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    return text;
}

}  // namespace

PauseScreen& PauseScreen::Build(engine::Scene& scene, GameContext& context) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "PauseScreen", kPauseCanvasOrder);
    engine::GameObject& root = canvas.gameObject();
    engine::RectTransform& dim = engine::RectTransform::Create(scene, "dim", &root);
    dim.Stretch({0.0f, 0.0f}, {0.0f, 0.0f});
    dim.gameObject().AddComponent<engine::Image>().color = engine::Color{0.02f, 0.04f, 0.08f, 0.62f};
    AddPauseLabel(scene, root, "Paused", 120.0f, {0.0f, 220.0f});
    AddPauseLabel(scene, root, "Press Esc to resume", 48.0f, {0.0f, 90.0f});

    engine::RectTransform& button = engine::RectTransform::Create(scene, "resume", &root);
    button.sizeDelta = {520.0f, 150.0f};
    button.SetAnchoredPosition({0.0f, -120.0f});
    auto& image = button.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteAssets::Get("UI/button");
    image.color = engine::Color{0.98f, 0.78f, 0.25f, 1.0f};
    auto& resume = button.gameObject().AddComponent<engine::Button>();
    engine::Text& label = AddPauseLabel(scene, button.gameObject(), "Resume", 64.0f, {0.0f, 0.0f});
    label.color = engine::Color{0.12f, 0.08f, 0.02f, 1.0f};

    // The screen itself lives on an object that stays active, so it hears Escape while hidden.
    engine::GameObject& host = scene.CreateObject("PauseScreenHost");
    auto& screen = host.AddComponent<PauseScreen>();
    screen.context_ = &context;
    screen.overlay = &root;
    context.services.pauseMenu.Set(screen, &screen);
    const engine::WeakRef<PauseScreen> self = &screen;
    resume.onClick.Subscribe(screen, [self] {
        if (PauseScreen* s = self.Get())
            s->Resume();
    });
    root.SetActive(false);
    return screen;
}

void PauseScreen::Pause() {
    if (paused_)
        return;
    paused_ = true;
    timeScaleBefore_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    if (engine::GameObject* o = overlay.Get())
        o->SetActive(true);
    if (context_ && context_->screens)
        context_->screens->Push(*this, *this);
}

void PauseScreen::Resume() {
    if (!paused_)
        return;
    paused_ = false;
    engine::Time::SetTimeScale(timeScaleBefore_);
    if (engine::GameObject* o = overlay.Get())
        o->SetActive(false);
    if (context_ && context_->screens)
        context_->screens->Remove(*this);
}

bool PauseScreen::OnAction(engine::GameAction action) {
    if (action == engine::GameAction::Pause)
        Resume();
    // Nothing below the overlay acts while it is open.
    return true;
}

bool PauseScreen::OnPointer(const engine::PointerEvent& /*event*/) {
    return true;
}

void PauseScreen::OnDestroy() {
    Resume();
}
