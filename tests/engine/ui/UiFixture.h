/*
 * Gives each UI test a fresh scene, UI system and root canvas, then lets it build nodes, send
 * pointer events and read pixels back. Both the pointer helpers and PixelAt convert positions
 * through Screen, so a press and a colour check at the same point meet the same place. Capture
 * makes the renderer on first use, so tests that check no pixels do without one. PointerRecorder
 * acts as a widget that logs what it receives and answers as the test sets it. A subclass with its
 * own SetUp must call this one first, because ui and canvas are null until then.
 */
#pragma once
// A headless UI: a portrait 270 x 480 screen (a quarter of the 1080 x 1920 reference), a software
// renderer of that size for pixel checks, builders for panels and widgets, and pointer helpers that
// speak in canvas units.

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/RenderFixture.h"

#include <string>
#include <vector>

namespace uitest {

/// Records the pointer events it receives; accepts presses unless told not to.
class PointerRecorder : public engine::Component, public engine::IPointerHandler {
  public:
    bool accept = true;
    bool capturesDrags = false;
    std::vector<std::string> events;
    // Holds no entry for a cancel, which carries no event data, so after a cancel its indices no
    // longer match those of events.
    std::vector<engine::PointerEventData> data;

    // The press is recorded before the answer is given, so a refused press still appears as
    // "down".
    bool OnPointerDown(const engine::PointerEventData& d) override {
        Record("down", d);
        return accept;
    }
    void OnDrag(const engine::PointerEventData& d) override { Record("drag", d); }
    void OnPointerUp(const engine::PointerEventData& d) override {
        Record(d.releasedOverTarget ? "up-over" : "up-away", d);
    }
    void OnPointerCancel() override { events.emplace_back("cancel"); }
    bool CapturesDrags() const override { return capturesDrags; }

  private:
    void Record(const char* what, const engine::PointerEventData& d) {
        events.emplace_back(what);
        data.push_back(d);
    }
};

class UiFixture : public testsupport::SceneFixture {
  protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;
    // Pixels per canvas unit: 270 / 1080 and 480 / 1920 both give 0.25. It has to change together
    // with the screen size, or Screen points at the wrong pixels.
    static constexpr float kScale = 0.25f;

    void SetUp() override {
        SceneFixture::SetUp();
        ui = std::make_unique<engine::UiSystem>(*scene);
        ui->SetScreenSize({kWidth, kHeight});
        canvas = &engine::Canvas::Create(*scene, "Canvas", 0);
    }
    // The UI system and the renderer were both built on the scene, so they are released before the
    // base class tears down.
    void TearDown() override {
        ui.reset();
        renderer.reset();
        SceneFixture::TearDown();
    }

    /// A node with anchors at one point (centre by default), pivot in the middle.
    engine::RectTransform& Node(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                                glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
        engine::RectTransform& rt = engine::RectTransform::Create(*scene, name, &parent);
        // Equal anchors make sizeDelta the node's full size, and the position is then measured
        // from that single anchor point.
        rt.SetAnchors(anchor, anchor);
        rt.sizeDelta = size;
        rt.SetAnchoredPosition(position);
        return rt;
    }
    engine::Image& Panel(engine::GameObject& parent, const std::string& name, glm::vec2 position,
                         glm::vec2 size, engine::Color color = {1, 1, 1, 1}) {
        auto& image = Node(parent, name, position, size).gameObject().AddComponent<engine::Image>();
        image.color = color;
        return image;
    }
    engine::Button& ButtonOn(engine::Image& image, int& clicks) {
        auto& b = image.gameObject().AddComponent<engine::Button>();
        // The counter is captured by reference, so the caller's variable must live as long as the
        // button can be clicked.
        b.onClick.Subscribe([&clicks] { ++clicks; });
        return b;
    }

    /// Screen pixels of a point in canvas units measured from the canvas centre.
    glm::vec2 Screen(glm::vec2 fromCentre) const {
        // Canvas y grows upwards and screen y downwards, hence the minus sign. For example {300,
        // 300} becomes {135 + 75, 240 - 75} = {210, 165}.
        return {kWidth / 2.0f + fromCentre.x * kScale, kHeight / 2.0f - fromCentre.y * kScale};
    }
    void Pointer(engine::PointerPhase phase, glm::vec2 fromCentre, int id = 0) {
        ui->HandlePointer({id, Screen(fromCentre), phase});
    }
    void Click(glm::vec2 at, int id = 0) {
        Pointer(engine::PointerPhase::Down, at, id);
        Pointer(engine::PointerPhase::Up, at, id);
    }
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 8, int id = 0) {
        Pointer(engine::PointerPhase::Down, from, id);
        // Counting from 1 puts the last move exactly on the target before the release. A drag of
        // -100 in eight steps moves 12.5 units at a time. With no steps the pointer goes down and
        // up without a move.
        for (int i = 1; i <= steps; ++i) {
            Pointer(engine::PointerPhase::Move, from + (to - from) * (static_cast<float>(i) / steps), id);
        }
        Pointer(engine::PointerPhase::Up, to, id);
    }

    engine::SurfacePtr Capture() {
        // The renderer is kept between captures, and the UI is added as a layer once, when the
        // renderer is made.
        if (!renderer) {
            renderer = engine::Renderer::CreateOffscreen(*scene, {kWidth, kHeight});
            renderer->AddScreenLayer(*ui);
        }
        return renderer->Capture();
    }
    testsupport::Rgba PixelAt(const engine::SurfacePtr& s, glm::vec2 fromCentre) const {
        const glm::vec2 p = Screen(fromCentre);
        return testsupport::PixelAt(*s, static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::Renderer> renderer;
    // Borrowed from the scene that it was created in, and set by SetUp.
    engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
