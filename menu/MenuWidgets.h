#pragma once
// MenuWidgets: the building blocks of the menu's screens, so every panel has the same look: rounded
// panels, pill buttons with a label and a click sound, labels that follow the language.

#include "engine/core/Color.h"
#include "engine/render/TextAnchor.h"

#include <glm/vec2.hpp>

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

namespace MenuWidgets {

inline constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kInk{0.12f, 0.08f, 0.02f, 1.0f};
inline constexpr engine::Color kGold{0.98f, 0.78f, 0.25f, 1.0f};
inline constexpr engine::Color kTeal{0.3f, 0.78f, 0.72f, 1.0f};
inline constexpr engine::Color kSlate{0.55f, 0.62f, 0.72f, 1.0f};
inline constexpr engine::Color kPanel{0.08f, 0.12f, 0.2f, 1.0f};

engine::RectTransform& Node(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                            glm::vec2 size, glm::vec2 at);
/// A label; with `localized` its text is the translation of `text`, kept current.
engine::Text& Label(engine::Scene& scene, engine::GameObject& parent, const std::string& text, float fontSize,
                    glm::vec2 size, glm::vec2 at, bool localized = true,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                    engine::Color color = kWhite);
/// A rounded panel of `color`.
engine::Image& Panel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                     glm::vec2 size, glm::vec2 at, engine::Color color = kPanel);
/// A pill button with a translated label; `close` gives it the closing click.
engine::Button& TextButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           const std::string& key, glm::vec2 size, glm::vec2 at, engine::Color color,
                           std::function<void()> onClick, bool close = false);
/// A button showing one picture.
engine::Button& IconButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           const std::string& image, glm::vec2 size, glm::vec2 at,
                           std::function<void()> onClick, bool close = false);
/// The label of a TextButton.
engine::Text* ButtonLabel(engine::Button& button);

}  // namespace MenuWidgets
