#pragma once
// XpFood: one piece of experience food. Each character owns a pool of them and drops some when it dies
// (the character places, values and pushes them). A dropped piece cannot be picked up during its
// first colliderDelay seconds; then it is pulled back inside the arena if it flew out. Characters find
// it by the tag "XpFood".

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <vector>

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

class XpFood : public engine::Component {
  public:
    engine::WeakRef<engine::Rigidbody2D> rb;
    /// Score an eater gets (before the eater's own factor).
    int xpValue = 0;
    engine::WeakRef<engine::Collider2D> thisCollider;
    /// Look variants; each activation picks one.
    std::vector<std::shared_ptr<engine::Sprite>> XpFoodSprites;
    /// The image (on a child, so it can be turned without turning the body).
    engine::WeakRef<engine::SpriteRenderer> spriteRenderer;
    float colliderDelay = 0.9f;
    float insideMargin = 2.0f;

    /// Turns the collider on and puts a piece that lies outside the arena back inside its bounds.
    void EnableCollider();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
