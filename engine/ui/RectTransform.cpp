/*
 * Resolves where UI nodes sit. FrameOf recurses up the parents to a root canvas or a parentless
 * object, and ChildFrame then places each node inside the frame handed back down. Frames are not
 * stored, so each query walks the ancestors again and sees changed anchors, positions or scales at
 * once.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {
namespace {
// An axis scaled to nearly zero has no usable inverse, so it yields 0 rather than infinity or NaN.
glm::vec2 SafeDiv(glm::vec2 a, glm::vec2 b) {
    return {std::abs(b.x) > 1e-9f ? a.x / b.x : 0.0f, std::abs(b.y) > 1e-9f ? a.y / b.y : 0.0f};
}

RectFrame RootFrame(const Canvas& canvas, glm::vec2 pivot) {
    RectFrame f;
    f.size = canvas.size();
    f.pivot = pivot;
    // Canvas units start at the bottom-left corner, so pivot 0.5 on a canvas 800 wide lies at x =
    // 400.
    f.origin = pivot * f.size;
    return f;
}
}  // namespace

glm::vec2 RectFrame::CanvasToLocal(glm::vec2 p) const {
    return SafeDiv(p - origin, scale);
}

UiRect RectFrame::canvasRect() const {
    const UiRect local = localRect();
    const glm::vec2 a = LocalToCanvas(local.min);
    const glm::vec2 b = LocalToCanvas(local.max);
    // A negative scale swaps the corners, so they are sorted again on each axis.
    return {glm::min(a, b), glm::max(a, b)};
}

RectTransform& RectTransform::Create(Scene& scene, std::string name, GameObject* parent) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    return object.AddComponent<RectTransform>();
}

glm::vec2 RectTransform::anchoredPosition() const {
    return glm::vec2(transform().localPosition());
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    const glm::vec3 p = transform().localPosition();
    transform().SetLocalPosition({position.x, position.y, p.z});
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch(glm::vec2 insetMin, glm::vec2 insetMax) {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    // With insets 10 and 30 in a parent 200 wide, sizeDelta is -40 and the width 160; at pivot 0.5
    // the position is 5 - 15 = -10. The current pivot goes into that position, so set the pivot
    // before calling this.
    sizeDelta = -(insetMin + insetMax);
    // The pivot sits at the same fraction of the inset rect as of the parent.
    SetAnchoredPosition(insetMin * (glm::vec2(1.0f) - pivot) - insetMax * pivot);
}

void RectTransform::SetSize(glm::vec2 size) {
    const GameObject* parent = gameObject().parent();
    const glm::vec2 parentSize = parent ? FrameOf(*parent).size : glm::vec2(0.0f);
    // Inverts the size formula of ChildFrame: 300 wide in a parent of 200 with anchors 0 to 0.5
    // needs 300 - 100 = 200.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

RectFrame RectTransform::ChildFrame(const RectFrame& parent) const {
    // Local coordinates have the parent's pivot at zero, which puts its lower-left corner at
    // -pivot * size.
    const glm::vec2 parentMin = -parent.pivot * parent.size;
    const glm::vec2 aMin = parentMin + anchorMin * parent.size;
    const glm::vec2 aMax = parentMin + anchorMax * parent.size;
    RectFrame f;
    f.size = (aMax - aMin) + sizeDelta;
    f.pivot = pivot;
    const glm::vec2 local = aMin + (aMax - aMin) * pivot + anchoredPosition();
    f.origin = parent.LocalToCanvas(local);
    // Scale accumulates down the tree while size stays in the node's own units; canvasRect
    // combines the two.
    f.scale = parent.scale * glm::vec2(transform().localScale());
    return f;
}

RectFrame RectTransform::FrameOf(const GameObject& object) {
    // A root canvas ends the recursion. Only the pivot of its RectTransform is used; its anchors
    // and sizeDelta have no effect.
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->isRootCanvas()) {
        const RectTransform* rt = object.GetComponent<RectTransform>();
        return RootFrame(*c, rt ? rt->pivot : glm::vec2(0.5f));
    }
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        const GameObject* parent = object.parent();
        if (!parent) {
            // With no parent the anchors have nothing to refer to, so sizeDelta is the whole size
            // and the pivot sits at the origin.
            RectFrame lone;
            lone.size = rt->sizeDelta;
            lone.pivot = rt->pivot;
            return lone;
        }
        return rt->ChildFrame(FrameOf(*parent));
    }
    // Plain objects inside a UI tree pass their parent's frame through.
    return object.parent() ? FrameOf(*object.parent()) : RectFrame{};
}

RectFrame RectTransform::frame() const {
    return FrameOf(gameObject());
}

Canvas* RectTransform::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* c = canvas();
    return c ? c->rootCanvas() : nullptr;
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const Canvas* root = rootCanvas();
    if (!root)
        return screen;
    return frame().CanvasToLocal(root->ScreenToCanvas(screen));
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    const Canvas* root = rootCanvas();
    const glm::vec2 p = frame().LocalToCanvas(local);
    return root ? root->CanvasToScreen(p) : p;
}

UiRect RectTransform::screenRect() const {
    const Canvas* root = rootCanvas();
    const UiRect r = canvasRect();
    if (!root)
        return r;
    const glm::vec2 a = root->CanvasToScreen(r.min);
    const glm::vec2 b = root->CanvasToScreen(r.max);
    // Screen y runs down, so the canvas minimum arrives as the lower edge and the corners need
    // sorting.
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace engine
