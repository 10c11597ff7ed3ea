/*
 * Converts between screen pixels and canvas units. The scale comes from the settings of the
 * outermost canvas in the tree and one screen size shared by all canvases, and is worked out
 * afresh on each call, so a resize or a changed setting takes effect at once.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
glm::vec2 gScreen{1280.0f, 720.0f};
}

Canvas& Canvas::Create(Scene& scene, std::string name, int sortingOrder) {
    GameObject& object = scene.CreateObject(std::move(name));
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// On a 1280 x 720 screen with a 1080 x 1920 reference the ratios are 1.185 and 0.375. Expand takes
// 0.375; a match of 0.5 gives their geometric mean, 0.667. Raising both sizes to at least 1 avoids
// a division by zero and keeps the logarithms finite.
float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, ScaleMode mode, float match, float constant) {
    if (mode == ScaleMode::ConstantPixelSize)
        return std::max(constant, 1e-4f);
    const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / glm::max(reference, glm::vec2(1.0f));
    if (mode == ScaleMode::Expand)
        return std::min(ratio.x, ratio.y);
    const float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp2((1.0f - t) * std::log2(ratio.x) + t * std::log2(ratio.y));
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (!root)
        root = this;
    return ScaleFor(gScreen, root->referenceResolution, root->scaleMode, root->matchWidthOrHeight,
                    root->constantScale);
}

glm::vec2 Canvas::size() const {
    return gScreen / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    const GameObject* parent = gameObject().parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = nullptr;
    // The walk goes on past the first canvas found, so the outermost one wins.
    for (GameObject* o = &gameObject(); o; o = o->parent()) {
        if (Canvas* c = o->GetComponent<Canvas>())
            root = c;
    }
    return root;
}

glm::vec2 Canvas::screenSize() {
    return gScreen;
}

void Canvas::SetScreenSize(glm::vec2 pixels) {
    gScreen = glm::max(pixels, glm::vec2(1.0f));
}

// Canvas y grows upwards and screen y downwards: at scale 0.375 and height 720, canvas (100, 200)
// lands on pixel (37.5, 645).
glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasPoint) const {
    const float s = scaleFactor();
    return {canvasPoint.x * s, gScreen.y - canvasPoint.y * s};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screen) const {
    const float s = scaleFactor();
    return {screen.x / s, (gScreen.y - screen.y) / s};
}

}  // namespace engine
