/*
 * Creates menu UI objects under a given parent and returns a reference to the component a caller
 * may still want to adjust. The builders start from Node, which sets size and position, then add
 * image, text or button components to that same object. TextButton puts its label on a child
 * object through Label, and ButtonLabel finds it again by searching the button's children. Callers
 * can go on changing font size, colour or raycasting through the returned reference.
 */
#include "menu/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menu/ButtonSounds.h"
#include "menu/LocalizedText.h"

#include <algorithm>

namespace MenuWidgets {

engine::RectTransform& Node(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                            glm::vec2 size, glm::vec2 at) {
    engine::RectTransform& rt = engine::RectTransform::Create(scene, name, &parent);
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(at);
    return rt;
}

engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
                    glm::vec2 size, glm::vec2 at, bool localized, engine::TextAnchor alignment,
                    engine::Color color) {
    engine::RectTransform& rt = Node(scene, parent, "label", size, at);
    auto& label = rt.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    label.wrap = false;
    // The text doubles as the translation key. Refresh runs at once, so the label starts with its
    // translation instead of the raw key.
    if (localized) {
        auto& localizedText = rt.gameObject().AddComponent<LocalizedText>();
        localizedText.key = text;
        localizedText.Refresh();
    }
    return label;
}

engine::Image& Panel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                     glm::vec2 size, glm::vec2 at, engine::Color color) {
    engine::RectTransform& rt = Node(scene, parent, name, size, at);
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteAssets::Get("UI/Menu/panel");
    image.color = color;
    return image;
}

engine::Button& TextButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           const std::string& key, glm::vec2 size, glm::vec2 at, engine::Color color,
                           std::function<void()> onClick, bool close) {
    engine::RectTransform& rt = Node(scene, parent, name, size, at);
    auto& image = rt.gameObject().AddComponent<engine::Image>();
    image.sprite = engine::SpriteAssets::Get("UI/button");
    image.color = color;
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    rt.gameObject().AddComponent<ButtonSounds>().buttonSoundType =
        close ? ButtonSoundType::Close : ButtonSoundType::Click;
    // An empty callback is not subscribed, because calling an empty std::function on a click would
    // throw.
    if (onClick)
        button.onClick.Subscribe(button, std::move(onClick));
    // An empty key leaves the button without a label child, so a caller can add its own. Otherwise
    // the font follows the height up to 64: a button 120 high gets 50.4, and the cap applies from
    // about 153.
    if (!key.empty()) {
        engine::Text& label =
            Label(scene, rt.gameObject(), key, std::min(size.y * 0.42f, 64.0f), size, {0.0f, 4.0f});
        label.color = kInk;
    }
    return button;
}

engine::Button& IconButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           const std::string& image, glm::vec2 size, glm::vec2 at,
                           std::function<void()> onClick, bool close) {
    engine::RectTransform& rt = Node(scene, parent, name, size, at);
    auto& picture = rt.gameObject().AddComponent<engine::Image>();
    picture.sprite = engine::SpriteAssets::Get(image);
    picture.preserveAspect = true;
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    rt.gameObject().AddComponent<ButtonSounds>().buttonSoundType =
        close ? ButtonSoundType::Close : ButtonSoundType::Click;
    if (onClick)
        button.onClick.Subscribe(button, std::move(onClick));
    return button;
}

// Checks direct children in order and returns the first Text, so a button with several labels
// yields its first. Returns null when no child has one, as for a fresh IconButton.
engine::Text* ButtonLabel(engine::Button& button) {
    for (engine::GameObject* child : button.gameObject().children()) {
        if (auto* text = child->GetComponent<engine::Text>())
            return text;
    }
    return nullptr;
}

}  // namespace MenuWidgets
