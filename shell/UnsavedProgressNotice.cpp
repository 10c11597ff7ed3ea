/*
 * Builds a one-line overlay label when PlayerPrefs reports that it is not persistent, and keeps
 * its text and size current. CreateIfNeeded makes that check, while Create builds the canvas and
 * label unconditionally. Update then refreshes the wording and font size each frame through a weak
 * reference to the label.
 */
#include "shell/UnsavedProgressNotice.h"

#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Above the game and its panels, below the frame-time overlay.
constexpr int kNoticeOverlayOrder = 9000;
}  // namespace

UnsavedProgressNotice* UnsavedProgressNotice::CreateIfNeeded(engine::Scene& scene) {
    if (engine::PlayerPrefs::Persistent())
        return nullptr;
    return &Create(scene);
}

UnsavedProgressNotice& UnsavedProgressNotice::Create(engine::Scene& scene) {
    engine::Canvas& canvas = engine::Canvas::Create(scene, "UnsavedProgressNotice", kNoticeOverlayOrder);
    auto& notice = canvas.gameObject().AddComponent<UnsavedProgressNotice>();
    engine::RectTransform& box = engine::RectTransform::Create(scene, "Label", &canvas.gameObject());
    // The full width, the bottom thirtieth of the height.
    box.anchorMin = {0.0f, 0.0f};
    box.anchorMax = {1.0f, 1.0f / 30.0f};
    box.pivot = {0.5f, 0.0f};
    // With zero sizeDelta the box is exactly the anchored band: on a canvas 1080 units high that
    // is 36 units, which holds the 27-unit font Update sets.
    box.sizeDelta = {0.0f, 0.0f};
    auto& text = box.gameObject().AddComponent<engine::Text>();
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.wrap = false;
    text.color = {1.0f, 0.8f, 0.3f, 1.0f};
    text.text = notice.Label();
    notice.label_ = &text;
    return notice;
}

std::string UnsavedProgressNotice::Label() const {
    return engine::Localization::Translate(kTextKey, kFallbackText);
}

void UnsavedProgressNotice::Update() {
    engine::Text* text = label_.Get();
    if (!text)
        return;
    // Translating again each frame lets a language change show without rebuilding the notice.
    text->text = Label();
    // 2.5 % of the screen's height, in the canvas's own units.
    text->fontSize = 0.025f * engine::RectTransform::FrameOf(gameObject()).size.y;
}
