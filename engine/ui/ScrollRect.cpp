/*
 * Scrolls by shifting the content's anchored position and then pulling the content back over the
 * view, with both rectangles compared in canvas units. Drags and SetNormalizedPosition follow the
 * same order: read the old position, move, ClampSilently, then raise onValueChanged once if the
 * normalized position differs.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// The offset that brings [lo, hi] back over [vlo, vhi]; content that fits rests at `start`.
float Correction(float lo, float hi, float vlo, float vhi, bool startAtLow) {
    // With a view of 0 to 100, content from 10 to 70 moves by -10 to rest at the low edge, or by
    // 30 to rest at the high one.
    if (hi - lo <= vhi - vlo)
        return startAtLow ? vlo - lo : vhi - hi;
    // Longer content can leave a gap at one end only: 20 to 220 over a view of 0 to 100 gives -20.
    if (lo > vlo)
        return vlo - lo;
    if (hi < vhi)
        return vhi - hi;
    return 0.0f;
}
}  // namespace

UiRect ScrollRect::ViewRect() const {
    if (const RectTransform* v = viewport.Get())
        return v->canvasRect();
    const RectTransform* own = gameObject().GetComponent<RectTransform>();
    return own ? own->canvasRect() : UiRect{};
}

void ScrollRect::MoveContent(glm::vec2 canvasDelta) {
    RectTransform* c = content.Get();
    if (!c)
        return;
    // A locked axis also ignores the corrections ClampSilently sends through here.
    if (!horizontal)
        canvasDelta.x = 0.0f;
    if (!vertical)
        canvasDelta.y = 0.0f;
    if (canvasDelta == glm::vec2(0.0f))
        return;
    const GameObject* parent = c->gameObject().parent();
    const glm::vec2 parentScale = parent ? RectTransform::FrameOf(*parent).scale : glm::vec2(1.0f);
    // Anchored positions are in the parent's units: 10 canvas units under a parent scale of 2
    // become 5. A collapsed axis does not move.
    const glm::vec2 local{std::abs(parentScale.x) > 1e-9f ? canvasDelta.x / parentScale.x : 0.0f,
                          std::abs(parentScale.y) > 1e-9f ? canvasDelta.y / parentScale.y : 0.0f};
    c->SetAnchoredPosition(c->anchoredPosition() + local);
}

void ScrollRect::ClampSilently() {
    const RectTransform* c = content.Get();
    if (!c)
        return;
    const UiRect view = ViewRect();
    const UiRect r = c->canvasRect();
    // Content that fits rests at the left and at the top, since canvas y runs up.
    const glm::vec2 fix{Correction(r.min.x, r.max.x, view.min.x, view.max.x, true),
                        Correction(r.min.y, r.max.y, view.min.y, view.max.y, false)};
    if (std::abs(fix.x) > 1e-4f || std::abs(fix.y) > 1e-4f)
        MoveContent(fix);
}

void ScrollRect::Clamp() {
    const glm::vec2 before = normalizedPosition();
    ClampSilently();
    if (normalizedPosition() != before)
        onValueChanged(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.Get();
    if (!c)
        return glm::vec2(0.0f);
    const UiRect view = ViewRect();
    const UiRect r = c->canvasRect();
    const glm::vec2 spare = r.size() - view.size();
    // 0 means the low edges meet and 1 the high edges, so vertically 1 is the top. Content from
    // -50 to 250 over a view of 0 to 100 gives 50 / 200 = 0.25. An axis with nothing to scroll
    // reports 0.
    return {spare.x > 0 ? std::clamp((view.min.x - r.min.x) / spare.x, 0.0f, 1.0f) : 0.0f,
            spare.y > 0 ? std::clamp((view.min.y - r.min.y) / spare.y, 0.0f, 1.0f) : 0.0f};
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    const RectTransform* c = content.Get();
    if (!c)
        return;
    const UiRect view = ViewRect();
    const UiRect r = c->canvasRect();
    const glm::vec2 spare = glm::max(r.size() - view.size(), glm::vec2(0.0f));
    const glm::vec2 p = glm::clamp(position, glm::vec2(0.0f), glm::vec2(1.0f));
    // The inverse of normalizedPosition: 0.25 with 200 spare puts the content's low edge 50 below
    // the view's.
    const glm::vec2 wantedMin = view.min - p * spare;
    const glm::vec2 before = normalizedPosition();
    MoveContent(wantedMin - r.min);
    ClampSilently();
    if (normalizedPosition() != before)
        onValueChanged(normalizedPosition());
}

bool ScrollRect::OnPointerDown(const PointerEventData&) {
    if (!isActiveAndEnabled() || !CanvasGroup::InteractableOf(gameObject()) || !content.Get())
        return false;
    dragging_ = true;
    return true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!dragging_)
        return;
    const RectTransform* c = content.Get();
    const Canvas* root = c ? c->rootCanvas() : nullptr;
    if (!root)
        return;
    // Deltas arrive in output pixels, so 30 pixels at a factor of 1.5 move the content 20 canvas
    // units.
    const float s = root->scaleFactor();
    const glm::vec2 before = normalizedPosition();
    // Screen y runs down, canvas y up.
    MoveContent({data.delta.x / s, -data.delta.y / s});
    ClampSilently();
    if (normalizedPosition() != before)
        onValueChanged(normalizedPosition());
}

void ScrollRect::OnPointerUp(const PointerEventData&) {
    // Drag steps clamp as they go, so the release has no position to settle.
    dragging_ = false;
}

}  // namespace engine
