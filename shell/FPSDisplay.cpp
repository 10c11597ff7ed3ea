/*
 * Smooths the frame time and shows it as a coloured label on a canvas of its own. Update() feeds
 * Tick() first, then refreshes the text, colour and size from the smoothed value while the overlay
 * is visible.
 */
#include "shell/FPSDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/locale/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr int kOverlayOrder = 10000;
}

FPSDisplay& FPSDisplay::Create(engine::Scene& scene) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "FPSDisplay", kOverlayOrder);
    auto& display = canvas.gameObject().AddComponent<FPSDisplay>();
    engine::RectTransform& box = engine::RectTransform::Create(scene, "Label", &canvas.gameObject());
    // The full width, a fiftieth of the height, at the top left.
    box.anchorMin = {0.0f, 0.98f};
    box.anchorMax = {1.0f, 1.0f};
    box.pivot = {0.0f, 1.0f};
    box.sizeDelta = {0.0f, 0.0f};
    auto& text = box.gameObject().AddComponent<engine::Text>();
    text.alignment = engine::TextAnchor::UpperLeft;
    text.wrap = false;
    display.label_ = &text;
    // Matches visible = false, so nothing shows before the first Update().
    box.gameObject().SetActive(false);
    return display;
}

void FPSDisplay::Tick(float unscaledDeltaTime) {
    // Each frame closes a tenth of the gap: from 0, frames of 0.02 s give 0.002, then 0.0038, so
    // the first readings after the start are too fast.
    deltaTime_ += (unscaledDeltaTime - deltaTime_) * 0.1f;
}

void FPSDisplay::Update() {
    // Runs while hidden too, so the value is current when the overlay is switched on.
    Tick(engine::Time::UnscaledDeltaTime());
    engine::Text* text = label_.Get();
    if (!text)
        return;
    // Only the label's object is switched off; this component sits on the canvas object.
    text->gameObject().SetActive(visible);
    if (!visible)
        return;
    text->text = Label();
    text->color = LabelColor();
    // 6 % of the screen's height, in the canvas's own units.
    text->fontSize = 0.06f * engine::RectTransform::FrameOf(gameObject()).size.y;
}

std::string FPSDisplay::Label() const {
    const float ms = deltaTime_ * 1000.0f;
    // The smoothed time is 0 before the first tick, and the test avoids dividing by it.
    const float fps = deltaTime_ > 0.0f ? 1.0f / deltaTime_ : 0.0f;
    return engine::Format("{0:0.0} ms ({1:0.} fps)", ms, fps);
}

engine::Color FPSDisplay::LabelColor() const {
    const float fps = deltaTime_ > 0.0f ? 1.0f / deltaTime_ : 0.0f;
    // The comparison uses the unrounded rate, so 59.9 is already yellow.
    if (fps >= 60.0f)
        return {0.0f, 1.0f, 0.0f, 1.0f};
    if (fps >= 50.0f)
        return {0.949f, 1.0f, 0.0f, 1.0f};
    if (fps >= 30.0f)
        return {1.0f, 0.647f, 0.0f, 1.0f};
    return {1.0f, 0.0f, 0.0f, 1.0f};
}
