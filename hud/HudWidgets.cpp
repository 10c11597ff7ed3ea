/*
 * Builds interface nodes under a given parent and returns references to the components, so callers
 * can adjust them further. Node and Fill make the rectangles, AddImage and AddText put content on
 * them, and Label and TextButton combine these steps.
 */
#include "hud/HudWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/locale/Localization.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace HudWidgets {

engine::RectTransform& Node(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    // Equal anchors pin the node to one point, so sizeDelta is its real size. With anchor (1, 0)
    // and offset (-210, 250), its lower right corner sits 210 left of and 250 above the parent's.
    rt.SetAnchors(anchor, anchor);
    rt.pivot = anchor;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(offset);
    return rt;
}

engine::RectTransform& Fill(engine::Scene& scene, const std::string& name, engine::GameObject& parent) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    rt.Stretch();
    return rt;
}

engine::Image& AddImage(engine::GameObject& object, const std::string& path, engine::Color color) {
    auto& image = object.AddComponent<engine::Image>();
    // Without a path the sprite stays unset and only the colour shows.
    if (!path.empty())
        image.sprite = engine::SpriteAssets::Get(path);
    image.color = color;
    // Decorations must not swallow presses meant for a button beneath them; TextButton turns this
    // back on for its face.
    image.raycastTarget = false;
    return image;
}

engine::Text& AddText(engine::GameObject& object, const std::string& text, float size,
                      engine::TextAnchor alignment, engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.alignment = alignment;
    label.color = color;
    label.wrap = false;
    return label;
}

engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                    engine::TextAnchor alignment) {
    engine::RectTransform& rt = Node(scene, name, parent, anchor, offset, size);
    return AddText(rt.gameObject(), "", fontSize, alignment);
}

engine::Button& TextButton(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                           glm::vec2 offset, glm::vec2 size, const std::string& caption, engine::Color color,
                           engine::Color captionColor, const std::string& image) {
    engine::RectTransform& rt = Node(scene, name, parent, {0.5f, 0.5f}, offset, size);
    engine::Image& face = AddImage(rt.gameObject(), image, color);
    face.raycastTarget = true;
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    engine::RectTransform& label = Fill(scene, "caption", rt.gameObject());
    // The caption scales with the button's height: 100 units high gives a font size of 42.
    AddText(label.gameObject(), caption, size.y * 0.42f, engine::TextAnchor::MiddleCenter, captionColor);
    return button;
}

std::string Tr(const std::string& key) {
    // The key is also the fallback, so an untranslated key shows as its English text.
    return engine::Localization::Translate(key, key);
}

}  // namespace HudWidgets
