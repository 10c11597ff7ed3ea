#pragma once
// HudWidgets: the few building blocks the match's panels are made of: a node placed by anchor and
// offset, an image that the pointer passes through unless it is a button, a label, and a button with
// its caption. Canvas units are the 1080 x 1920 reference; y is up.

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/render/TextAnchor.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace HudWidgets {

/// A node of `size` whose pivot sits at `anchor` of the parent (0..1 each way), moved by `offset`.
engine::RectTransform& Node(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                            glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
/// A node stretched over its parent.
engine::RectTransform& Fill(engine::Scene& scene, const std::string& name, engine::GameObject& parent);

/// An image on `object` (an empty path: a plain colour) that lets pointer presses through.
engine::Image& AddImage(engine::GameObject& object, const std::string& path,
                        engine::Color color = engine::Color{1, 1, 1, 1});
/// A single-line label on `object`.
engine::Text& AddText(engine::GameObject& object, const std::string& text, float size,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                      engine::Color color = engine::Color{1, 1, 1, 1});
/// A label node of `size` at `anchor` + `offset`.
engine::Text& Label(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                    glm::vec2 anchor, glm::vec2 offset, glm::vec2 size, float fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

/// A button made of `image` tinted `color` with a centred caption; returns the button.
engine::Button& TextButton(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                           glm::vec2 offset, glm::vec2 size, const std::string& caption, engine::Color color,
                           engine::Color captionColor, const std::string& image = "UI/button");

/// The localised text of a key whose English text is the key itself.
std::string Tr(const std::string& key);

}  // namespace HudWidgets
